#!/usr/bin/env bash
# Builds everything and starts the launcher (NOVAexec), whose START button starts the game.
# With arguments, they go to the game instead, which is started directly from its data folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"  # BUILD_DIR, when set, passes on
if [ $# -gt 0 ]; then
  cd "$build/dist/data"
  exec ./nova "$@"
fi
exec "$build/dist/NOVAexec"
