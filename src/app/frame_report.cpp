// The NOVA_FPS report: start-up time, frame rate, and the frames' lateness and spacing.
#include "app/frame_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace nova {

// Gathers timing figures in one shared record and prints them on standard error when NOVA_FPS is
// set. frame_report_open must come first, as it clears the record and stores the tick rate used by
// every conversion. After that each frame reports its wait and its showing, and frame_report_close
// turns the sums and the lateness list into one summary.
FrameReport FrameReports;

namespace {

double micros(const FrameReport& r, std::int64_t ticks) { return static_cast<double>(ticks) * 1e6 / r.frequency; }

}  // namespace

void frame_report_open(std::int64_t counter, std::int64_t frequency) {
  FrameReport& r = FrameReports;
  r = FrameReport{};
  r.on = std::getenv("NOVA_FPS") != nullptr;
  // A rate of 0 or less becomes 1, which keeps the later divisions valid.
  r.frequency = frequency > 0 ? frequency : 1;
  r.second_start = counter;
}

void frame_report_waited(std::int64_t deadline, std::int64_t woke) {
  FrameReport& r = FrameReports;
  if (!r.on) return;
  const double late = micros(r, woke - deadline);
  if (late > 100) ++r.late_100us;
  if (late > 1000) ++r.late_1ms;
  if (r.lateness.size() < 10000000) r.lateness.push_back(static_cast<float>(late));
  // The first wait has no predecessor, so n frames yield n - 1 intervals, the divisor used at the
  // close.
  if (r.frames > 0) {
    const double interval = micros(r, woke - r.last_wake);
    r.interval_sum += interval;
    r.interval_square_sum += interval * interval;
    if (interval > r.interval_max) r.interval_max = interval;
  }
  r.last_wake = woke;
  ++r.frames;
}

void frame_report_shown(std::int64_t counter) {
  FrameReport& r = FrameReports;
  if (!r.on) return;
  if (!r.shown) {
    // Wall-clock time, so that whoever started the program can tell how long it took.
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "first frame shown at %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
    r.shown = true;
  }
  ++r.second_frames;
  // Divides by the time really elapsed: 61 frames in 1017 ticks at 1000 ticks a second print 60.0.
  if (counter - r.second_start >= r.frequency) {
    std::fprintf(stderr, "fps %.1f\n", r.second_frames * static_cast<double>(r.frequency) / (counter - r.second_start));
    r.second_start = counter;
    r.second_frames = 0;
  }
}

void frame_report_close() {
  FrameReport& r = FrameReports;
  if (!r.on || r.frames < 2) return;
  const double n = static_cast<double>(r.frames - 1);
  const double mean = r.interval_sum / n;
  // Rounding can push the variance of nearly equal intervals just below zero, which sqrt would
  // turn into NaN.
  const double spread = std::sqrt(std::fmax(0.0, r.interval_square_sum / n - mean * mean));
  std::sort(r.lateness.begin(), r.lateness.end());
  // Needs the sorted list and rounds the index down: with 200 samples, 0.5 gives index 99 and 0.99
  // gives 197.
  auto at = [&](double q) {
    return r.lateness[static_cast<std::size_t>(q * static_cast<double>(r.lateness.size() - 1))];
  };
  std::fprintf(stderr,
               "pacing: %ld frames, interval mean %.1f us, sd %.1f us, max %.1f us; started after the deadline "
               "by a median %.1f us, 99th percentile %.1f us, at most %.1f us; by more than 100 us: %ld, "
               "more than 1 ms: %ld\n",
               r.frames, mean, spread, r.interval_max, at(0.5), at(0.99), r.lateness.back(), r.late_100us, r.late_1ms);
}

}  // namespace nova
