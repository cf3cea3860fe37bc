#!/usr/bin/env bash
# The layering the build relies on: SDL only in src/platform, FluidSynth only in src/audio,
# GTK and WebKit only in src/launcher.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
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
exit $fail
