#!/usr/bin/env bash
# Installs what is missing, configures and builds.
#   PRESET=NAME   a configure/build preset of CMakePresets.json (default `build`: the tree build/)
#   BUILD_DIR=DIR a tree of one's own instead, configured without a preset
#   CMAKE_ARGS    extra cache settings for either, for example -DNOVA_WERROR=OFF
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
cd "$root"
if [ -n "${BUILD_DIR:-}" ]; then
  # shellcheck disable=SC2086
  cmake -S "$root" -B "$BUILD_DIR" -G Ninja ${CMAKE_ARGS:-}
  cmake --build "$BUILD_DIR" -j "$(nproc)"
else
  preset=${PRESET:-build}
  # shellcheck disable=SC2086
  cmake --preset "$preset" ${CMAKE_ARGS:-}
  cmake --build --preset "$preset" -j "$(nproc)"
fi
