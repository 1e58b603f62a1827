#!/bin/sh
# Runs wayland_check.py against a Weston compositor nested in the private X
# server of scripts/with-xvfb.sh, so that xdotool's keys and clicks reach the
# program through Weston, on a private session bus for AT-SPI. The program
# is started as on a Wayland desktop: QT_QPA_PLATFORM and DISPLAY unset.
# Exits 77 (skipped) without Weston or Qt's Wayland plugin.
# Usage: wayland.sh path/to/zenkel path/to/desktop-entry
set -eu
# shellcheck source=SCRIPTDIR/../../scripts/test_support.sh
. "$(dirname "$0")/../../scripts/test_support.sh"
need_tools weston weston-debug dbus-run-session /usr/libexec/at-spi-bus-launcher
plugin_found=no
for plugin in /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so; do
    [ -e "$plugin" ] && plugin_found=yes
done
if [ "$plugin_found" = no ]; then
    echo "skipped: Qt's Wayland platform plugin is not installed (qt6-wayland; scripts/deps.sh test installs it)" >&2
    exit 77
fi

export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
# Weston's desktop shell without its panel (a click there starts a
# terminal) and without key repeat, which the client makes itself on a
# timer: a key is pressed and released once, however loaded the machine.
cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0

[shell]
panel-position=none
background-color=0xff336699

[keyboard]
repeat-rate=0
INI
socket="zenkel-$$"
weston --config="$work/weston.ini" --backend=x11-backend.so --socket="$socket" --debug \
    --width=1200 --height=900 >"$work/weston.log" 2>&1 &
compositor=$!
stop_at_exit "$compositor"
# shellcheck disable=SC2317  # called by await_start
compositor_ready() {
    WAYLAND_DISPLAY="$socket" weston-debug -l >/dev/null 2>&1
}
await_start weston "$compositor" "$work/weston.log" compositor_ready
# Weston takes keys while its X window has the X server's focus.
output=$(timeout 10 xdotool search --sync --class "^Weston Compositor$" | head -n1)
[ -n "$output" ] || fail "Weston's window did not appear"
xdotool windowfocus --sync "$output"

status=0
WAYLAND_DISPLAY="$socket" dbus-run-session -- /usr/bin/python3 -B "$(dirname "$0")/wayland_check.py" "$1" "$2" ||
    status=$?
exit "$status"
