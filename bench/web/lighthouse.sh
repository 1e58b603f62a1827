#!/bin/sh
# Lighthouse's scores of the page on its mobile defaults (a mid-range phone,
# 4x CPU slowdown, a slow network), the page served with gzip as a host
# would serve it. Lighthouse is pinned by lighthouse/package-lock.json and
# installed into the build tree on the first run; `make test` never does.
# Nothing but the loopback interface is used once Lighthouse is installed.
# LIGHTHOUSE_PATH names another file of the folder to score (a path on the
# host, such as bench/web/x.html); LIGHTHOUSE_REPORT a file to keep the
# report in.
# Usage: bench/web/lighthouse.sh [BUILD_WEB_DIR]    (default build/web)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
page=$(cd "${1:-$here/../../build/web}" && pwd)
modules=$page/lighthouse-npm
chromium=$(command -v chromium || command -v chromium-browser)

if [ ! -d "$modules/node_modules/lighthouse" ] || ! cmp -s "$here/lighthouse/package-lock.json" "$modules/package-lock.json"; then
    mkdir -p "$modules"
    cp "$here/lighthouse/package.json" "$here/lighthouse/package-lock.json" "$modules/"
    (cd "$modules" && npm ci --no-audit --no-fund --ignore-scripts)
fi

out=$(mktemp -d)
trap 'kill "$server" 2>/dev/null; rm -rf "$out"' EXIT
node "$here/lighthouse/serve_gzip.js" "$page" >"$out/address" &
server=$!
waited=0
until [ -s "$out/address" ]; do
    if ! kill -0 "$server" 2>/dev/null || [ "$waited" -ge 100 ]; then
        echo "lighthouse.sh: the gzip server did not start" >&2
        exit 1
    fi
    sleep 0.1
    waited=$((waited + 1))
done
url=$(cat "$out/address")${LIGHTHOUSE_PATH:-}

flags="--headless=new --disable-gpu"
[ "$(id -u)" = 0 ] && flags="$flags --no-sandbox"
CHROME_PATH=$chromium node "$modules/node_modules/lighthouse/cli/index.js" "$url" --quiet \
    --only-categories=performance,accessibility,best-practices,seo \
    --chrome-flags="$flags" --output=json --output-path="$out/report.json"

cp "$out/report.json" "${LIGHTHOUSE_REPORT:-/dev/null}" 2>/dev/null || true
node -e '
const report = require(process.argv[1]);
for (const [id, category] of Object.entries(report.categories))
  console.log(`${id.padEnd(16)} ${category.score.toFixed(2)}`);
const audits = report.audits;
for (const id of ["first-contentful-paint", "largest-contentful-paint", "total-blocking-time", "cumulative-layout-shift", "speed-index"])
  console.log(`${id.padEnd(26)} ${audits[id].displayValue}`);
const failed = Object.values(audits).filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode !== "informative" &&
  a.scoreDisplayMode !== "manual" && a.scoreDisplayMode !== "notApplicable");
for (const audit of failed) console.log(`not passed: ${audit.id} (${audit.score}) ${audit.title}`);
' "$out/report.json"
