#!/usr/bin/env bash
# Speed of the replay viewer's seek and of a practice's run-up: both play the game from its
# start without showing it. Goal: any point of a whole game reached in under 0.5 s (with the
# play without pixel work). Times are of whole runs, less a run that seeks nowhere.
# Usage: bash bench/watch_seek.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
nova=$(cd "${1:-$root/build}" && pwd)/dist/data/nova
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
ln -s "$(dirname "$nova")/graph" graph
ln -s "$(dirname "$nova")/SOUND" SOUND
printf '2 c\n3900 -\n' > keys.txt
"$nova" --headless --play --seed 24680 --inputs keys.txt --frames 4400 --save-replay r.dat > /dev/null
end=$("$nova" --verify r.dat | sed -n 's/.* frames=\([0-9]*\) .*/\1/p')
seconds() { local s e; s=$(date +%s.%N); "$@" > /dev/null; e=$(date +%s.%N); echo "$e - $s" | bc; }
for run in 1 2 3; do
  base=$(seconds "$nova" --watch r.dat --headless --seek 2 --frames 1)
  t=$(seconds "$nova" --watch r.dat --headless --seek "$end" --frames 1)
  seek=$(echo "$t - $base" | bc)
  echo "seek to the game over (frame $end): $seek s, $(echo "$end / $seek" | bc) frames/s"
done
# No real game the scripts play lasts a whole stage; the run-up of a practice from the stage's
# last clock plays the same frames a seek to the boss's entry would.
for run in 1 2; do
  t0=$(seconds "$nova" --headless --play --seed 1 --frames 2)
  t=$(seconds "$nova" --headless --play --seed 1 --practice-from 41150 --frames 2)
  echo "practice from 41150 (a whole stage): $(echo "$t - $t0" | bc) s"
done
