#!/bin/sh
# Runs openbox_check.py under openbox, with openbox's own default settings,
# and on a private session bus. Run through scripts/with-xvfb.sh.
# Exits 77 (skipped) without the tools.
# Usage: openbox.sh path/to/zenkel
set -eu
for tool in openbox dbus-run-session xprop xwininfo /usr/libexec/at-spi-bus-launcher; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed (scripts/deps.sh test installs it)" >&2
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zenkel-openbox.XXXXXX")
manager=""
cleanup() {
    if [ -n "$manager" ]; then
        kill "$manager" 2>/dev/null || true
        wait "$manager" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
# Nothing of the user's desktop settings, and nothing written outside $work.
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"

openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$work/openbox.log" 2>&1 &
manager=$!
waited=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    if ! kill -0 "$manager" 2>/dev/null || [ "$waited" -ge 100 ]; then
        echo "error: openbox did not start:" >&2
        cat "$work/openbox.log" >&2
        exit 1
    fi
    sleep 0.05
    waited=$((waited + 1))
done

status=0
dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/openbox_check.py" "$1" || status=$?
exit "$status"
