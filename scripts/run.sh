#!/bin/sh
# Starts the program from a build folder.
set -eu
build="$1"
exec "$build/cli/zenkel-cli" --help
