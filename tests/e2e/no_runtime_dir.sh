#!/bin/sh
# Started with nothing but a display, a home folder and a path, as under su
# or ssh -X (no XDG_RUNTIME_DIR), the program makes no runtime folder of its
# own and says nothing about one. Qt would make it in $TMPDIR, a private
# folder here. Run through scripts/with-xvfb.sh.
# Usage: no_runtime_dir.sh path/to/zenkel
set -eu
# shellcheck source=SCRIPTDIR/../../scripts/test_support.sh
. "$(dirname "$0")/../../scripts/test_support.sh"
program=$1
mkdir -m 700 "$work/home" "$work/tmp"

start_program env -i DISPLAY="$DISPLAY" HOME="$work/home" PATH="$PATH" TMPDIR="$work/tmp" "$program"
end_by_escape

made=$(find "$work/home" "$work/tmp" -mindepth 1)
[ -z "$made" ] || fail "the program made: $made"
[ ! -s "$work/log" ] || fail "the program logged something"
echo "ok: no runtime folder made, nothing logged"
