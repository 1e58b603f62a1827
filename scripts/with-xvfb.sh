#!/bin/sh
# Runs a command against a private Xvfb server on Qt's xcb platform, then
# stops the server. The server picks a free display number itself
# (-displayfd), so parallel runs do not collide.
# Exits 77 (CTest's skip code) when Xvfb or xdotool is not installed.
# Usage: scripts/with-xvfb.sh command [argument...]
set -eu
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed (scripts/deps.sh test installs it)" >&2
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zenkel-xvfb.XXXXXX")
server=""
# shellcheck disable=SC2317  # called by the traps below
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# -displayfd writes the display number once the server accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
waited=0
while [ ! -s "$work/display" ]; do
    if ! kill -0 "$server" 2>/dev/null || [ "$waited" -ge 200 ]; then
        echo "error: Xvfb did not start:" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    sleep 0.05
    waited=$((waited + 1))
done

mkdir -m 700 "$work/runtime"
set +e
DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" "$@"
status=$?
set -e
exit "$status"
