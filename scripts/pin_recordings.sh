#!/usr/bin/env bash
# Writes the expected outcome of every pinned recording (tests/integration/pinned/NAME.dat):
# NAME.expected holds the line `nova --verify` prints, then `frame stage_clock hash` of every
# 100th frame. Run it on purpose, when a change of the game's behaviour is meant to change
# how recorded games play; it says what changed, and the changed files go into the same commit.
# Usage: bash scripts/pin_recordings.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
nova=$(cd "${1:-$root/build}" && pwd)/dist/data/nova
pinned=$root/tests/integration/pinned
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
ln -s "$(dirname "$nova")/graph" "$tmp/graph"
ln -s "$(dirname "$nova")/SOUND" "$tmp/SOUND"
changed=0
for dat in "$pinned"/*.dat; do
  name=$(basename "$dat" .dat)
  expected=$pinned/$name.expected
  status=0
  (cd "$tmp" && "$nova" --verify "$dat" --hash-every hashes.txt > line.txt) || status=$?
  { cat "$tmp/line.txt"; awk '$1 % 100 == 0' "$tmp/hashes.txt"; } > "$tmp/$name.expected"
  # Status 1 is a game not verified (its log ran out): pinned as such. Anything else is a fault.
  [ "$status" -le 1 ] || { echo "$name: status $status: $(cat "$tmp/line.txt")"; exit 1; }
  if [ ! -e "$expected" ]; then
    echo "$name: new: $(head -1 "$tmp/$name.expected")"
    changed=1
  elif cmp -s "$expected" "$tmp/$name.expected"; then
    echo "$name: unchanged"
    continue
  else
    changed=1
    old_line=$(head -1 "$expected"); new_line=$(head -1 "$tmp/$name.expected")
    [ "$old_line" = "$new_line" ] || echo "$name: was  $old_line"$'\n'"$name: now  $new_line"
    # (diff reports the difference with status 1, which pipefail would make the script's end)
    first=$(diff <(tail -n +2 "$expected") <(tail -n +2 "$tmp/$name.expected") | awk '/^[<>]/ { print $2; exit }' || true)
    [ -z "$first" ] || echo "$name: hashes differ from frame $first on"
  fi
  cp "$tmp/$name.expected" "$expected"
done
for expected in "$pinned"/*.expected; do
  [ -e "${expected%.expected}.dat" ] || { echo "$(basename "$expected"): no recording left; removed"; rm "$expected"; changed=1; }
done
[ "$changed" -eq 0 ] && echo "every pinned recording plays as pinned" || echo "pinned outcomes rewritten: commit them with the change that caused them"
