#!/bin/sh
# Builds every configuration and runs every test; ends with CTest's summary.
set -eu
jobs=$(nproc)
cd "$(dirname "$0")/.."

# The sanitizer build runs the logic and command-line tests.
cmake --preset debug -DZENKEL_WERROR=ON -DZENKEL_GUI=OFF -DZENKEL_TESTS=ON
# Formatting is mechanical: every tracked C++ file as clang-format writes it.
cmake --build --preset debug --target format-check
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"

# A short, bounded fuzzing run of the logic layer (clang and libFuzzer).
fuzz/run.sh 20

cmake --preset release -DZENKEL_WERROR=ON -DZENKEL_GUI=ON -DZENKEL_TESTS=ON
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

# The logic tests and zenkel-cli as WebAssembly under node; the comparison
# with the native zenkel-cli uses the release build above.
if command -v em++ >/dev/null 2>&1; then
    cmake --preset wasm -DZENKEL_WERROR=ON -DZENKEL_TESTS=ON
    cmake --build --preset wasm -j "$jobs"
    ctest --preset wasm -j "$jobs"
else
    echo "test.sh: emscripten (em++) is not installed: the WebAssembly build and its tests are skipped" >&2
fi

# The page in headless Chromium, and its main scenarios in Firefox ESR and
# WebKitGTK where installed; its numbers are compared with the release
# build's zenkel-cli above.
if command -v em++ >/dev/null 2>&1 && { command -v chromium >/dev/null 2>&1 || command -v chromium-browser >/dev/null 2>&1; }; then
    cmake --preset web -DZENKEL_WERROR=ON
    cmake --build --preset web -j "$jobs"
    ctest --preset web -j "$jobs"
else
    echo "test.sh: emscripten (em++) or chromium is not installed: the page and its tests are skipped" >&2
fi
