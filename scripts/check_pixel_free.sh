#!/usr/bin/env bash
# Play without pixel work keeps the world hash of every frame: 30 games through the boss phase
# (boss practices and whole immune stages with random key scripts from fixed seeds, and the
# pinned recordings played back), plus random real games recorded and played back, each run
# with --hash-every once drawn and once with --no-pixels, the two files compared.
# Usage: bash scripts/check_pixel_free.sh [BUILD_DIR] [JOBS]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
nova=$(cd "${1:-$root/build}" && pwd)/dist/data/nova
jobs=${2:-2}
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

# A random key script: every 10 to 80 frames a new set of held keys (no window keys).
keys() {
  awk -v seed="$1" -v frames="$2" 'BEGIN {
    srand(seed); split("left right up down c x s z", k, " ");
    for (f = 2; f < frames; f += 10 + int(rand() * 70)) {
      held = ""
      for (i = 1; i <= 8; i++) if (rand() < (i == 5 ? 0.7 : 0.2)) held = held (held == "" ? "" : ",") k[i]
      print f, (held == "" ? "-" : held)
    }
  }'
}

# One game: its folder, the options of its run; prints "ok NAME" or the first differing line.
compare() {
  local name=$1; shift
  local dir=$tmp/$name
  mkdir -p "$dir" && cd "$dir"
  ln -sf "$(dirname "$nova")/graph" graph; ln -sf "$(dirname "$nova")/SOUND" SOUND
  "$nova" --headless "$@" --hash-every drawn.txt > /dev/null
  "$nova" --headless "$@" --no-pixels --hash-every pixel_free.txt > /dev/null
  local boss
  boss=$(awk '$2 > 41151 { n++ } END { print n + 0 }' drawn.txt)
  if cmp -s drawn.txt pixel_free.txt; then
    echo "ok $name ($(wc -l < drawn.txt) frames, $boss in the boss phase)"
  else
    echo "DIFFERENT $name: $(diff drawn.txt pixel_free.txt | sed -n 2p)"
  fi
}
export -f compare keys; export nova tmp

{
  for seed in $(seq 101 126); do
    echo "boss_$seed --play --practice-boss --practice-immune --seed $seed --inputs KEYS:$seed:6000 --frames 6000"
  done
  for seed in 201 202 203 204; do
    echo "stage_$seed --play --practice-immune --seed $seed --inputs KEYS:$seed:44000 --frames 44000"
  done
  for file in "$root"/tests/integration/pinned/*.dat; do
    [ -e "$file" ] || continue
    # The demo of the game, to its end and a few title frames after it.
    frames=$(sed -n '1s/.* frames=\([0-9]*\) .*/\1/p' "${file%.dat}.expected")
    echo "pinned_$(basename "$file" .dat) --demo $file --frames $((frames + 300))"
  done
  for seed in 301 302 303 304 305 306; do
    echo "recorded_$seed RECORD:$seed"
  done
} > "$tmp/games.txt"

run_one() {
  set -euo pipefail
  read -r name rest <<< "$1"
  local dir=$tmp/$name
  mkdir -p "$dir"
  if [[ $rest == RECORD:* ]]; then
    # A real game of random keys, saved, then played back as the demo.
    local seed=${rest#RECORD:}
    keys "$seed" 6000 > "$dir/keys.txt"
    (cd "$dir" && ln -sf "$(dirname "$nova")/graph" graph && ln -sf "$(dirname "$nova")/SOUND" SOUND &&
      "$nova" --headless --no-pixels --play --seed "$seed" --inputs keys.txt --frames 6000 --save-replay r.dat > /dev/null)
    compare "$name" --demo r.dat --frames 6000
    return
  fi
  # KEYS:SEED:FRAMES becomes a script file.
  local args=() a
  for a in $rest; do
    if [[ $a == KEYS:* ]]; then
      IFS=: read -r _ s f <<< "$a"
      keys "$s" "$f" > "$dir/keys.txt"
      a=keys.txt
    fi
    args+=("$a")
  done
  compare "$name" "${args[@]}"
}
export -f run_one

results=$(tr '\n' '\0' < "$tmp/games.txt" | xargs -0 -n1 -P"$jobs" bash -c 'run_one "$1"' _)
echo "$results" | sort
boss_games=$(echo "$results" | grep -c '^ok .*, [1-9][0-9]* in the boss phase' || true)
echo "$boss_games games through the boss phase"
if echo "$results" | grep -q '^DIFFERENT'; then exit 1; fi
[ "$boss_games" -ge 30 ] || { echo "fewer than 30 games reached the boss phase"; exit 1; }
echo "pixel-free play: every frame as drawn"
