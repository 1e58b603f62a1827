#!/bin/sh
# Runs atspi_check.py on a private session bus, as a desktop session has one;
# the accessibility bus is started on it when the check first asks for it.
# Run through scripts/with-xvfb.sh. Exits 77 (skipped) without the tools.
# Usage: atspi.sh path/to/zenkel
set -eu
for tool in dbus-run-session /usr/libexec/at-spi-bus-launcher; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed (scripts/deps.sh test installs dbus-x11 and at-spi2-core)" >&2
        exit 77
    fi
done
exec dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/atspi_check.py" "$1"
