#!/bin/bash
# The figures of playing in a window and in full screen under Xvfb, side by side in one run: time
# from start to the first frame shown, share of one core while playing, peak resident memory and
# how closely the frames keep their deadlines. The game plays a practice stage (nothing harms the
# ship) at 160 frames per second with its music, which SDL's disk audio driver plays in real time
# into /dev/null (this machine has no sound card).
#
#   bench/window_run.sh [NOVA] [SECONDS] [CORE]
#     NOVA     the game (default build/dist/data/nova; its folder holds the data)
#     SECONDS  how long the share of a core is measured, after 3 s of play (default 12)
#     CORE     the core the game is pinned to (default 3; "none": not pinned)
#   NOVA_RUNS=N runs each case N times (default 3) and prints every run.
set -eu
nova=$(readlink -f "${1:-build/dist/data/nova}")
seconds=${2:-12}
core=${3:-3}
runs=${NOVA_RUNS:-3}
ticks=$(getconf CLK_TCK)

# utime + stime of a process, in clock ticks
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# One run of the game in an X server of its own; prints one table row.
measure() {
  local name=$1
  shift
  local out
  out=$(mktemp -d)
  local frames=$(((seconds + 6) * 160))
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    out=$1; nova=$2; core=$3; seconds=$4; frames=$5; shift 5
    cd "$(dirname "$nova")"
    date +%s.%N > "$out/start"
    pin=(taskset -c "$core")
    [ "$core" = none ] && pin=()
    NOVA_FPS=1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
      /usr/bin/time -v -o "$out/time" "${pin[@]}" "$nova" "$@" --play --practice-immune --frames "$frames" \
      2> "$out/err" &
    timer=$!
    for _ in $(seq 50); do pid=$(pgrep -P "$timer" -n || true); [ -n "$pid" ] && break; sleep 0.05; done
    sleep 3
    echo "$(date +%s.%N) $(awk "{ print \$14 + \$15 }" /proc/$pid/stat)" > "$out/cpu0"
    sleep "$seconds"
    echo "$(date +%s.%N) $(awk "{ print \$14 + \$15 }" /proc/$pid/stat)" > "$out/cpu1"
    wait "$timer"
  ' _ "$out" "$nova" "$core" "$seconds" "$frames" "$@"
  local start first rss share pacing
  start=$(cat "$out/start")
  first=$(sed -n 's/^first frame shown at //p' "$out/err" | head -n 1)
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$out/time")
  share=$(paste "$out/cpu0" "$out/cpu1" | awk -v t="$ticks" '{ printf "%.1f", ($4 - $2) / t / ($3 - $1) * 100 }')
  pacing=$(sed -n 's/^pacing: //p' "$out/err")
  printf '| %s | %.0f | %s | %.1f | %s |\n' "$name" "$(echo "($first - $start) * 1000" | bc -l)" "$share" \
    "$(echo "$rss / 1024" | bc -l)" "$pacing"
  rm -rf "$out"
}

echo "| case | start to first frame shown (ms) | share of one core (%) | peak resident (MB) | pacing |"
echo "|---|---:|---:|---:|---|"
for _ in $(seq "$runs"); do
  measure "window, scale 1" --window --scale 1
  measure "full screen (1280 x 1024 desktop)" --fullscreen
done
