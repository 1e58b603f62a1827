# The AppStream component is valid and agrees with the rest of the package.
source "$(dirname "$0")/common.sh"
need_tool appstreamcli appstream

metainfo=$share/metainfo/$ZENKEL_APP_ID.metainfo.xml
[[ -f $metainfo ]] || { echo "FAIL: no $metainfo" >&2; exit 1; }

appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate --no-net rejects the metadata"
# Stricter: warnings and hints fail too. A TLD like .example is merely not
# known to the validator, which it reports as a hint.
appstreamcli validate --no-net --strict --override=cid-maybe-not-rdns=pedantic "$metainfo" >/dev/null ||
    fail "appstreamcli validate --strict finds warnings or hints"

# The values are read with sed: the file is ours and keeps one element a line.
# value TAG [ATTRIBUTES]
value()
{
    sed -n "s|.*<$1${2:+ $2}>\(.*\)</$1>.*|\1|p" "$metainfo"
}
expect_eq "id" "$(value id)" "$ZENKEL_APP_ID"
expect_eq "launchable" "$(value launchable 'type="desktop-id"')" "$ZENKEL_APP_ID.desktop"
[[ -f $share/applications/$(value launchable 'type="desktop-id"') ]] ||
    fail "the launchable desktop entry is not in the package"
for binary in $(value binary); do
    [[ -x $bin/$binary ]] || fail "provides names $binary, which the package does not install"
done
expect_eq "release" "$(sed -n 's|.*<release version="\([^"]*\)".*|\1|p' "$metainfo")" "$ZENKEL_VERSION"
grep -q '<content_rating type="oars-1\.[01]"' "$metainfo" || fail "no OARS content rating"

# One screenshot for each window; the images are the ones in docs/.
screenshots=$(sed -n 's|.*<image[^>]*>\(.*\)</image>.*|\1|p' "$metainfo")
expect_eq "screenshots" "$(wc -l <<<"$screenshots")" "3"
grep -q '<screenshot type="default">' "$metainfo" || fail "no default screenshot"
for url in $screenshots; do
    [[ $url == https://*.example/docs/*.png ]] || fail "screenshot $url is not under https://*.example/docs/"
    [[ -f $ZENKEL_SOURCE/docs/${url##*/docs/} ]] || fail "screenshot $url has no docs/${url##*/docs/} in the source tree"
done

finish
