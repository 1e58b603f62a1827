# What the package installs, and where.
source "$(dirname "$0")/common.sh"

listing=$(dpkg-deb -c "$ZENKEL_DEB")
paths=$(awk '{ print $6 }' <<<"$listing")

expected=(
    ./usr/bin/zenkel-cli
    ./usr/share/man/man1/zenkel-cli.1.gz
    ./usr/share/bash-completion/completions/zenkel-cli
    ./usr/share/doc/zenkel/copyright
    ./usr/share/doc/zenkel/changelog.gz
)
if [[ $ZENKEL_WITH_GUI == ON ]]; then
    expected+=(
        ./usr/bin/zenkel
        ./usr/share/man/man1/zenkel.1.gz
        "./usr/share/applications/$ZENKEL_APP_ID.desktop"
        "./usr/share/metainfo/$ZENKEL_APP_ID.metainfo.xml"
    )
    for size in 16 32 48 64 96 128 256; do
        expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/zenkel.png")
    done
fi
for path in "${expected[@]}"; do
    grep -qxF "$path" <<<"$paths" || fail "the package has no $path"
done

# Nothing else: no headers, static libraries or files outside /usr.
while read -r path; do
    [[ $path == */ ]] && continue
    found=0
    for wanted in "${expected[@]}"; do
        [[ $path == "$wanted" ]] && found=1
    done
    ((found)) || fail "the package installs an unexpected file: $path"
done <<<"$paths"

# Owned by root, readable by all; programs executable.
while read -r mode owner _ _ _ path; do
    [[ $owner == root/root ]] || fail "$path is owned by $owner"
    case $path in
        ./usr/bin/?*) [[ $mode == -rwxr-xr-x ]] || fail "$path has mode $mode" ;;
        */) [[ $mode == drwxr-xr-x ]] || fail "$path has mode $mode" ;;
        *) [[ $mode == -rw-r--r-- ]] || fail "$path has mode $mode" ;;
    esac
done <<<"$listing"

for program in "$bin"/*; do
    description=$(file -b "$program")
    [[ $description == *ELF* && $description == *", stripped"* ]] ||
        fail "$(basename "$program") is not a stripped ELF program: $description"
done

for page in "$share"/man/man1/*.gz "$share/doc/zenkel/changelog.gz"; do
    gzip -t "$page" || fail "${page#"$ZENKEL_ROOT"} is not valid gzip"
done

finish
