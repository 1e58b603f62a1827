#!/bin/sh
# Runs openbox_check.py under openbox, with openbox's own default settings,
# and on a private session bus. Run through scripts/with-xvfb.sh.
# Exits 77 (skipped) without the tools.
# Usage: openbox.sh path/to/zenkel
set -eu
# shellcheck source=SCRIPTDIR/../../scripts/test_support.sh
. "$(dirname "$0")/../../scripts/test_support.sh"
need_tools openbox dbus-run-session xprop xwininfo /usr/libexec/at-spi-bus-launcher

# Nothing of the user's desktop settings, and nothing written outside $work.
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"

openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$work/openbox.log" 2>&1 &
manager=$!
stop_at_exit "$manager"
# A window manager that runs announces itself on the root window.
# shellcheck disable=SC2317  # called by await_start
manager_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}
await_start openbox "$manager" "$work/openbox.log" manager_ready

status=0
dbus-run-session -- /usr/bin/python3 -B "$(dirname "$0")/openbox_check.py" "$1" || status=$?
exit "$status"
