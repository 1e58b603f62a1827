#!/bin/sh
# Installs the .msi in the test prefix with msiexec, checks the program,
# its Start-menu shortcut and its uninstall entry, runs the installed
# program, uninstalls it and checks that nothing of it is left.
# Usage: msi_round_trip.sh PREFIX MSI DRIVER.exe PROGRAM.exe ICON.ico
set -eu
prefix=$1 msi=$2 driver=$3 program=$4 icon=$5
here=$(dirname "$0")
# winemenubuilder would copy the shortcut into the desktop's menus, outside
# the prefix.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

failures=0
fail()
{
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

quiet_wine()
{
    timeout --kill-after=5 100 wine "$@" 2>/dev/null
}

code=$(msiinfo export "$msi" Property | awk -F'\t' '$1 == "ProductCode" { print $2 }' | tr -d '\r')
version=$(msiinfo export "$msi" Property | awk -F'\t' '$1 == "ProductVersion" { print $2 }' | tr -d '\r')
[ -n "$code" ] || { echo "FAIL: the .msi has no ProductCode" >&2; exit 1; }
[ "$version" = "1.0.0.1" ] || fail "ProductVersion is '$version', expected 1.0.0.1"
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$code"
installed="$prefix/drive_c/Program Files/Zenkel Calculator"
package=$(winepath -w "$msi" 2>/dev/null)

shortcuts()
{
    find "$prefix/drive_c" -name 'Zenkel Calculator.lnk' 2>/dev/null
}
leftovers()
{
    [ -e "$installed" ] && echo "$installed"
    shortcuts
    find "$prefix/drive_c/windows/Installer" -path "*$code*" 2>/dev/null
    quiet_wine reg query "$uninstall_key" >/dev/null && echo "$uninstall_key"
    true
}

# A run killed halfway may have left an installation behind.
if [ -n "$(leftovers)" ]; then
    quiet_wine msiexec /x "$package" /qn || true
fi

quiet_wine msiexec /i "$package" /qn || fail "msiexec /i exited with $?"

if [ -f "$installed/zenkel.exe" ]; then
    cmp -s "$installed/zenkel.exe" "$program" || fail "the installed zenkel.exe differs from the one built"
else
    fail "no C:\\Program Files\\Zenkel Calculator\\zenkel.exe"
fi

lnk=$(shortcuts)
if [ "$(printf '%s' "$lnk" | grep -c .)" -ne 1 ]; then
    fail "expected one Start-menu shortcut 'Zenkel Calculator.lnk', found: ${lnk:-none}"
else
    case $lnk in
        *"/Start Menu/Programs/Zenkel Calculator.lnk") ;;
        *) fail "the shortcut is not in a Start menu: $lnk" ;;
    esac
    strings -a "$lnk" | grep -qxF 'C:\Program Files\Zenkel Calculator\zenkel.exe' ||
        fail "the shortcut does not start C:\\Program Files\\Zenkel Calculator\\zenkel.exe"
    # Its icon is the program's, kept by the installer.
    shortcut_icon=$(strings -a -el "$lnk" | grep -io '[a-z]:\\.*\.ico$' | head -n 1)
    if [ -z "$shortcut_icon" ]; then
        fail "the shortcut names no icon"
    else
        icon_path=$(winepath -u "$shortcut_icon" 2>/dev/null)
        cmp -s "$icon_path" "$icon" || fail "the shortcut's icon $shortcut_icon is not the program's icon"
    fi
fi

entry=$(quiet_wine reg query "$uninstall_key" | tr -d '\r') || fail "no uninstall entry $uninstall_key"
printf '%s\n' "$entry" | grep -qE 'DisplayName +REG_SZ +Zenkel Calculator$' || fail "the uninstall entry has no DisplayName 'Zenkel Calculator'"
printf '%s\n' "$entry" | grep -qE 'DisplayVersion +REG_SZ +1\.0\.0\.1$' || fail "the uninstall entry has no DisplayVersion 1.0.0.1"
printf '%s\n' "$entry" | grep -qiE 'UninstallString +REG_EXPAND_SZ +MsiExec\.exe /X' || fail "the uninstall entry has no UninstallString"

# The installed copy runs: it opens as it should and ends with "Exit".
for scenario in opening_state exit_button_ends_process version_block; do
    ZENKEL_PROGRAM='C:\Program Files\Zenkel Calculator\zenkel.exe' \
        sh "$here/run_in_wine.sh" "$prefix" "$driver" "$scenario" || fail "the installed program fails '$scenario'"
done

quiet_wine msiexec /x "$package" /qn || fail "msiexec /x exited with $?"
left=$(leftovers)
[ -z "$left" ] || fail "uninstalling left behind: $left"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "installed, ran and uninstalled $(basename "$msi") ($(stat -c %s "$msi") bytes)"
