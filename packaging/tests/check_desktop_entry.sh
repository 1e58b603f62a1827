# The desktop entry is valid, starts a packaged program and has its icon in
# every size of the hicolor theme that the package fills.
source "$(dirname "$0")/common.sh"
need_tool desktop-file-validate desktop-file-utils

entry=$share/applications/$ZENKEL_APP_ID.desktop
[[ -f $entry ]] || { echo "FAIL: no $entry" >&2; exit 1; }

report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects the entry"
# It also prints hints without failing; the entry should need none.
[[ -z $report ]] || fail "desktop-file-validate says: $report"

key()
{
    sed -n "s/^$1=//p" "$entry"
}
program=$(key Exec | awk '{ print $1 }')
[[ -x $bin/$program ]] || fail "Exec names $program, which the package does not install in usr/bin"
expect_eq "Type" "$(key Type)" "Application"
expect_eq "Terminal" "$(key Terminal)" "false"
[[ ";$(key Categories)" == *";Utility;"* ]] || fail "Categories lacks Utility: $(key Categories)"
[[ ";$(key Categories)" == *";Calculator;"* ]] || fail "Categories lacks Calculator: $(key Categories)"

icon=$(key Icon)
expect_eq "Icon" "$icon" "zenkel"
for size in 16 32 48 64 96 128 256; do
    file=$share/icons/hicolor/${size}x${size}/apps/$icon.png
    if [[ ! -f $file ]]; then
        fail "no $size-pixel icon at ${file#"$ZENKEL_ROOT"}"
        continue
    fi
    description=$(file -b "$file")
    [[ $description == "PNG image data, $size x $size,"* ]] ||
        fail "${file#"$ZENKEL_ROOT"} is not a $size by $size PNG: $description"
done

finish
