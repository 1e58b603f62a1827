#!/bin/sh
# Windows destroyed by another X client (xdotool windowclose, as a window
# manager's "kill" does): the main window's loss ends the program; a
# secondary window's loss ends its modal run as if cancelled, and the main
# window takes keys again. Run through scripts/with-xvfb.sh.
# Usage: foreign_close.sh path/to/zenkel
set -eu
# shellcheck source=SCRIPTDIR/../../scripts/test_support.sh
. "$(dirname "$0")/../../scripts/test_support.sh"
program=$1
export DBUS_SESSION_BUS_ADDRESS=disabled:

open_rating() {
    # Tab order: skill list, XP field, grid, "Combat Level".
    xdotool key Tab Tab Tab space
    rating=$(timeout 10 xdotool search --all --sync --onlyvisible --pid "$pid" --name "Calculate Combat Levels" | head -n1)
    [ -n "$rating" ] || fail "the rating window did not appear"
}

# Waits up to five seconds for the program to end and checks it ended well.
expect_end() {
    ends_soon "$pid" || fail "$1: the program still runs"
    status=0
    wait "$pid" || status=$?
    let_go "$pid"
    [ "$status" -eq 0 ] || fail "$1: the program ended with status $status"
    # Qt's own clean-up of a window that is already gone must not show as an error.
    if grep -i "error" "$work/log" >/dev/null; then fail "$1: the program logged an error"; fi
    echo "ok: $1"
}

start_program "$program"
xdotool windowclose "$main"
expect_end "destroying the main window ends the program"

start_program "$program"
open_rating
xdotool windowclose "$rating"
sleep 0.3
if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    let_go "$pid"
    fail "destroying the rating window ended the program (status $status)"
fi
xdotool windowfocus --sync "$main"
xdotool key Escape
expect_end "after the rating window is destroyed, Escape in the main window ends the program"

start_program "$program"
open_rating
xdotool windowclose "$main"
expect_end "destroying the main window under the rating window ends the program"
