#!/bin/sh
# Runs atspi_check.py on a private session bus, as a desktop session has one;
# the accessibility bus is started on it when the check first asks for it.
# Run through scripts/with-xvfb.sh. Exits 77 (skipped) without the tools.
# Usage: atspi.sh path/to/zenkel
set -eu
# shellcheck source=SCRIPTDIR/../../scripts/test_support.sh
. "$(dirname "$0")/../../scripts/test_support.sh"
need_tools dbus-run-session /usr/libexec/at-spi-bus-launcher
dbus-run-session -- /usr/bin/python3 -B "$(dirname "$0")/atspi_check.py" "$1"
