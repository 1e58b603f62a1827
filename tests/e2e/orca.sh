#!/bin/sh
# Runs orca_check.py on a private session bus, as a desktop session has one.
# Orca runs once per user on the whole machine, so runs from other work
# trees wait for each other on a lock. Run through scripts/with-xvfb.sh.
# Exits 77 (skipped) when Orca is not installed.
# Usage: orca.sh qt path/to/zenkel path/to/zenkel-cli
#        orca.sh page path/to/index.html
set -eu
# shellcheck source=SCRIPTDIR/../../scripts/test_support.sh
. "$(dirname "$0")/../../scripts/test_support.sh"
need_tools orca
flock /tmp/zenkel-orca.lock \
    dbus-run-session -- /usr/bin/python3 -B "$(dirname "$0")/orca_check.py" "$@"
