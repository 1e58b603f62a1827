# Debian's own checker finds no error and no warning in the package. What it
# reports below that (informational and pedantic tags) is printed, not failed.
source "$(dirname "$0")/common.sh"
need_tool lintian lintian

# Lintian warns when run as root; that line is about the runner, not the package.
report=$(lintian --display-info --pedantic --tag-display-limit 0 "$ZENKEL_DEB" 2>&1 | grep -v 'running with root privileges' || true)
echo "${report:-lintian reports nothing}"
problems=$(grep -E '^[EW]: ' <<<"$report" || true)
[[ -z $problems ]] || fail "lintian finds errors or warnings:"$'\n'"$problems"
lintian --fail-on error,warning "$ZENKEL_DEB" >/dev/null 2>&1 || fail "lintian --fail-on error,warning fails"

# The changelog's latest entry is this version.
changelog=$share/doc/zenkel/changelog.gz
if [[ -f $changelog ]]; then
    plain=$(mktemp)
    gzip -dc "$changelog" >"$plain"
    expect_eq "changelog version" "$(dpkg-parsechangelog -l "$plain" -S Version)" "$ZENKEL_VERSION"
    rm -f "$plain"
else
    fail "no ${changelog#"$ZENKEL_ROOT"}"
fi

finish
