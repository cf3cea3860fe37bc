#!/bin/bash
# Every speed figure of bench/README.md's table, measured side by side in one run on this machine:
# the two renderer ratios against SDL2's software renderer, the whole stage headless, the state
# hash of --hash-every, and playing in a window and in full screen (bench/window_run.sh).
#
#   bench/speed_table.sh [BUILD_DIR] [CORE]
#     BUILD_DIR  a Release build with the benchmarks (default build)
#     CORE       the core every measurement is pinned to (default 3)
set -eu
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(readlink -f "${1:-$root/build}")
core=${2:-3}
cmake --build "$build" --target nova bench_sdl_scene bench_render_frame bench_stage_run >/dev/null

# The median CPU time of one benchmark, in microseconds.
median_us() {
  awk -v name="$2" '$1 ~ "^" name "/.*_median$" {
    t = $4; unit = $5
    if (unit == "ms") t *= 1000; else if (unit == "ns") t /= 1000
    printf "%.0f", t
  }' "$1"
}

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
taskset -c "$core" "$build/bench/bench_sdl_scene" --benchmark_filter='_frame' > "$out/sdl" 2>&1
taskset -c "$core" "$build/bench/bench_render_frame" --benchmark_filter='^(ours|sdl)_frame/' > "$out/render" 2>&1
taskset -c "$core" "$build/bench/bench_stage_run" > "$out/stage" 2>&1
NOVA_RUNS=${NOVA_RUNS:-3} bash "$root/bench/window_run.sh" "$build/dist/data/nova" 12 "$core" > "$out/window" 2>&1
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)" >&2

ratio() {
  local ours sdl
  ours=$(median_us "$1" ours_frame)
  sdl=$(median_us "$1" sdl_frame)
  printf '%s µs vs %s µs: %.1f×' "$ours" "$sdl" "$(echo "$sdl / $ours" | bc -l)"
}
worst=$(sed -n 's/.*worst window: frames \([0-9]*\)-\([0-9]*\), \([0-9]*\) frames\/s/\3 frames\/s (frames \1–\2)/p' "$out/stage")
hash=$(sed -n 's/^state hash (--hash-every): \([0-9.]*\) us.*/\1/p' "$out/stage")
# The window rows: share of a core, start to first frame, peak memory, each as a range over the runs.
range() {
  grep "^| $1" "$out/window" | awk -F'|' -v c="$2" '{
    v = $(c + 1) + 0
    if (NR == 1 || v < lo) lo = v
    if (NR == 1 || v > hi) hi = v
  } END { if (lo == hi) printf "%s", lo; else printf "%s–%s", lo, hi }'
}

echo "| measure | figure | goal |"
echo "|---|---:|---:|"
echo "| busy frame, SDL's baseline scene (\`bench_sdl_scene\`), nova vs SDL2 software | $(ratio "$out/sdl") | ≥ 10× |"
echo "| busy frame, \`bench_render_frame\` scene | $(ratio "$out/render") | ≥ 15× |"
echo "| whole stage headless with drawing (\`--practice-immune\`), worst 2000-frame window | $worst | ≥ 6,000 |"
echo "| playing at 160 fps in a window at scale 1 / full screen (Xvfb), share of one core | $(range window 3) % / $(range full 3) % | < 10 % / < 15 % |"
echo "| start to first presented frame, window / full screen | $(range window 2) / $(range full 2) ms | < 150 / < 250 ms |"
echo "| peak resident memory, windowed play with music | $(range window 4) MB | < 80 MB |"
echo "| \`--hash-every\` cost per frame | $hash µs | < 10 µs |"
echo
echo "Window runs:"
cat "$out/window"
