#!/bin/sh
# Runs a command against a private Xvfb server on Qt's xcb platform, then
# stops the server. The server picks a free display number itself
# (-displayfd), so parallel runs do not collide.
# Exits 77 (CTest's skip code) when Xvfb or xdotool is not installed.
# Usage: scripts/with-xvfb.sh command [argument...]
set -eu
# shellcheck source=SCRIPTDIR/test_support.sh
. "$(dirname "$0")/test_support.sh"
need_tools Xvfb xdotool

# -displayfd writes the display number once the server accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
stop_at_exit "$server"
await_start Xvfb "$server" "$work/xvfb.log" test -s "$work/display"

mkdir -m 700 "$work/runtime"
set +e
DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" "$@"
status=$?
set -e
exit "$status"
