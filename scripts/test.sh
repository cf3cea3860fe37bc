#!/usr/bin/env bash
# Builds everything and runs every test. BUILD_DIR and extra CMAKE_ARGS may be set.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
BUILD_DIR=$build bash "$root/scripts/build.sh"
bash "$root/scripts/check_layers.sh"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 900
