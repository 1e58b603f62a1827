#!/bin/sh
# The portable archive holds one folder with the built zenkel.exe and a short
# text file with CRLF line ends, and nothing else.
# Usage: check_zip.sh ZIP PROGRAM.exe VERSION
set -eu
zip=$1 program=$2 version=$3
folder=zenkel-$version
failures=0
fail()
{
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

[ -f "$zip" ] || { echo "FAIL: no $zip" >&2; exit 1; }
listing=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort | paste -sd' ')
[ "$listing" = "$folder/README.txt $folder/zenkel.exe" ] || fail "the archive holds '$listing'"
unzip -p "$zip" "$folder/zenkel.exe" | cmp -s - "$program" || fail "its zenkel.exe differs from the one built"
readme=$(unzip -p "$zip" "$folder/README.txt")
printf '%s\n' "$readme" | head -n 1 | grep -q "^Zenkel Calculator $version for 64-bit Windows" ||
    fail "README.txt does not start with the product and version"
[ "$(printf '%s\n' "$readme" | grep -vc "$(printf '\r')\$" || true)" -eq 0 ] || fail "README.txt has lines without CRLF"
[ "$(printf '%s\n' "$readme" | wc -l)" -le 60 ] || fail "README.txt is not short"

[ "$failures" -eq 0 ] || exit 1
echo "$(basename "$zip"): $(stat -c %s "$zip") bytes"
