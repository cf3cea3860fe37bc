#!/usr/bin/env bash
# Checks that every tracked C++ file is formatted as .clang-format says; names each one that is not.
# `bash scripts/check_format.sh --fix` formats them in place instead.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
format=$(command -v clang-format || command -v clang-format-14)
mode=(--dry-run --Werror)
if [ "${1:-}" = "--fix" ]; then mode=(-i); fi
git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 16 "$format" "${mode[@]}"
echo "format: $(git ls-files '*.cpp' '*.h' | wc -l) files as .clang-format says"
