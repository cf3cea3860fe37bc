#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each on its corpus for a given time.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]     (default 60 seconds, every target)
#
# FUZZ_RUNS=N stops a target after N executions instead (SECONDS still caps it); BUILD_DIR
# (default build-fuzz) holds the build, the corpora (corpus/<target>, kept between runs and
# seeded with small files of each format), the logs and any finding (findings/<target>-*).
# CMAKE_ARGS adds cache settings (for example -DNOVA_WERROR=OFF). Prints one line per target with its
# executions; exits 1 when any target found something.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}
seconds=${1:-60}
shift || true
runs=${FUZZ_RUNS:-}

# The preset `build-fuzz` of CMakePresets.json: clang, NOVA_FUZZ, warnings as errors.
# shellcheck disable=SC2086
(cd "$root" && cmake --preset build-fuzz -B "$build" ${CMAKE_ARGS:-} >/dev/null)
mapfile -t all < <(ninja -C "$build" -t targets all | sed -n 's/^\(fuzz_[a-z0-9_]*\): .*/\1/p' | sort -u)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=("${all[@]}"); fi
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-$(nproc)}" --target "${targets[@]}"

# Little-endian fields for the binary seeds.
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }

# A 24-bit .gfx picture of width x height (a negative height stores the rows top first).
gfx_seed() {
  local w=$1 h=$2 rows=${2#-}
  printf 'BM'; le32 $((54 + w * rows * 3)); le32 0; le32 54
  le32 40; le32 "$w"; le32 "$h"; le16 1; le16 24; le32 0; le32 $((w * rows * 3)); le32 2835; le32 2835
  le32 0; le32 0
  local i
  for ((i = 0; i < w * rows; i++)); do printf "\\x$(printf %02x $((i * 37 & 255)))\\x10\\xf0"; done
}

# A PCM WAV file: channels, bits, frames, and optionally a chunk of odd size before the data.
wav_seed() {
  local channels=$1 bits=$2 frames=$3 extra=${4:-}
  local align=$((channels * bits / 8)) data=$((frames * channels * bits / 8))
  local pad=0
  [ -n "$extra" ] && pad=10
  printf 'RIFF'; le32 $((4 + 24 + pad + 8 + data)); printf 'WAVE'
  printf 'fmt '; le32 16; le16 1; le16 "$channels"; le32 22050; le32 $((22050 * align)); le16 "$align"
  le16 "$bits"
  [ -n "$extra" ] && { printf 'LIST'; le32 1; printf 'x\0'; }
  printf 'data'; le32 "$data"
  local i
  for ((i = 0; i < data; i++)); do printf "\\x$(printf %02x $((i * 29 & 255)))"; done
}

seed_corpus() {
  local name=$1 dir=$2
  mkdir -p "$dir"
  case $name in
    fuzz_gfx)
      gfx_seed 4 3 >"$dir/seed-bottom-up.gfx"
      gfx_seed 5 -2 >"$dir/seed-top-down.gfx"
      gfx_seed 64 48 >"$dir/seed-full.gfx" ;;
    fuzz_wave_reader)
      wav_seed 1 16 8 >"$dir/seed-mono16.wav"
      wav_seed 2 8 6 >"$dir/seed-stereo8.wav"
      wav_seed 1 16 5 list >"$dir/seed-odd-chunk.wav" ;;
    fuzz_replay_reader)
      printf '1234,-56,   777777' >"$dir/seed-short.dat"
      printf '0\0\b10\024\b35\002\004-1\0\0' >>"$dir/seed-short.dat"
      printf '%s' '-301,-1000,        0' >"$dir/seed-seed-zero.dat"
      printf '43000\026\017' >>"$dir/seed-seed-zero.dat" ;;
    fuzz_game_data_reader)
      printf '1600,-12,34567, 0,1,0,0,0,0,0,0,0,0, 1,1,1,1,1,1,1,1,1,1' >"$dir/seed-full.dat"
      printf '0,5' >"$dir/seed-short.dat" ;;
  esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
mkdir -p "$build/findings" "$build/fuzz-logs"
failed=0
for name in "${targets[@]}"; do
  binary=$(find "$build" -type f -name "$name" -perm -u+x | head -n 1)
  if [ -z "$binary" ]; then
    echo "fuzz: no target $name" >&2
    failed=1
    continue
  fi
  corpus="$build/corpus/$name"
  [ -d "$corpus" ] || seed_corpus "$name" "$corpus"
  log="$build/fuzz-logs/$name.log"
  args=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/findings/$name-")
  [ -n "$runs" ] && args+=(-runs="$runs")
  status=0
  "$binary" "${args[@]}" "$corpus" >"$log" 2>&1 || status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    echo "fuzz: $name: ${executions:-?} executions in ${took:-?} s, $(ls "$corpus" | wc -l) corpus files, no finding"
  else
    echo "fuzz: $name: FINDING (status $status) after ${executions:-?} executions; see $log"
    tail -n 30 "$log"
    failed=1
  fi
done
exit $failed
