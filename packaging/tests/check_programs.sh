# The programs run from the unpacked package and give the numbers they should.
source "$(dirname "$0")/common.sh"

cli=$bin/zenkel-cli
[[ -x $cli ]] || { echo "FAIL: the package has no executable usr/bin/zenkel-cli" >&2; exit 1; }

expect_eq "zenkel-cli --version" "$("$cli" --version)" "zenkel-cli $ZENKEL_VERSION"

# 1500 XP is level 11 (1358 <= 1500 < 1584); Mining opens Clay, Rune ess,
# Copper and Tin there, and 84 XP short of level 12 needs 17 clay or 5 copper.
table=$("$cli" table mining 1500)
mapfile -t lines <<<"$table"
# The text table aligns its columns with blanks; compare the words.
words() { awk '{ $1 = $1; print }' <<<"$1"; }
expect_eq "level label" "$(words "${lines[0]}")" "Level: 11"
expect_eq "header" "$(words "${lines[1]}")" "Level XP Clay Rune ess Copper Tin"
expect_eq "row of level 12" "$(words "${lines[2]}")" "12 1584 17 17 5 5"
expect_eq "last row's level" "$(words "${lines[-1]}" | cut -d' ' -f1)" "99"
expect_eq "lines (label, header, levels 12 to 99)" "${#lines[@]}" "90"

# Every library the programs were linked with is found on this machine.
programs=("$cli")
[[ $ZENKEL_WITH_GUI == ON ]] && programs+=("$bin/zenkel")
for program in "${programs[@]}"; do
    if [[ ! -x $program ]]; then
        fail "the package has no executable usr/bin/$(basename "$program")"
        continue
    fi
    missing=$(ldd "$program" | grep 'not found' || true)
    [[ -z $missing ]] || fail "$(basename "$program") misses libraries: $missing"
done

finish
