# Cross build to WebAssembly with emscripten, for programs that run under
# node: the logic tests and zenkel-cli. Use: cmake --preset wasm
find_program(ZENKEL_EM_CONFIG em-config)
set(emscripten_root "")
if(ZENKEL_EM_CONFIG)
    execute_process(COMMAND ${ZENKEL_EM_CONFIG} EMSCRIPTEN_ROOT OUTPUT_VARIABLE emscripten_root
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
set(emscripten_toolchain ${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
if(NOT emscripten_root OR NOT EXISTS ${emscripten_toolchain})
    message(FATAL_ERROR "emscripten is not installed (em-config not found): apt-get install emscripten")
endif()
include(${emscripten_toolchain})

# emcc's JavaScript optimizer loads acorn from Debian's node modules, which a
# node other than Debian's does not search. The configure checks link too.
if(NOT DEFINED ENV{NODE_PATH} AND EXISTS /usr/share/nodejs/acorn)
    set(ENV{NODE_PATH} /usr/share/nodejs)
    set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
endif()

# One .js file per program with the module inside, so node loads it without
# fetching a second file; the exit status of main() becomes the process's;
# the standard streams are node's own file descriptors, written byte for byte
# rather than line by line through the console.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-sENVIRONMENT=node -sSINGLE_FILE=1 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1")
