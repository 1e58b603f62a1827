#!/bin/sh
# The grid's columns at 96 DPI and at a higher DPI: every heading that fits
# at 96 DPI fits at the higher one, and the XP column holds its widest
# number at both (the in-process scenario columns_fit checks that).
# Usage: dpi_columns.sh PREFIX_96 PREFIX_HIGH zenkel-in-process.exe
set -eu
here=$(dirname "$0")
work=$(mktemp -d "${TMPDIR:-/tmp}/zenkel-dpi.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
sh "$here/run_in_wine.sh" "$1" "$3" columns_fit >"$work/low" || status=1
sh "$here/run_in_wine.sh" "$2" "$3" columns_fit >"$work/high" || status=1
grep -v '^column ' "$work/low" "$work/high" || true
# "column N fits|cut WIDTH NEEDED HEADING", one per column.
fits() { awk '$1 == "column" { print $2, $3 }' "$1" | sort; }
fits "$work/low" >"$work/low.fits"
fits "$work/high" >"$work/high.fits"
[ -s "$work/low.fits" ] || { echo "FAILED: no columns read at the lower DPI"; exit 1; }
lost=$(join "$work/low.fits" "$work/high.fits" | awk '$2 == "fits" && $3 != "fits" { print $1 }')
if [ -n "$lost" ]; then
    echo "FAILED: headings that fit at the lower DPI are cut at the higher one:"
    for column in $lost; do
        grep "^column $column " "$work/low" "$work/high"
    done
    status=1
fi
[ "$status" -eq 0 ] && echo "passed"
exit "$status"
