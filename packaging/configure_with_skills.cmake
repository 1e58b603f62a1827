# Fills a template with the skill list as `zenkel-cli skills` prints it, so
# the man page and the bash completion name the skills the program has.
# Usage: cmake -DCLI=... -DINPUT=... -DOUTPUT=... [-DVAR=value...] -P configure_with_skills.cmake
# Sets, for the template:
#   ZENKEL_SKILL_WORDS       the first words of the labels, in lower case, blank-separated
#   ZENKEL_SKILL_INDEXES     the indexes, blank-separated
#   ZENKEL_LAST_SKILL_INDEX  the highest index
#   ZENKEL_SKILL_WORDS_ROFF  the first words as a bold, comma-separated list ending in "or"
execute_process(COMMAND ${CLI} skills OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR listing STREQUAL "")
    message(FATAL_ERROR "'${CLI} skills' failed (${status})")
endif()

string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(words "")
set(indexes "")
foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([0-9]+)\t([^ ]+)")
        message(FATAL_ERROR "'${CLI} skills' printed an unexpected line: '${line}'")
    endif()
    list(APPEND indexes ${CMAKE_MATCH_1})
    string(TOLOWER "${CMAKE_MATCH_2}" word)
    list(APPEND words ${word})
    set(ZENKEL_LAST_SKILL_INDEX ${CMAKE_MATCH_1})
endforeach()
list(JOIN words " " ZENKEL_SKILL_WORDS)
list(JOIN indexes " " ZENKEL_SKILL_INDEXES)

# "a, b, c or d", each word bold.
list(POP_BACK words last)
set(ZENKEL_SKILL_WORDS_ROFF "")
if(words)
    list(POP_BACK words penultimate)
    foreach(word IN LISTS words)
        string(APPEND ZENKEL_SKILL_WORDS_ROFF ".BR ${word} ,\n")
    endforeach()
    string(APPEND ZENKEL_SKILL_WORDS_ROFF ".B ${penultimate}\nor\n")
endif()
string(APPEND ZENKEL_SKILL_WORDS_ROFF ".BR ${last} .")

configure_file(${INPUT} ${OUTPUT} @ONLY)
