#!/usr/bin/env bash
# Speed of replay verification: nova --verify on a recorded game (to its game over) and on the
# pinned whole games, and a whole stage of 60 000 headless play frames (an immune practice game:
# the same work per frame as playing a replay of that length), drawn and without pixel work
# (--no-pixels, as --verify plays). Usage: bash bench/verify_speed.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
nova=$(cd "${1:-$root/build}" && pwd)/dist/data/nova
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
# The pictures and sounds, as the ranking service links them beside each replay it verifies.
ln -s "$(dirname "$nova")/graph" graph
ln -s "$(dirname "$nova")/SOUND" SOUND
printf '2 c\n3900 -\n' > keys.txt
"$nova" --headless --play --seed 24680 --inputs keys.txt --frames 4400 --save-replay r.dat > /dev/null
seconds() { local s e; s=$(date +%s.%N); "$@" > out.txt || true; e=$(date +%s.%N); echo "$e - $s" | bc; }
for run in 1 2 3; do
  t=$(seconds "$nova" --verify r.dat)
  frames=$(sed -n 's/.* frames=\([0-9]*\) .*/\1/p' out.txt)
  echo "verify: $(cut -d' ' -f1-3 out.txt): ${t} s, $(echo "$frames / $t" | bc) frames/s"
done
for file in "$root"/tests/integration/pinned/*.dat; do
  t=$(seconds "$nova" --verify "$file")
  frames=$(sed -n 's/.* frames=\([0-9]*\) .*/\1/p' out.txt)
  echo "verify $(basename "$file"): $(cut -d' ' -f1-3 out.txt): ${t} s, $(echo "$frames / $t" | bc) frames/s"
done
printf '2 c\n' > fire.txt
for pixels in "" --no-pixels; do
  for run in 1 2; do
    t=$(seconds "$nova" --headless --play --practice-immune --seed 24680 --inputs fire.txt --frames 60000 $pixels)
    echo "60000 play frames ${pixels:-drawn}: ${t} s, $(echo "60000 / $t" | bc) frames/s"
  done
done
