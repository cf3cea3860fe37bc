// The audio callback's cost: 16 effect channels playing and the music synthesizer on, per
// 512-frame callback; "core_share" is the part of one core the audio thread needs in real time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "bench_support.h"

namespace {

constexpr int kFrames = 512;  // one callback of the device

const char* const kEffects[9] = {"shot", "damege", "baku", "bakub", "panch", "bomb", "blood", "boss", "hand"};
const char* const kPieces[3] = {"title.mid", "sht.mid", "boss.mid"};

// Every channel loops one of the nine effects at its own pitch and pan.
void start_effects() {
  const std::string dir = nova_bench::data_dir() + "/SOUND/";
  for (int c = 0; c < nova::SOUND_CHANNEL_COUNT; ++c) {
    const std::string file = dir + kEffects[c % 9] + ".wav";
    if (!nova::load_sound(c, file.c_str())) std::fprintf(stderr, "bench: cannot load %s\n", file.c_str());
    nova::tune_sound(c, 20000 + 1500 * c, 0, -2500 + 330 * c);
    nova::play_sound(c, nova::PLAY_LOOP);
  }
}

void BM_AudioCallback(benchmark::State& state) {
  const bool effects = state.range(0) != 0;
  const int piece = static_cast<int>(state.range(1));
  nova::sound_enabled = nova::init_sound_mixer();
  if (effects) start_effects();
  if (piece >= 0) nova::play_music((nova_bench::data_dir() + "/SOUND/" + kPieces[piece]).c_str());
  std::vector<std::int16_t> out(2 * kFrames);
  for (int warm = 0; warm < 200; ++warm) nova::mix_output(out.data(), kFrames);  // past the first notes
  for (auto _ : state) {
    nova::mix_output(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  // Audio seconds rendered per second of work: its inverse is the share of one core.
  state.counters["realtime_x"] =
      benchmark::Counter(static_cast<double>(kFrames) / nova::MIX_RATE, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(std::string(effects ? "16 channels" : "no effects") + ", " +
                 (piece >= 0 ? kPieces[piece] : "no music"));
  nova::stop_music();
  nova::release_sounds();
  nova::sound_enabled = 0;
}

BENCHMARK(BM_AudioCallback)
    ->Args({1, -1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
