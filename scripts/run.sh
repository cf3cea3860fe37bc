#!/usr/bin/env bash
# Builds everything and starts the game from its data folder; arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
BUILD_DIR=$build bash "$root/scripts/build.sh"
cd "$build/dist/data"
exec ./nova "$@"
