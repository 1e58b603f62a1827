# Checks every tracked C++ file against .clang-format without changing it;
# fails, naming the lines, when one differs.
# Usage: cmake -DCLANG_FORMAT=... -DGIT=... -DSOURCE_DIR=... -P format_check.cmake
execute_process(
    COMMAND ${GIT} ls-files -- *.cpp *.h
    WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_VARIABLE files
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" files "${files}")
list(LENGTH files count)
message(STATUS "clang-format: checking ${count} files")
execute_process(
    COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
    WORKING_DIRECTORY ${SOURCE_DIR}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "clang-format: files differ from .clang-format (clang-format -i FILE rewrites one)")
endif()
