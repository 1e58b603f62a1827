#!/bin/sh
# Starts the window program from a build folder: scripts/run.sh build/release
# With no display to show it on (no DISPLAY or WAYLAND_DISPLAY, and no Qt
# platform chosen through QT_QPA_PLATFORM), it says so in one line, shows the
# help of the command-line front end instead, and exits 0.
set -eu
build="$1"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display to open the window on; use the command-line front end instead: $build/zenkel-cli --help"
    exec "$build/zenkel-cli" --help
fi
exec "$build/zenkel"
