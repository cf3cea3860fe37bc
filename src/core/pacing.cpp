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

// How late sleeps end, smoothed: a quarter of the way towards a later wake, a sixteenth towards
// an earlier one, and never more than 50 microseconds (a rare long delay is not worth spinning
// for in every frame).
static void note_wake_lateness(std::int64_t late) {
  const std::int64_t cap = Pacing.frequency / 20000;
  late = late < 0 ? 0 : late > cap ? cap : late;
  std::int64_t& w = Pacing.wake_lateness;
  w += late > w ? (late - w + 3) / 4 : (late - w) / 16;
}

void wait_for_frame(FrameClock& clock) {
  std::int64_t now = clock.counter();
  if (now - Pacing.last_resync > Pacing.frequency) {
    // Drop whatever backlog there is: catching up never reaches back more than a second.
    Pacing.last_resync = clock.counter();
    Pacing.next_deadline = Pacing.last_resync;
  }
  Pacing.next_deadline += frame_period;
  // Sleep through most of the interval and spin only its last 50 microseconds, so the CPU idles
  // while the deadline stays exact. A sleep ends late by what the system takes to wake the
  // thread; that lateness, as seen lately, is slept less too.
  const std::int64_t spin_margin = Pacing.frequency / 20000;
  for (;;) {
    now = clock.counter();
    Pacing.last_counter = now;
    if (now >= Pacing.next_deadline) break;
    const std::int64_t remaining = Pacing.next_deadline - now;
    const std::int64_t ask = remaining - spin_margin - Pacing.wake_lateness;
    if (ask <= spin_margin) continue;
    clock.sleep(ask);
    note_wake_lateness(clock.counter() - now - ask);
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
