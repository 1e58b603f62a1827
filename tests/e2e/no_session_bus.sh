#!/bin/sh
# Started where there is no D-Bus session bus, the program starts no bus of
# its own: no dbus-daemon outlives it, and nothing appears in its home or
# runtime folder. Run through scripts/with-xvfb.sh.
# Usage: no_session_bus.sh path/to/zenkel
set -eu
# shellcheck source=SCRIPTDIR/../../scripts/test_support.sh
. "$(dirname "$0")/../../scripts/test_support.sh"
program=$1
mkdir -m 700 "$work/home" "$work/runtime"

start_program env -u DBUS_SESSION_BUS_ADDRESS HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" "$program"
end_by_escape

# A bus started for the program carries the program's environment, and with
# it the private home folder. Such daemons are this test's to stop.
sleep 0.3
left=""
for environ in /proc/[0-9]*/environ; do
    if grep -qxzF "HOME=$work/home" "$environ" 2>/dev/null; then
        process=${environ%/environ}
        left="$left ${process#/proc/}:$(cat "$process/comm" 2>/dev/null)"
    fi
done
for entry in $left; do kill "${entry%%:*}" 2>/dev/null || true; done
[ -z "$left" ] || fail "processes outlived the program:$left"

written=$(find "$work/home" "$work/runtime" -mindepth 1)
[ -z "$written" ] || fail "the program wrote: $written"
echo "ok: no process left behind, nothing written"
