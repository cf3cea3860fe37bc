#!/usr/bin/env bash
# clang-tidy (the checks of .clang-tidy) over the C++ sources of src/ and tools/, in parallel,
# with the compile commands of a configured build tree.
#
#   bash scripts/tidy.sh BUILD_DIR [FILE...]     (default: every .cpp of src/ and tools/)
#
# TIDY_JOBS sets the parallel runs (default: every core). Exits 1 when any file has a finding.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:?usage: tidy.sh BUILD_DIR [FILE...]}" && pwd)
shift
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: no $build/compile_commands.json (configure that tree first)" >&2
  exit 2
fi
cd "$root"
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <(git ls-files 'src/*.cpp' 'tools/*.cpp')
fi
# Only files the build compiles: a generated or excluded source has no command to check it with.
mapfile -t files < <(for f in "${files[@]}"; do
  grep -qF "\"$root/$f\"" "$build/compile_commands.json" && echo "$root/$f"
done)
if [ ${#files[@]} -eq 0 ]; then
  echo "tidy: nothing to check"
  exit 0
fi
tidy=$(command -v clang-tidy || command -v clang-tidy-14)
jobs=${TIDY_JOBS:-$(nproc)}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
printf '%s\n' "${files[@]}" |
  xargs -P "$jobs" -n 4 "$tidy" -p "$build" --quiet >"$log" 2>/dev/null || status=$?
if grep -qE '(warning|error): ' "$log"; then
  cat "$log"
  echo "tidy: findings in $(grep -oE '^[^:]+:[0-9]+:[0-9]+: (warning|error): ' "$log" | cut -d: -f1 | sort -u | wc -l) files"
  exit 1
fi
if [ "$status" -ne 0 ]; then
  cat "$log"
  echo "tidy: clang-tidy failed (status $status)" >&2
  exit 1
fi
echo "tidy: ${#files[@]} files, no finding"
