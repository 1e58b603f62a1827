#!/bin/sh
# The program's X windows carry the WM_CLASS that its desktop entry names
# in StartupWMClass, so that a task bar on X matches them to the entry and
# its icon. Run through scripts/with-xvfb.sh. Exits 77 (skipped) without
# the tools.
# Usage: wm_class.sh path/to/zenkel path/to/desktop-entry
set -eu
# shellcheck source=SCRIPTDIR/../../scripts/test_support.sh
. "$(dirname "$0")/../../scripts/test_support.sh"
need_tools xprop
wanted=$(sed -n 's/^StartupWMClass=//p' "$2")
[ -n "$wanted" ] || fail "the desktop entry $2 has no StartupWMClass"

start_program "$1"
# WM_CLASS(STRING) = "instance", "class"
class=$(xprop -id "$main" WM_CLASS)
instance=$(echo "$class" | sed -n 's/^WM_CLASS(STRING) = "\([^"]*\)".*/\1/p')
[ "$instance" = "$wanted" ] || fail "the main window's $class does not start with StartupWMClass=$wanted"
echo "ok: the main window's $class matches StartupWMClass=$wanted"
end_by_escape
