// Frame pacing against the monotonic clock, and the F11/F12 speed limiter.
#pragma once
#include <cstdint>

namespace nova {

constexpr int FRAME_RATE_MIN = 160;
constexpr int FRAME_RATE_MAX = 260;

// Reset at program start; frame_rate is not saved between runs.
struct PacingState {
  std::int64_t frequency = 1;
  std::int64_t next_deadline = 0;
  std::int64_t last_resync = 0;
  std::int64_t last_counter = 0;
  std::int64_t wake_lateness = 0;  // how late a sleep has lately ended, in counter ticks
};

extern int frame_rate;
extern std::int64_t frame_period;
extern int limiter_display;
extern PacingState Pacing;

// The clock wait_for_frame reads; the platform's in the game, a fake one in tests.
class FrameClock {
 public:
  virtual ~FrameClock() = default;
  virtual std::int64_t counter() = 0;
  // May sleep up to the given number of ticks (a hint; returning early is fine).
  virtual void sleep(std::int64_t ticks) = 0;
};

void init_pacing(std::int64_t frequency);
void recompute_frame_period();
void wait_for_frame(FrameClock& clock);
void limiter_slower();  // F11
void limiter_faster();  // F12

}  // namespace nova
