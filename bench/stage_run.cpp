// A whole stage headless with drawing (a practice game in which nothing harms the ship, so it
// flies on to the boss), timed in windows of 2000 frames, and what the per-frame state hash of
// --hash-every costs along the way. With --boss, the boss fight instead: a boss practice, fire
// held from frame 2 on, timed in windows of 500 frames (the slowest part of the game to draw).
//
//   bench_stage_run [--boss 1] [--seed N] [--frames N] [--window N] [--runs N] [--inputs FILE]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/world_dump.h"
#include "bench_support.h"

namespace {

using Clock = std::chrono::steady_clock;
long window_frames = 2000;
constexpr int kHashCalls = 200;  // per probe, every 5000 frames

// Frames count from 1, so entry i is the end of frame i + 1.
std::vector<Clock::time_point> frame_ends;
std::vector<double> hash_costs;  // microseconds per call, one per probe

void record(long frame) {
  frame_ends.push_back(Clock::now());
  if (frame % 5000 != 0) return;
  const Clock::time_point start = Clock::now();
  std::uint64_t sum = 0;
  for (int i = 0; i < kHashCalls; ++i) sum += nova::state_hash();
  hash_costs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kHashCalls);
  // Gives the sum a visible use, so the hash calls cannot be dropped as dead work.
  if (sum == 1) std::printf(" ");
  frame_ends.back() = Clock::now();  // the probe is not part of the frame's time
}

// Sorts its own copy. An even count yields the upper of the two middle values, so {10, 20, 30, 40}
// gives 30; an empty list gives 0.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

bool read_script(const std::string& path, nova::Options& o) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::string message;
  if (in && nova::parse_input_script(text.str(), o.script, message)) return true;
  // Reading through rdbuf leaves the stream's state as opening it did, so it tells an unopened
  // file from a script that failed to parse.
  std::fprintf(stderr, "bench_stage_run: %s: %s\n", path.c_str(), in ? message.c_str() : "cannot read");
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  nova::Options o;
  o.headless = o.play = o.practice_immune = o.seed_set = true;
  o.seed = 7;
  o.frames = 45000;
  int runs = 3;
  bool boss = false;
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::string(argv[i]) == "--boss") boss = std::atoi(argv[i + 1]) != 0;
  if (boss) {
    o.practice_boss = true;
    o.frames = 12000;
    window_frames = 500;
    std::string message;
    if (!nova::parse_input_script("2 c\n", o.script, message)) return 2;  // fire held
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i], value = argv[i + 1];
    if (arg == "--seed") o.seed = std::atoi(value.c_str());
    if (arg == "--frames") o.frames = std::atol(value.c_str());
    if (arg == "--window") window_frames = std::max(1L, std::atol(value.c_str()));
    if (arg == "--runs") runs = std::max(1, std::atoi(value.c_str()));
    if (arg == "--inputs" && !read_script(value, o)) return 2;
  }
  if (::chdir(nova_bench::data_dir().c_str()) != 0) {
    std::fprintf(stderr, "bench_stage_run: no data folder (set NOVA_DATA)\n");
    return 1;
  }
  nova::set_frame_observer(record);
  const long windows = o.frames / window_frames;
  std::vector<std::vector<double>> rates(static_cast<std::size_t>(windows));
  std::vector<double> totals;
  for (int run = 0; run < runs; ++run) {
    frame_ends.clear();
    frame_ends.reserve(static_cast<std::size_t>(o.frames));
    const Clock::time_point start = Clock::now();
    if (nova::win_main(o) != 0) return 1;
    if (static_cast<long>(frame_ends.size()) < o.frames) return 1;
    totals.push_back(o.frames / std::chrono::duration<double>(frame_ends.back() - start).count());
    for (long w = 0; w < windows; ++w) {
      const Clock::time_point from = w == 0 ? start : frame_ends[static_cast<std::size_t>(w * window_frames - 1)];
      const Clock::time_point to = frame_ends[static_cast<std::size_t>((w + 1) * window_frames - 1)];
      rates[static_cast<std::size_t>(w)].push_back(window_frames / std::chrono::duration<double>(to - from).count());
    }
  }
  std::printf("| frames | frames/s (median of %d runs) |\n|---|---:|\n", runs);
  long worst = 0;
  for (long w = 0; w < windows; ++w) {
    const double rate = median(rates[static_cast<std::size_t>(w)]);
    if (rate < median(rates[static_cast<std::size_t>(worst)])) worst = w;
    std::printf("| %ld-%ld | %.0f |\n", w * window_frames, (w + 1) * window_frames, rate);
  }
  std::printf("\nwhole run: %.0f frames/s; worst window: frames %ld-%ld, %.0f frames/s\n", median(totals),
              worst * window_frames, (worst + 1) * window_frames, median(rates[static_cast<std::size_t>(worst)]));
  std::printf("state hash (--hash-every): %.2f us per frame (median of %zu probes)\n", median(hash_costs),
              hash_costs.size());
  return 0;
}
