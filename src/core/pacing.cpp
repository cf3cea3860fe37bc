// Frame deadlines with the once-a-second resync, and the speed limiter.
#include "core/pacing.h"

#include "core/modes.h"

namespace nova {

int frame_rate = FRAME_RATE_MIN;
std::int64_t frame_period = 0;
int limiter_display = 0;
PacingState Pacing;

void init_pacing(std::int64_t frequency) {
  Pacing = PacingState{};
  Pacing.frequency = frequency > 0 ? frequency : 1;
  recompute_frame_period();
}

void recompute_frame_period() { frame_period = Pacing.frequency / frame_rate; }

void wait_for_frame(FrameClock& clock) {
  std::int64_t now = clock.counter();
  if (now - Pacing.last_resync > Pacing.frequency) {
    // Drop whatever backlog there is: catching up never reaches back more than a second.
    Pacing.last_resync = clock.counter();
    Pacing.next_deadline = Pacing.last_resync;
  }
  Pacing.next_deadline += frame_period;
  // Sleep through most of the interval and spin only the last 50 microseconds or so (about what
  // a sleep may end late), so the CPU idles while the deadline stays exact.
  const std::int64_t spin_margin = Pacing.frequency / 20000;
  for (;;) {
    now = clock.counter();
    Pacing.last_counter = now;
    if (now >= Pacing.next_deadline) break;
    const std::int64_t remaining = Pacing.next_deadline - now;
    if (remaining > 2 * spin_margin) clock.sleep(remaining - spin_margin);
  }
}

void limiter_slower() {
  title_counter = 0;
  limiter_display = 1;
  if (frame_rate > FRAME_RATE_MIN) frame_rate -= 1;
  recompute_frame_period();
}

void limiter_faster() {
  title_counter = 0;
  limiter_display = 1;
  if (frame_rate < FRAME_RATE_MAX) frame_rate += 1;
  recompute_frame_period();
}

}  // namespace nova
