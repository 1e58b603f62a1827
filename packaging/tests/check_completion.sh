# The packaged bash completion offers the commands, the skills, the options
# and the formats where each belongs. COMP_WORDS is split as bash splits a
# line: "--format=" gives the words "--format" and "=".
source "$(dirname "$0")/common.sh"

script=$share/bash-completion/completions/zenkel-cli
[[ -f $script ]] || { echo "FAIL: no $script" >&2; exit 1; }

# complete_line "WORD..." prints the offers for the last word, one a line,
# sorted; a line ending in a blank completes a new, empty word.
complete_line()
{
    bash --norc --noprofile -c '
        source "$1" || exit 1
        function=$(complete -p zenkel-cli | sed -n "s/.*-F \([^ ]*\) .*/\1/p")
        [[ -n $function ]] || { echo "no completion for zenkel-cli" >&2; exit 1; }
        read -ra COMP_WORDS <<<"$2"
        [[ $2 == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE=$2
        COMP_POINT=${#COMP_LINE}
        "$function" zenkel-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"
    ' complete_line "$script" "$1" | sed '/^$/d' | LC_ALL=C sort | paste -sd' '
}

# expect_offers "LINE" "OFFERS"
expect_offers()
{
    expect_eq "completing '$1'" "$(complete_line "$1")" "$2"
}

# The skills as 'zenkel-cli skills' names them, by the first word of the
# label, and their indexes; starting_with PREFIX LIST keeps those words of
# LIST that start with PREFIX.
listing=$("$bin/zenkel-cli" skills)
skills=$(cut -f2 <<<"$listing" | awk '{ print tolower($1) }' | LC_ALL=C sort | paste -sd' ')
indexes=$(cut -f1 <<<"$listing" | LC_ALL=C sort | paste -sd' ')
[[ -n $skills ]] || fail "zenkel-cli skills lists nothing"
starting_with()
{
    tr ' ' '\n' <<<"$2" | grep "^$1" | paste -sd' ' || true
}

expect_offers "zenkel-cli " "combat help level skills table"
expect_offers "zenkel-cli t" "table"
expect_offers "zenkel-cli -" "--help --version"
expect_offers "zenkel-cli table " "$skills"
expect_offers "zenkel-cli table mi" "$(starting_with mi "$skills")"
expect_offers "zenkel-cli table Mi" "$(starting_with mi "$skills")"
expect_offers "zenkel-cli table c" "$(starting_with c "$skills")"
expect_offers "zenkel-cli table 1" "$(starting_with 1 "$indexes")"
expect_offers "zenkel-cli table 0" "0"
expect_offers "zenkel-cli table mining " ""
expect_offers "zenkel-cli table mining 1500 " ""
expect_offers "zenkel-cli table mining 1500 --f" "--format"
expect_offers "zenkel-cli table mining 1500 -" "--format --help"
expect_offers "zenkel-cli table mining 1500 --format " "csv json text"
expect_offers "zenkel-cli table mining 1500 --format j" "json"
expect_offers "zenkel-cli table mining 1500 --format =" "csv json text"
expect_offers "zenkel-cli table mining 1500 --format = c" "csv"
expect_offers "zenkel-cli table --format=c" "--format=csv"
expect_offers "zenkel-cli table --format csv " "$skills"
expect_offers "zenkel-cli table --format = csv wood" "$(starting_with wood "$skills")"
expect_offers "zenkel-cli table -- " "$skills"
expect_offers "zenkel-cli table mining -- -" ""
expect_offers "zenkel-cli combat 70 -" "--help"
expect_offers "zenkel-cli level --f" ""
expect_offers "zenkel-cli help " "combat help level skills table"
expect_offers "zenkel-cli --help s" "skills"
expect_offers "zenkel-cli help table " ""

finish
