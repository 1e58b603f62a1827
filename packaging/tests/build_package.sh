# Makes the Debian package with CPack into a scratch folder and unpacks it
# there, for the other package checks.
# Usage: build_package.sh CPACK CPACK_CONFIG SCRATCH_FOLDER EXPECTED_DEB
set -euo pipefail
cpack=$1 config=$2 scratch=$3 deb=$4

rm -rf "$scratch"
mkdir -p "$scratch"
if ! "$cpack" --config "$config" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    echo "FAIL: cpack failed" >&2
    exit 1
fi
if [[ ! -f $deb ]]; then
    echo "FAIL: no $(basename "$deb") was made; $scratch/out holds:" >&2
    ls "$scratch/out" >&2
    exit 1
fi
dpkg-deb -x "$deb" "$scratch/root"
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
