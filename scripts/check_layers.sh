#!/usr/bin/env bash
# The layering the build relies on. Each folder of src/ may include only its own headers and those
# of the layers below it:
#   app                          everything
#   game/*                       game/*, frontend, render, input, audio, core, platform
#   frontend                     itself, render, input, audio, core, platform
#   render, input, audio         themselves, core, platform
#   core                         itself, platform
#   platform                     itself
#   common                       itself: the text scanner, CP932 and the limits that the game, the
#                                launcher and the ranking service share (any folder may include it)
# The play world (game/*) is one layer, because the ship, the enemies, the effects, the scenery and
# the boss read and change one another's records within a frame. Inside it two rules hold:
#   - game/world (the new game and the list of the world's records) stands above the rest: only
#     app includes it;
#   - a folder's operations header (*_ops.h: what the frame order runs) is included only by app,
#     game/world and that folder itself, so one part of the world never runs another's frame step.
# The launcher includes only itself plus the few game headers it shares (the file replacement and
# the reader of outside files among them); the ranking service only
# itself plus the headers it shares with the game and the launcher. Third-party headers: SDL only in
# src/platform, FluidSynth only in src/audio, GTK and WebKit only in src/launcher, libmicrohttpd,
# SQLite and libpq only in src/ranking.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "${1:-$root}"
fail=0
check() {  # pattern, allowed folder
  local hits
  hits=$(grep -rlE "$1" src --include='*.cpp' --include='*.h' | grep -v "^$2/" || true)
  if [ -n "$hits" ]; then
    echo "check_layers: '$1' outside $2:"; echo "$hits"; fail=1
  fi
}
check '#include *[<"]SDL' src/platform
check '#include *[<"]fluidsynth' src/audio
check '#include *[<"](gtk/|webkit)' src/launcher
check '#include *[<"](microhttpd|sqlite3|libpq)' src/ranking

layer() {  # folder, allowed project includes (a regular expression of their leading folders)
  [ -d "src/$1" ] || return 0
  local hits
  hits=$(grep -rnE '^\s*#\s*include\s*"[a-z_]+/' "src/$1" --include='*.cpp' --include='*.h' |
         grep -vE "#\s*include\s*\"($2)" || true)
  if [ -n "$hits" ]; then
    echo "check_layers: src/$1 includes a layer above it:"; echo "$hits"; fail=1
  fi
}
layer common 'common/'
layer platform 'platform/|common/'
layer core 'core/|platform/|common/'
layer render 'render/|core/|platform/|common/'
layer input 'input/|core/|platform/|common/'
layer audio 'audio/|core/|platform/|common/'
layer frontend 'frontend/|render/|input/|audio/|core/|platform/|common/'
layer game 'game/|frontend/|render/|input/|audio/|core/|platform/|common/'
layer launcher 'launcher/|common/|frontend/score_check\.h"|input/device_marks\.h"|platform/replace_file\.h"|platform/read_file\.h"|platform/user_folder\.h"'
layer ranking 'ranking/|common/|frontend/score_check\.h"|launcher/submission_inputs\.h"|platform/user_folder\.h"'
# Inside the play world.
hits=$(grep -rnE '^\s*#\s*include\s*"game/world/' src --include='*.cpp' --include='*.h' |
       grep -vE '^src/(app|game/world)/' || true)
if [ -n "$hits" ]; then
  echo "check_layers: game/world is included only by app:"; echo "$hits"; fail=1
fi
hits=$(grep -rnE '^\s*#\s*include\s*"game/[a-z_]+/[a-z_]+_ops\.h"' src/game --include="*.cpp" --include="*.h" 2>/dev/null |
       grep -vE '^src/game/world/' |
       awk -F: '{ split($1, from, "/"); match($3, /"game\/[a-z_]+\//); to = substr($3, RSTART + 6, RLENGTH - 7);
                  if (from[3] != to) print }' || true)
if [ -n "$hits" ]; then
  echo "check_layers: a frame operation of another part of the play world:"; echo "$hits"; fail=1
fi
exit $fail
