#!/bin/bash
# Every speed figure of bench/README.md's table, measured side by side in one run on this machine:
# the renderer ratios against SDL2's software renderer (whole frames and keyed sprites), the busy
# frame against the memory-traffic limit, the whole stage and the boss fight headless, the state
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
    printf "%.1f", t
  }' "$1"
}

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
taskset -c "$core" "$build/bench/bench_sdl_scene" --benchmark_filter='_(frame|clear|sprites)' > "$out/sdl" 2>&1
taskset -c "$core" "$build/bench/bench_render_frame" --benchmark_filter='^((ours|sdl)_frame|memory_limit)/' > "$out/render" 2>&1
taskset -c "$core" "$build/bench/bench_stage_run" > "$out/stage" 2>&1
taskset -c "$core" "$build/bench/bench_stage_run" --boss 1 > "$out/boss" 2>&1
NOVA_RUNS=${NOVA_RUNS:-3} bash "$root/bench/window_run.sh" "$build/dist/data/nova" 12 "$core" > "$out/window" 2>&1
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)" >&2

ratio() {
  local ours sdl
  ours=$(median_us "$1" ours_frame)
  sdl=$(median_us "$1" sdl_frame)
  printf '%s µs vs %s µs: %.1f×' "$ours" "$sdl" "$(echo "$sdl / $ours" | bc -l)"
}
worst_of() { sed -n 's/.*worst window: frames \([0-9]*\)-\([0-9]*\), \([0-9]*\) frames\/s/\3 frames\/s (frames \1–\2)/p' "$1"; }
worst=$(worst_of "$out/stage")
boss=$(worst_of "$out/boss")
# A keyed 16 x 16 sprite: the sprites part less the clear it is timed on, per sprite.
sprite() {
  local ours sdl
  ours=$(echo "($(median_us "$1" ours_sprites) - $(median_us "$1" ours_clear)) / 150" | bc -l)
  sdl=$(echo "($(median_us "$1" sdl_sprites) - $(median_us "$1" sdl_clear)) / 150" | bc -l)
  printf '%.3f µs vs %.3f µs: %.1f×' "$ours" "$sdl" "$(echo "$sdl / $ours" | bc -l)"
}
traffic=$(sed -n 's/^frame against the memory-traffic limit: \(.*\) us vs \(.*\) us, \(.*\)x$/\1 µs vs \2 µs: \3×/p' "$out/render")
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
echo "| busy frame, SDL's baseline scene (\`bench_sdl_scene\`), nova vs SDL2 software | $(ratio "$out/sdl") | ≥ 13× |"
echo "| busy frame, \`bench_render_frame\` scene | $(ratio "$out/render") | ≥ 15× |"
echo "| keyed 16 × 16 sprite (\`bench_sdl_scene\`, clear taken off) | $(sprite "$out/sdl") | ≥ 8× |"
echo "| busy frame against the memory-traffic limit (memcpy of its 2.7 MB) | $traffic | ≤ 8× |"
echo "| whole stage headless with drawing (\`--practice-immune\`), worst 2000-frame window | $worst | ≥ 8,000 |"
echo "| boss fight (\`bench_stage_run --boss 1\`, fire held), worst 500-frame window | $boss | ≥ 8,000 |"
echo "| playing at 160 fps in a window at scale 1 / full screen (Xvfb), share of one core | $(range window 3) % / $(range full 3) % | < 10 % / < 15 % |"
echo "| start to first presented frame, window / full screen | $(range window 2) / $(range full 2) ms | < 150 / < 250 ms |"
echo "| peak resident memory, windowed play with music | $(range window 4) MB | < 80 MB |"
echo "| \`--hash-every\` cost per frame | $hash µs | < 10 µs |"
echo
echo "Window runs:"
cat "$out/window"
