# The man page formats without warnings, names every command the tool's help
# lists, and its examples print what the packaged program prints.
source "$(dirname "$0")/common.sh"
need_tool man man-db

page=$share/man/man1/zenkel-cli.1.gz
[[ -f $page ]] || { echo "FAIL: no $page" >&2; exit 1; }

warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
    fail "man cannot format the page"
[[ -z $warnings ]] || fail "formatting the page warns: $warnings"

text=$(LC_ALL=C MANWIDTH=80 man -E ascii -l "$page" 2>/dev/null | col -bx)
section()
{
    awk -v name="$1" '/^[A-Z]/ { inside = ($0 == name); next } inside' <<<"$text"
}
[[ $(section NAME) == *"zenkel-cli - "* ]] || fail "the NAME section is not 'zenkel-cli - ...'"
grep -q "ZENKEL-CLI(1)" <<<"$text" || fail "the page is not titled ZENKEL-CLI(1)"

commands=$(section COMMANDS)
for command in $("$bin/zenkel-cli" --help | awk '/^Commands:/ { inside = 1; next } /^$/ { inside = 0 } inside && /^  [a-z]/ { print $1 }'); do
    grep -qE "^ {7}$command( |$)" <<<"$commands" || fail "the COMMANDS section does not describe '$command'"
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
