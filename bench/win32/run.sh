#!/bin/sh
# Benchmarks zenkel.exe under Wine (headless) and prints its size. Builds the
# windows preset first unless a cross-build folder is given.
# Usage: bench/win32/run.sh [BUILD_DIR] [RUNS]
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-}"
runs="${2:-15}"
if [ -z "$build" ]; then
    build="$root/build/windows"
    (cd "$root" && cmake --preset windows >/dev/null && cmake --build --preset windows >/dev/null)
fi
build="$(cd "$build" && pwd)"
prefix="$build/wineprefix"
sh "$root/tests/win32/wine_prefix.sh" "$prefix"
echo "zenkel.exe: $(stat -c %s "$build/zenkel.exe") bytes"
sh "$root/tests/win32/run_in_wine.sh" "$prefix" "$build/zenkel-bench.exe" "$runs"

# The Qt build beside it, in the same run, when the release build has its benchmarks.
qt_bench="$root/build/release/bench/gui"
if [ -x "$qt_bench/zenkel_bench_startup" ] && [ -x "$qt_bench/zenkel_bench_recalc" ]; then
    echo "Qt build (offscreen), for comparison:"
    "$qt_bench/zenkel_bench_startup"
    "$qt_bench/zenkel_bench_recalc"
else
    echo "Qt build: not measured (build the release preset for $qt_bench)"
fi
