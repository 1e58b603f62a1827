#!/bin/sh
# Creates the Wine prefix the Windows program is tested in, once, with Wine's
# headless display driver. Safe to run from several tests at once: the first
# one builds the prefix under a lock, the others wait for it.
# With DPI, the prefix's screen has that many pixels per inch (LogPixels).
# Usage: wine_prefix.sh PREFIX [DPI]
set -eu
prefix="$1"
dpi="${2:-}"
mkdir -p "$(dirname "$prefix")"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
unset DISPLAY WAYLAND_DISPLAY

exec 9>"$prefix.lock"
flock 9
if [ -f "$prefix/.zenkel-ready" ]; then
    exit 0
fi
# A half-made prefix from an interrupted run is started again from nothing,
# and so is one whose first creation failed (once).
for attempt in 1 2; do
    wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
    wineboot --init >/dev/null 2>&1 || true
    wineserver -w
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 || true
    if [ -n "$dpi" ]; then
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 || true
    fi
    wineserver -w
    if grep -q '"Graphics"="null"' "$prefix/user.reg" 2>/dev/null &&
        { [ -z "$dpi" ] || grep -qi "\"LogPixels\"=dword:$(printf '%08x' "$dpi")" "$prefix/user.reg"; }; then
        touch "$prefix/.zenkel-ready"
        exit 0
    fi
    echo "Wine prefix $prefix: attempt $attempt failed" >&2
done
echo "error: the Wine prefix $prefix could not be created" >&2
exit 1
