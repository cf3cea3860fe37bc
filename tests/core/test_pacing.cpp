// Frame deadlines, the resync and the limiter, against a fake clock.
#include <gtest/gtest.h>

#include <vector>

#include "core/modes.h"
#include "core/pacing.h"

namespace nova {
namespace {

// A clock that advances only when the pacing code sleeps or spins (each read costs one tick).
class FakeClock final : public FrameClock {
 public:
  std::int64_t now = 0;
  std::int64_t reads = 0;
  std::int64_t counter() override {
    ++reads;
    return now++;
  }
  void sleep(std::int64_t ticks) override { now += ticks; }
};

constexpr std::int64_t kFrequency = 160000;  // 1000 ticks per frame at 160 per second

class FramePacing : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_rate = FRAME_RATE_MIN;
    init_pacing(kFrequency);
    clock.now = 5;  // any start: the first call resyncs, since last_resync starts at 0
  }
  // Returns the time at which wait_for_frame let the frame run.
  std::int64_t frame() {
    wait_for_frame(clock);
    return clock.now;
  }
  FakeClock clock;
};

TEST_F(FramePacing, FramesAreSpacedByThePeriod) {
  const std::int64_t first = frame();
  EXPECT_GE(first, nova::Pacing.last_resync + frame_period);
  for (int i = 1; i <= 50; ++i) {
    const std::int64_t t = frame();
    EXPECT_GE(t, nova::Pacing.next_deadline);
    EXPECT_LT(t, nova::Pacing.next_deadline + 3);  // released at the deadline, not later
  }
  EXPECT_EQ(frame_period, 1000);
}

// Of each frame's wait only the last 100 microseconds at most are spent reading the clock.
TEST_F(FramePacing, SleepsMostOfTheWaitAndSpinsOnlyItsEnd) {
  frame();
  for (int i = 0; i < 20; ++i) {
    const std::int64_t reads = clock.reads;
    const std::int64_t t = frame();
    EXPECT_GE(t, nova::Pacing.next_deadline);
    EXPECT_LE(clock.reads - reads, kFrequency / 10000 + 2);  // one read per tick while spinning
  }
}

// Sleeps that end late (as a busy system wakes threads) are soon asked for that much less, so
// the frames start at their deadlines again.
TEST_F(FramePacing, LearnsHowLateSleepsEnd) {
  struct LateClock final : FrameClock {
    std::int64_t now = 5;
    std::int64_t counter() override { return now++; }
    void sleep(std::int64_t ticks) override { now += ticks + 12; }  // 75 us late
  } late;
  std::vector<std::int64_t> lateness;
  for (int i = 0; i < 12; ++i) {
    wait_for_frame(late);
    lateness.push_back(late.now - nova::Pacing.next_deadline);
  }
  EXPECT_GT(lateness.front(), 2);  // the first sleep ends after the deadline
  for (std::size_t i = 6; i < lateness.size(); ++i) EXPECT_LT(lateness[i], 3) << i;
}

TEST_F(FramePacing, OverrunFramesRunBackToBackUntilCaughtUp) {
  frame();
  const std::int64_t deadline = nova::Pacing.next_deadline;
  clock.now += 3 * frame_period;  // this frame took three periods
  const std::int64_t before = clock.now;
  frame();
  frame();
  EXPECT_LT(clock.now - before, 10);  // two frames without waiting
  EXPECT_EQ(nova::Pacing.next_deadline, deadline + 2 * frame_period);
  const std::int64_t t = frame();  // the third one is due again in the future
  EXPECT_EQ(nova::Pacing.next_deadline, deadline + 3 * frame_period);
  EXPECT_GE(t, nova::Pacing.next_deadline);
}

TEST_F(FramePacing, StallOfMoreThanASecondResyncsInsteadOfBursting) {
  frame();
  clock.now += 2 * kFrequency;  // stalled for two seconds
  const std::int64_t stall_end = clock.now;
  frame();
  // One full period from the moment of the resync, not a burst of catch-up frames.
  EXPECT_GE(nova::Pacing.last_resync, stall_end);
  EXPECT_EQ(nova::Pacing.next_deadline, nova::Pacing.last_resync + frame_period);
  EXPECT_GE(clock.now, nova::Pacing.next_deadline);
}

TEST_F(FramePacing, ResyncHappensOncePerSecondInNormalRunning) {
  frame();
  const std::int64_t first_resync = nova::Pacing.last_resync;
  int resyncs = 0;
  std::int64_t last = first_resync;
  for (int i = 0; i < 400; ++i) {  // 2.5 seconds of frames
    frame();
    if (nova::Pacing.last_resync != last) {
      ++resyncs;
      EXPECT_GT(nova::Pacing.last_resync - last, kFrequency);
      last = nova::Pacing.last_resync;
    }
  }
  EXPECT_EQ(resyncs, 2);
}

TEST(Limiter, RangeAndText) {
  frame_rate = FRAME_RATE_MIN;
  init_pacing(kFrequency);
  title_counter = 77;
  limiter_slower();
  EXPECT_EQ(frame_rate, 160);  // F11 at start keeps 160 (the text shows 100)
  EXPECT_EQ(limiter_display, 1);
  EXPECT_EQ(title_counter, 0);
  for (int i = 0; i < 100; ++i) limiter_faster();
  EXPECT_EQ(frame_rate, 260);
  limiter_faster();
  EXPECT_EQ(frame_rate, 260);
  EXPECT_EQ(frame_period, kFrequency / 260);  // truncating division
  frame_rate = FRAME_RATE_MIN;
}

}  // namespace
}  // namespace nova
