#!/bin/sh
# Runs a Windows program in the test prefix, headless and bounded in time.
# Usage: run_in_wine.sh PREFIX PROGRAM.exe [ARGS...] | run_in_wine.sh PREFIX --shutdown
set -eu
prefix="$1"
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [ "$1" = "--shutdown" ]; then
    wineserver -k 2>/dev/null || true
    exit 0
fi
# Wine prints "wine32 is missing" on every start; it does not concern a
# 64-bit program, so keep it out of the test output.
status=0
timeout --kill-after=5 100 wine "$@" 2>"$prefix.stderr.$$" || status=$?
grep -v -e 'wine32 is missing' -e 'multiarch needs' -e 'dpkg --add-architecture' -e 'apt-get install wine32' \
    "$prefix.stderr.$$" >&2 || true
rm -f "$prefix.stderr.$$"
exit "$status"
