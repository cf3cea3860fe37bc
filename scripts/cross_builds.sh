#!/usr/bin/env bash
# The builds that must agree: plays the same 30 games (and verifies the replays of 5 of them) on
# GCC -O0, -O2 and -O3, clang -O2, the AddressSanitizer + UndefinedBehaviorSanitizer build and an
# aarch64 build under qemu-user, and compares the world hash of every frame with the -O2 build's.
# BUILD_DIR and SANITIZE_BUILD_DIR name the -O2 and sanitizer builds to use if not the defaults.
# A difference names the game, the build and the first frame that differs; status 1 then.
#
#   bash scripts/cross_builds.sh [--aarch64|--no-aarch64]
#
# The aarch64 part runs when qemu-aarch64 and aarch64-linux-gnu-g++ are installed (--aarch64
# insists on it). The -O2 build is build/ and the sanitizer build build-sanitize/ when they hold
# the game (as after the CI's first two steps); every other build is a headless-only tree under
# build-cross/ (CROSS_DIR), built again only where the sources changed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${CROSS_DIR:-$root/build-cross}
reference_build=${BUILD_DIR:-$root/build}
sanitize_build=${SANITIZE_BUILD_DIR:-$root/build-sanitize}
jobs=${JOBS:-$(nproc)}
aarch64=auto
case "${1:-}" in
  --aarch64) aarch64=yes ;;
  --no-aarch64) aarch64=no ;;
  "") ;;
  *) echo "usage: $0 [--aarch64|--no-aarch64]" >&2; exit 2 ;;
esac
if [ "$aarch64" = auto ]; then
  if command -v qemu-aarch64 >/dev/null && command -v aarch64-linux-gnu-g++ >/dev/null; then aarch64=yes; else aarch64=no; fi
fi
mkdir -p "$out"

# --- the builds: NAME, the folder holding nova and nova-verify, and how they are started
names=() dirs=() runners=()
add_build() { names+=("$1"); dirs+=("$2"); runners+=("$3"); }
tree() {  # tree NAME CMAKE-ARGS...: a headless-only build of the game and nova-verify alone
  local name=$1
  shift
  echo "-- building $name" >&2
  cmake -S "$root" -B "$out/$name" -G Ninja -DNOVA_HEADLESS_ONLY=ON "$@" >"$out/$name.configure.log" ||
    { cat "$out/$name.configure.log" >&2; exit 1; }
  cmake --build "$out/$name" -j "$jobs" --target nova nova-verify >"$out/$name.build.log" ||
    { tail -40 "$out/$name.build.log" >&2; exit 1; }
  echo "$out/$name/dist/data"
}
has_game() { [ -x "$1/dist/data/nova" ] && [ -x "$1/dist/data/nova-verify" ]; }

# (A failed build ends the script: the assignments below run on their own under set -e.)
# The -O2 build is the normal one: its data folder (the pictures a game needs to start) serves
# every build's games, linked into each game's folder.
if ! has_game "$reference_build" || [ ! -d "$reference_build/dist/data/graph" ]; then
  reference_build=$out/gcc-O2
  echo "-- building gcc-O2 (the normal build, with its data folder)" >&2
  cmake -S "$root" -B "$reference_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOVA_TESTS=OFF \
    -DNOVA_BENCH=OFF >"$out/gcc-O2.configure.log"
  cmake --build "$reference_build" -j "$jobs" --target nova nova-verify nova_data >"$out/gcc-O2.build.log" ||
    { tail -40 "$out/gcc-O2.build.log" >&2; exit 1; }
fi
add_build gcc-O2 "$reference_build/dist/data" ""
export data="$reference_build/dist/data"
d=$(tree gcc-O0 -DCMAKE_BUILD_TYPE=Debug)
add_build gcc-O0 "$d" ""
d=$(tree gcc-O3 -DCMAKE_BUILD_TYPE=Release)
add_build gcc-O3 "$d" ""
d=$(tree clang-O2 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
add_build clang-O2 "$d" ""
if has_game "$sanitize_build"; then
  add_build asan-ubsan "$sanitize_build/dist/data" ""
else
  d=$(tree asan-ubsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOVA_SANITIZE=ON)
  add_build asan-ubsan "$d" ""
fi
if [ "$aarch64" = yes ]; then
  d=$(tree aarch64 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake")
  add_build aarch64 "$d" "qemu-aarch64 -L /usr/aarch64-linux-gnu"
else
  echo "-- no aarch64 build (qemu-aarch64 or aarch64-linux-gnu-g++ missing)" >&2
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# --- the games, the same for every build: a seed, the options and a key script made from the
# game's number (a fixed generator, so every run plays the same games)
games="$out/games"
rm -rf "$games" "$out/runs"
mkdir -p "$games" "$out/runs"
keys() {  # keys NUMBER FRAMES: a key change every 20..199 frames, fire held most of the time
  awk -v seed="$1" -v frames="$2" 'BEGIN {
    s = seed * 7919 + 17
    f = 2
    while (f < frames) {
      k = ""
      s = (s * 1103515245 + 12345) % 2147483648; h = int(s / 65536) % 3
      if (h == 1) k = k ",left"; if (h == 2) k = k ",right"
      s = (s * 1103515245 + 12345) % 2147483648; v = int(s / 65536) % 3
      if (v == 1) k = k ",up"; if (v == 2) k = k ",down"
      s = (s * 1103515245 + 12345) % 2147483648; r = int(s / 65536) % 100
      if (r < 80) k = k ",c"; if (r % 5 == 0) k = k ",x"; if (r % 11 == 0) k = k ",s"; if (r % 23 == 0) k = k ",z"
      print f, (k == "" ? "-" : substr(k, 2))
      s = (s * 1103515245 + 12345) % 2147483648; f += 20 + int(s / 65536) % 180
    }
  }'
}
game() {  # game NAME FRAMES SEED OPTIONS...
  local name=$1 frames=$2 seed=$3
  shift 3
  keys "${name#g}" "$frames" >"$games/$name.keys"
  echo "--headless --play --seed $seed --frames $frames $*" >"$games/$name.args"
}
# 20 real games from the start of the stage, lost or not within their frames, 3 immune games
# across the whole stage into the boss phase, 7 boss practices; the replays of five of the real
# games (two cut off by --frames, three played to their game over) go through nova-verify.
for n in $(seq 1 20); do game "g$n" 3000 $((1000 + n)); done
for n in 21 22 23; do game "g$n" 42500 $((2000 + n)) --practice-immune; done
for n in 24 25 26 27; do game "g$n" 4000 $((3000 + n)) --practice-boss --practice-immune; done
for n in 28 29 30; do game "g$n" 4000 $((3000 + n)) --practice-boss; done
verified="g1 g2 g8 g10 g16"
# Where the game can play without its pixel work (the world the same as drawn), every build does.
if "${dirs[0]}/nova" --help 2>&1 | grep -q -- --no-pixels; then
  sed -i 's/$/ --no-pixels/' "$games"/*.args
fi

# --- every game on every build, then every replay through every build's nova-verify
for i in "${!names[@]}"; do echo "${names[$i]}|${dirs[$i]}|${runners[$i]}"; done >"$out/builds"
# shellcheck disable=SC2317  # run by xargs
run_task() {  # run_task KIND BUILD-NUMBER GAME (the build's line of $out/builds)
  local kind=$1 g=$3 name dir runner
  IFS='|' read -r name dir runner < <(sed -n "$2p" "$out/builds")
  local reference
  reference=$(sed -n 1p "$out/builds" | cut -d'|' -f1)
  local w="$out/runs/$name/$kind-$g"
  mkdir -p "$w"
  cd "$w"
  ln -s "$data/graph" graph
  ln -s "$data/SOUND" SOUND
  if [ "$kind" = play ]; then
    local replay=()
    grep -q practice "$games/$g.args" || replay=(--save-replay "$w/replay.dat")
    # shellcheck disable=SC2046,SC2086
    $runner "$dir/nova" $(cat "$games/$g.args") --inputs "$games/$g.keys" --hash --hash-every hash "${replay[@]}" \
      >line 2>err || echo "status $?" >>line
  else
    # shellcheck disable=SC2086
    $runner "$dir/nova-verify" --frames 3000 --hash-every hash "$out/runs/$reference/play-$g/replay.dat" \
      >line 2>err || echo "status $?" >>line
  fi
}
export -f run_task
export out games
start=$(date +%s)
for b in $(seq 1 "${#names[@]}"); do
  for n in $(seq 1 30); do echo "play $b g$n"; done
done | xargs -P "$jobs" -n 3 bash -c 'run_task "$@"' _
for b in $(seq 1 "${#names[@]}"); do
  for g in $verified; do echo "verify $b $g"; done
done | xargs -P "$jobs" -n 3 bash -c 'run_task "$@"' _
echo "-- played 30 games and verified 5 replays on ${#names[@]} builds in $(($(date +%s) - start)) s" >&2

# --- the comparison with the -O2 build
first_difference() {  # the first line number at which two files differ (or where one ends)
  awk 'NR == FNR { a[FNR] = $0; n = FNR; next } a[FNR] != $0 { print FNR; found = 1; exit }
       END { if (!found && FNR != n) print (FNR < n ? FNR + 1 : n + 1) }' "$1" "$2"
}
failed=0
ref=${names[0]}
for kind in play verify; do
  list=$(seq -f 'g%g' 1 30)
  [ "$kind" = verify ] && list=$verified
  for g in $list; do
    a="$out/runs/$ref/$kind-$g"
    for name in "${names[@]:1}"; do
      b="$out/runs/$name/$kind-$g"
      what="$kind $g ($(cat "$games/$g.args"))"
      if ! cmp -s "$a/hash" "$b/hash"; then
        line=$(first_difference "$a/hash" "$b/hash")
        echo "DIFFERS: $what: $name against $ref, first at frame $line:" \
          "'$(sed -n "${line}p" "$a/hash")' against '$(sed -n "${line}p" "$b/hash")'" >&2
        [ -s "$b/err" ] && head -5 "$b/err" >&2
        failed=1
      elif ! cmp -s "$a/line" "$b/line"; then
        echo "DIFFERS: $what: $name printed '$(cat "$b/line")', $ref '$(cat "$a/line")'" >&2
        failed=1
      elif [ "$kind" = play ] && [ -f "$a/replay.dat" ] && ! cmp -s "$a/replay.dat" "$b/replay.dat"; then
        echo "DIFFERS: $what: $name saved another replay than $ref" >&2
        failed=1
      fi
    done
    [ -s "$a/hash" ] || { echo "EMPTY: $kind $g wrote no hashes on $ref" >&2; failed=1; }
  done
done
if [ "$failed" = 0 ]; then
  echo "-- every frame of the 30 games and 5 replays alike on: ${names[*]}" >&2
fi
exit "$failed"
