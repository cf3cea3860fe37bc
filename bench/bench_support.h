// What the benchmarks share: the generated data folder; for the renderer benchmarks, medians of
// repeated runs, interleaved so that a noisy spell on a shared machine hits both renderers alike,
// and nova's speed-up over SDL per part, printed from the medians of the same run.
#pragma once
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "render/blit.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova_bench {

// nova's display with a width x height back buffer and an open drawing device, and the calls every
// frame makes: the scene bracket and the clear to black.
struct NovaTarget {
  NovaTarget(int width, int height) {
    nova::Display = nova::DisplayObjects{};
    nova::Display.direct_draw = nova::Display.device3d = true;
    nova::Display.viewport_width = width;
    nova::Display.back_buffer.emplace(width, height);
    nova::Display.primary.emplace(640, 480);
    nova::reset_device_states();
  }
  void begin() { nova::begin_scene(); }
  void end() { nova::end_scene(); }
  const void* pixels() { return nova::back_buffer()->pixels.data(); }
  void clear() { nova::blt_fill(nova::back_buffer(), nullptr, 0); }
  // A whole frame's clear as the game makes it after a present: written by the first copy that
  // covers the rows (copy_over_clear), or by the next other drawing.
  void clear_for_frame() { nova::clear_back_buffer(); }
  static void copy_over_clear(const nova::Surface* src, const nova::Rect& r) {
    nova::blt_fast_to_back_buffer(0, 0, src, r, true);
  }
};

// The full-screen additive quad of both frames (0x40 in every byte of its colour), through nova.
inline void draw_flat_additive_quad(float width, float height) {
  nova::set_render_preset(nova::PRESET_ADD_FLAT);
  const float x[4] = {0, width, width, 0}, y[4] = {0, 0, height, height};
  for (int k = 0; k < 4; ++k) nova::QuadBatch[k] = nova::QuadVertex{x[k], y[k], 0, 1, 0x40404040, 0, 0, 0};
  nova::draw_quad();
}

// The generated data folder beside the build's bench folder, or NOVA_DATA.
inline std::string data_dir() {
  if (const char* env = std::getenv("NOVA_DATA")) return env;
  char exe[4096] = {};
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "dist/data";
  return (std::filesystem::path(std::string(exe, static_cast<std::size_t>(n))).parent_path().parent_path() / "dist" /
          "data")
      .string();
}

inline double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// The console table, then one line per part X measured as both ours_X and sdl_X.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_None) {}  // plain text, to paste into the README
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        medians_[r.run_name.function_name] = r.GetAdjustedRealTime();
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n| part | nova (us) | SDL2 software (us) | ratio |\n|---|---:|---:|---:|\n");
    for (const auto& [name, ours] : medians_) {
      if (name.rfind("ours_", 0) != 0) continue;
      const auto sdl = medians_.find("sdl_" + name.substr(5));
      if (sdl == medians_.end() || ours <= 0) continue;
      std::printf("| %s | %.1f | %.1f | %.1fx |\n", name.substr(5).c_str(), ours, sdl->second, sdl->second / ours);
    }
    // Where a benchmark measures the memory-traffic limit of the frame, the frame against it.
    const auto limit = medians_.find("memory_limit"), frame = medians_.find("ours_frame");
    if (limit != medians_.end() && frame != medians_.end() && limit->second > 0)
      std::printf("\nframe against the memory-traffic limit: %.1f us vs %.1f us, %.1fx\n", frame->second, limit->second,
                  frame->second / limit->second);
  }

 private:
  std::map<std::string, double> medians_;
};

// One part of a frame, timed on top of a cleared target: the clear is part of the timing in both
// renderers (it is part of every real frame too). R draws with begin(), clear(), the part, end(),
// and shows its target's pixels().
template <class R, class F>
void time_part(benchmark::State& state, R& r, F part) {
  for (auto _ : state) {
    r.begin();
    r.clear();
    part(r);
    r.end();
    benchmark::DoNotOptimize(r.pixels());
  }
}

template <class R>
void time_frame(benchmark::State& state, R& r) {
  for (auto _ : state) {
    r.frame();
    benchmark::ClobberMemory();
  }
}

// NOVA_BENCH_FRAMES=N draws N frames of nova (with NOVA_BENCH_SDL=1, of SDL) untimed, for
// instruction counts under callgrind: (count of N2 frames - count of N1 frames) / (N2 - N1).
template <class Ours, class Sdl>
bool untimed_frames(Ours& ours, Sdl& sdl) {
  const char* frames = std::getenv("NOVA_BENCH_FRAMES");
  if (!frames) return false;
  const bool sdl_only = std::getenv("NOVA_BENCH_SDL") != nullptr;
  for (long i = std::atol(frames); i > 0; --i) sdl_only ? sdl.frame() : ours.frame();
  return true;
}

// Runs the benchmarks with repetitions interleaved at random unless the command line says
// otherwise, and prints the ratios at the end.
inline int run_with_ratios(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  bool asked = false;
  for (int i = 1; i < argc; ++i) asked = asked || std::string(argv[i]).rfind("--benchmark_enable_random", 0) == 0;
  if (!asked) args.insert(args.begin() + 1, interleave);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace nova_bench

// Medians of 9 runs (and the fastest run, which is the least disturbed by other work).
#define NOVA_REGISTER(fn)             \
  BENCHMARK(fn)                       \
      ->Unit(benchmark::kMicrosecond) \
      ->MinTime(0.1)                  \
      ->Repetitions(9)                \
      ->ReportAggregatesOnly(true)    \
      ->ComputeStatistics("min", nova_bench::fastest)
// A part drawn by both renderers, ours_PART and sdl_PART.
#define NOVA_REGISTER_BOTH(part) \
  NOVA_REGISTER(ours_##part);    \
  NOVA_REGISTER(sdl_##part)
