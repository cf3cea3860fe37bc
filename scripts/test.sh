#!/usr/bin/env bash
# Builds everything and runs every test. PRESET (default `build`), or BUILD_DIR, and CMAKE_ARGS as
# for scripts/build.sh.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh"
bash "$root/scripts/check_layers.sh"
cd "$root"
if [ -n "${BUILD_DIR:-}" ]; then
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 900
else
  ctest --preset "${PRESET:-build}" -j "$(nproc)"
fi
