#!/bin/sh
# Installs the page tests' node modules, as package-lock.json pins them, into
# a folder of the build tree; nothing is done when that lock is installed.
# Usage: install_modules.sh SOURCE_DIR TARGET_DIR
set -eu
source_dir=$1
target=$2
mkdir -p "$target"
if [ -d "$target/node_modules/puppeteer-core" ] && cmp -s "$source_dir/package-lock.json" "$target/package-lock.json"; then
    exit 0
fi
cp "$source_dir/package.json" "$source_dir/package-lock.json" "$target/"
# The browser is the system's: puppeteer-core downloads none.
cd "$target"
npm ci --no-audit --no-fund --ignore-scripts
