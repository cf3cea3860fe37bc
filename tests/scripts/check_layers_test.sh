#!/usr/bin/env bash
# The layering check passes on the tree and fails on a core file that reaches up into the game.
set -euo pipefail
root=$1
check=$root/scripts/check_layers.sh
bash "$check" "$root" >/dev/null || { echo "the tree itself fails the layering check"; exit 1; }
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
for case in 'core/random.cpp:game/player/player.h' 'render/gfx.cpp:game/boss/boss.h' \
            'input/replay.cpp:app/app.h' 'game/stage/x.cpp:app/world_dump.h' 'platform/files.cpp:core/modes.h' \
            'ranking/x.cpp:input/replay.h' 'frontend/x.cpp:game/panel/score.h' \
            'game/stage/x.cpp:game/world/world.h' 'game/boss/x.cpp:game/player/player_ops.h'; do
  rm -rf "$tmp/src"; mkdir -p "$tmp/src/$(dirname "${case%%:*}")"
  printf '#include "%s"\n' "${case#*:}" > "$tmp/src/${case%%:*}"
  if bash "$check" "$tmp" >/dev/null; then echo "not caught: src/${case%%:*} including ${case#*:}"; exit 1; fi
done
echo "layering check: tree passes, upward includes caught"
