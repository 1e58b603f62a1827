# shellcheck shell=sh
# What the test scripts share: the check for the tools they need, a
# scratch folder with the background processes to stop when they exit, and
# the start and end of the window program under test.
# Read with `. scripts/test_support.sh`; it sets $work and the exit trap.

# need_tools TOOL...: exits 77, which CTest reports as skipped, naming the
# first TOOL (a command or a path) that is not installed.
need_tools() {
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "skipped: $tool is not installed (scripts/deps.sh test installs it)" >&2
            exit 77
        fi
    done
}

# await_start NAME PID LOG READY...: waits up to ten seconds for the command
# READY to succeed. If PID ends first or the time runs out, says that NAME
# did not start, shows LOG and exits 1.
await_start() {
    start_name=$1 start_pid=$2 start_log=$3
    shift 3
    waited=0
    until "$@"; do
        if ! kill -0 "$start_pid" 2>/dev/null || [ "$waited" -ge 200 ]; then
            echo "error: $start_name did not start:" >&2
            cat "$start_log" >&2
            exit 1
        fi
        sleep 0.05
        waited=$((waited + 1))
    done
}

# ends_soon PID: waits up to five seconds for PID to end; fails if it still
# runs then.
ends_soon() {
    waited=0
    while kill -0 "$1" 2>/dev/null; do
        [ "$waited" -lt 100 ] || return 1
        sleep 0.05
        waited=$((waited + 1))
    done
}

# start_program COMMAND...: runs COMMAND (the window program, perhaps behind
# env) in the background, its output in $work/log, and waits up to ten
# seconds for its main window, which it focuses. Sets $pid and $main.
start_program() {
    "$@" >"$work/log" 2>&1 &
    pid=$!
    stop_at_exit "$pid"
    main=$(timeout 10 xdotool search --all --sync --onlyvisible --pid "$pid" --name "Zenkel Calculator" | head -n1)
    [ -n "$main" ] || fail "the main window did not appear"
    xdotool windowfocus --sync "$main"
}

# fail MESSAGE...: says what failed, shows what the program started by
# start_program wrote, and exits 1.
fail() {
    echo "FAILED: $*" >&2
    echo "--- program output:" >&2
    cat "$work/log" >&2 2>/dev/null || true
    exit 1
}

# end_by_escape: Escape, pressed with the main window focused, ends the
# program of start_program with status 0 within five seconds.
end_by_escape() {
    xdotool key Escape
    ends_soon "$pid" || fail "Escape did not end the program"
    wait "$pid" || fail "the program ended with status $?"
    let_go "$pid"
}

# $work is a private scratch folder. At exit every process handed to
# stop_at_exit and not let go since is stopped, and the folder is removed;
# INT and TERM end the script the same way.
work=$(mktemp -d "${TMPDIR:-/tmp}/zenkel-test.XXXXXX")
watched=""

# stop_at_exit PID: PID, a background process of the script, is stopped at
# exit if it still runs.
stop_at_exit() {
    watched="$watched $1"
}

# let_go PID: PID has ended and been waited for; its number may be another
# process's by the time the script exits.
let_go() {
    kept=""
    for process in $watched; do
        [ "$process" = "$1" ] || kept="$kept $process"
    done
    watched=$kept
}

# shellcheck disable=SC2317  # called by the traps below
cleanup() {
    for process in $watched; do
        kill "$process" 2>/dev/null || true
        wait "$process" 2>/dev/null || true
    done
    # A desktop portal started on the test's session bus may still hold its
    # document store mounted in the runtime folder as the bus goes away; it
    # is let go of first, or the folder cannot be removed.
    awk -v work="$work/" 'index($2, work) == 1 { print $2 }' /proc/self/mounts 2>/dev/null |
        while read -r mount; do
            fusermount3 -u -z "$mount" 2>/dev/null || fusermount -u -z "$mount" 2>/dev/null || true
        done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
