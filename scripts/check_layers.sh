#!/usr/bin/env bash
# The layering the build relies on. Each folder of src/ may include only its own headers and those
# of the layers below it:
#   app                          everything
#   game/*, frontend             game/*, frontend, render, input, audio, core, platform
#   render, input, audio         themselves, core, platform
#   core                         itself, platform
#   platform                     itself
# and the launcher only itself plus the few game headers it shares; the ranking service only itself
# plus the headers it shares with the game and the launcher. Third-party headers: SDL only in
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
layer platform 'platform/'
layer core 'core/|platform/'
layer render 'render/|core/|platform/'
layer input 'input/|core/|platform/'
layer audio 'audio/|core/|platform/'
layer frontend 'frontend/|game/|render/|input/|audio/|core/|platform/'
layer game 'game/|frontend/|render/|input/|audio/|core/|platform/'
layer launcher 'launcher/|frontend/score_check\.h"|input/device_marks\.h"|input/text_scan\.h"|platform/replace_file\.h"'
layer ranking 'ranking/|frontend/score_check\.h"|input/text_scan\.h"|launcher/cp932\.h"|launcher/submission_inputs\.h"'
exit $fail
