#!/bin/sh
# Builds the fuzz target and runs it for a bounded time: the first argument in
# seconds (default 20). It starts from the committed seeds in fuzz/corpus and
# keeps what it finds in build/fuzz/corpus; a failing input is saved under
# build/fuzz/ and the run exits non-zero.
set -eu
seconds="${1:-20}"
cd "$(dirname "$0")/.."

cmake --preset fuzz -DZENKEL_WERROR=ON
cmake --build --preset fuzz --target zenkel_fuzz
mkdir -p build/fuzz/corpus
build/fuzz/fuzz/zenkel_fuzz -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix=build/fuzz/ \
    build/fuzz/corpus fuzz/corpus
