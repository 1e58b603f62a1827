# The package's control fields, and Depends naming the package of every
# library the programs link against.
source "$(dirname "$0")/common.sh"

info=$(dpkg-deb --info "$ZENKEL_DEB")
field()
{
    # A field's first line from the dpkg-deb --info listing.
    sed -n "s/^ $1: //p" <<<"$info" | head -n 1
}

expect_eq "Package" "$(field Package)" "zenkel"
expect_eq "Version" "$(field Version)" "$ZENKEL_VERSION"
expect_eq "Architecture" "$(field Architecture)" "$(dpkg --print-architecture)"
expect_eq "Section" "$(field Section)" "utils"
expect_eq "Description" "$(field Description)" "Skill progress and combat rating calculator"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is not 'Name <address>': '$(field Maintainer)'"
[[ $(sed -n '/^ Description:/,$p' <<<"$info" | wc -l) -ge 3 ]] || fail "Description has no long text"

depends=$(field Depends)
echo "Depends: $depends"
declare -A depended
IFS=',' read -ra items <<<"$depends"
for item in "${items[@]}"; do
    name=$(awk '{ print $1 }' <<<"$item")
    depended[$name]=1
done

[[ -n ${depended[libc6]:-} ]] || fail "Depends does not list libc6"
[[ -n ${depended[libstdc++6]:-} ]] || fail "Depends does not list libstdc++6"
if [[ $ZENKEL_WITH_GUI == ON ]]; then
    # Gui too when the program calls it directly; the loop below sees to that.
    for qt in libqt6core6 libqt6widgets6; do
        [[ -n ${depended[$qt]:-} ]] || fail "the window program is in the package but Depends does not list $qt"
    done
    [[ ", $(field Recommends), " == *", qt6-wayland, "* ]] ||
        fail "the window program is in the package but Recommends does not list qt6-wayland: '$(field Recommends)'"
else
    [[ -z $(field Recommends) ]] || fail "without the window program the package recommends '$(field Recommends)'"
fi

# The computed list must cover what the programs need directly, whichever
# libraries that is.
owner()
{
    local path=$1 candidate
    for candidate in "$path" "$(realpath "$path")" "/usr$path" "${path#/usr}"; do
        if dpkg -S "$candidate" >/dev/null 2>&1; then
            dpkg -S "$candidate" | head -n 1 | cut -d: -f1
            return
        fi
    done
}
for program in "$bin"/*; do
    libraries=$(ldd "$program")
    for needed in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        path=$(awk -v soname="$needed" '$1 == soname && $2 == "=>" { print $3 }' <<<"$libraries")
        package=$(owner "$path")
        if [[ -z $package ]]; then
            fail "$(basename "$program") needs $needed, which no Debian package provides here"
        elif [[ -z ${depended[$package]:-} ]]; then
            fail "$(basename "$program") needs $needed from $package, but Depends does not list $package"
        fi
    done
done

finish
