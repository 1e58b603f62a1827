# Shared by the package checks; each runs with these set by CTest:
#   ZENKEL_DEB       the package file
#   ZENKEL_ROOT      the folder it was unpacked into with dpkg-deb -x
#   ZENKEL_VERSION   the project's version
#   ZENKEL_WITH_GUI  ON when the window program is in the package
#   ZENKEL_APP_ID    the desktop entry's and AppStream component's id
#   ZENKEL_SOURCE    the source tree
set -euo pipefail

failures=0

fail()
{
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect_eq WHAT ACTUAL EXPECTED
expect_eq()
{
    if [[ $2 != "$3" ]]; then
        fail "$1: got '$2', expected '$3'"
    fi
}

need_tool()
{
    if ! command -v "$1" >/dev/null 2>&1; then
        echo "FAIL: $1 is not installed (Debian package $2; scripts/deps.sh test installs it)" >&2
        exit 1
    fi
}

finish()
{
    if ((failures > 0)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}

# shellcheck disable=SC2034 # read by the checks that source this file
bin=$ZENKEL_ROOT/usr/bin
# shellcheck disable=SC2034
share=$ZENKEL_ROOT/usr/share
