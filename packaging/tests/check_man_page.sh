# The man pages format without warnings; zenkel-cli's names every command
# the tool's help lists and every skill the tool knows, and its examples print
# what the packaged program prints; zenkel's describes the window's keys and
# the files it leaves alone.
source "$(dirname "$0")/common.sh"
need_tool man man-db

# page_text PAGE prints the page as plain text after checking it formats
# cleanly.
page_text()
{
    local page=$share/man/man1/$1.1.gz warnings
    [[ -f $page ]] || { echo "FAIL: no $page" >&2; exit 1; }
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
        fail "man cannot format $1(1)"
    [[ -z $warnings ]] || fail "formatting $1(1) warns: $warnings"
    LC_ALL=C MANWIDTH=80 man -E ascii -l "$page" 2>/dev/null | col -bx
}
# section NAME prints that section of $text.
section()
{
    awk -v name="$1" '/^[A-Z]/ { inside = ($0 == name); next } inside' <<<"$text"
}

if [[ $ZENKEL_WITH_GUI == ON ]]; then
    text=$(page_text zenkel)
    [[ $(section NAME) == *"zenkel - "* ]] || fail "the NAME section of zenkel(1) is not 'zenkel - ...'"
    grep -q "^ZENKEL(1)" <<<"$text" || fail "the page is not titled ZENKEL(1)"
    keys=$(section KEYS | tr -s ' \n' ' ')
    for key in Tab Enter Escape Alt+Space Shift+F10 Menu; do
        [[ $keys == *"$key"* ]] || fail "the KEYS section of zenkel(1) does not name $key"
    done
    [[ $(section FILES | tr -s ' \n' ' ') == *"writes no files"* ]] || fail "the FILES section of zenkel(1) does not say it writes no files"
fi

text=$(page_text zenkel-cli)
[[ $(section NAME) == *"zenkel-cli - "* ]] || fail "the NAME section is not 'zenkel-cli - ...'"
grep -q "ZENKEL-CLI(1)" <<<"$text" || fail "the page is not titled ZENKEL-CLI(1)"

commands=$(section COMMANDS)
for command in $("$bin/zenkel-cli" --help | awk '/^Commands:/ { inside = 1; next } /^$/ { inside = 0 } inside && /^  [a-z]/ { print $1 }'); do
    grep -qE "^ {7}$command( |$)" <<<"$commands" || fail "the COMMANDS section does not describe '$command'"
done
# The skills and their indexes, as the packaged tool lists them.
table_text=$(section COMMANDS | tr -s ' \n' ' ')
last=$("$bin/zenkel-cli" skills | tail -n 1 | cut -f1)
[[ $table_text == *"an index 0 to $last,"* ]] || fail "COMMANDS does not give the skill indexes 0 to $last"
for skill in $("$bin/zenkel-cli" skills | cut -f2 | awk '{ print tolower($1) }'); do
    [[ $table_text == *" $skill"[,.\ ]* ]] || fail "COMMANDS does not name the skill '$skill'"
done
options=$(section OPTIONS)
for option in --help --version --format; do
    grep -qE "^ {7}$option( |$|=)" <<<"$options" || fail "the OPTIONS section does not describe '$option'"
done

# Each '$ ' line of EXAMPLES runs with the packaged program first in PATH; the
# lines up to the next command or blank line are what it must print.
examples=$(section EXAMPLES | sed 's/^ *//')
run=0
command=""
expected=""
check_example()
{
    [[ -n $command ]] || return 0
    local actual
    actual=$(PATH="$bin:$PATH" bash -c "$command" | tr -d '\r')
    expect_eq "example '$command'" "$actual" "$expected"
    run=$((run + 1))
}
while IFS= read -r line; do
    if [[ $line == '$ '* ]]; then
        check_example
        command=${line#'$ '}
        expected=""
    elif [[ -z $line ]]; then
        check_example
        command=""
    elif [[ -n $command ]]; then
        expected+=${expected:+$'\n'}$line
    fi
done <<<"$examples"
check_example
((run >= 3)) || fail "only $run examples were found to run"

finish
