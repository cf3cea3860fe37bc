// Frame counters and the mode transitions of the title and play frames.
#include <gtest/gtest.h>

#include "app/app.h"
#include "app/frame_order.h"
#include "core/modes.h"
#include "frontend/title.h"
#include "game/player/loss.h"
#include "game/player/player.h"
#include "platform/platform.h"
#include "render/display.h"
#include "support/title_screen.h"
#include "support/world.h"

namespace nova {
namespace {

// Runs the frame counters, the title and play frames and the window procedure by direct calls,
// then reads the global state they leave behind. The counter tests start from a fresh
// FrameCounterSet; the mode tests share a fixture that resets the world, installs a headless
// backend and opens the title. Going from title to play takes two calls: run_title_frame sets
// GameMode and play_setup_pending, and the following run_play_frame does the setup. Tests that
// need a running play therefore make both calls before they change any state.
TEST(FrameCounters, CyclesWrapAtTheirLastValue) {
  FrameCounters = FrameCounterSet{};
  struct Seen {
    int max = 0;
    bool wrapped = false;
  } c2, c101, spin;
  for (int frame = 1; frame <= 1000; ++frame) {
    // The copy is needed because a wrap is only visible as a value lower than the one before; the
    // maximum alone would also fit a counter that stops at its top.
    const FrameCounterSet before = FrameCounters;
    advance_frame_counters();
    if (FrameCounters.cycle2 < before.cycle2) c2.wrapped = true;
    if (FrameCounters.cycle101 < before.cycle101) c101.wrapped = true;
    c2.max = std::max(c2.max, FrameCounters.cycle2);
    c101.max = std::max(c101.max, FrameCounters.cycle101);
    spin.max = std::max(spin.max, FrameCounters.spin_angle);
  }
  EXPECT_EQ(c2.max, 1);
  EXPECT_EQ(c101.max, 100);
  EXPECT_EQ(spin.max, 358);
  EXPECT_TRUE(c2.wrapped && c101.wrapped);
}

TEST(FrameCounters, PulseBouncesBetween0And254) {
  FrameCounters = FrameCounterSet{};
  std::vector<int> seen;
  for (int i = 0; i < 260; ++i) {
    advance_frame_counters();
    seen.push_back(FrameCounters.pulse);
  }
  // seen[i] holds the value after i + 1 advances. In steps of 2, 127 advances reach 254 at index
  // 126, and 127 more come down to 0 at index 253. Each turning point appears for one frame only.
  EXPECT_EQ(seen[0], 2);
  EXPECT_EQ(seen[126], 254);
  EXPECT_EQ(seen[127], 252);
  EXPECT_EQ(seen[252], 2);
  EXPECT_EQ(seen[253], 0);
  EXPECT_EQ(seen[254], 2);
}

// A world with the headless layer and the title set, as after start-up.
class Modes : public ::testing::Test {
 protected:
  void SetUp() override {
    test::reset_world(1);
    platform::set_backend(platform::make_headless_backend({}));
    test::open_title_screen();
  }
  void TearDown() override {
    // The display objects are released while the backend is still installed.
    release_display_objects();
    platform::set_backend(nullptr);
  }
};

TEST_F(Modes, TitleNeverStartsTheDemoWithoutAReplay) {
  // 7000 frames run past the count of 6500 at which a demo starts when a replay is available.
  for (int i = 0; i < 7000; ++i) run_title_frame();
  EXPECT_EQ(GameMode, MODE_TITLE);
  EXPECT_EQ(attract_demo, 0);
}

TEST_F(Modes, DemoStartsAt6500TitleFramesAndThatFrameDrawsNothing) {
  replay_available = 1;
  // Two frames short of the start: the first call reaches 6499 and stays in the title, the second
  // reaches 6500 and switches.
  title_counter = 6498;
  run_title_frame();
  EXPECT_EQ(GameMode, MODE_TITLE);
  run_title_frame();  // title_counter reaches 6500
  EXPECT_EQ(GameMode, MODE_PLAY);
  EXPECT_EQ(attract_demo, 1);
  EXPECT_EQ(play_setup_pending, 1);
  EXPECT_EQ(title_counter, 0);
  EXPECT_FALSE(Display.back_buffer.has_value());  // released: nothing drawn in this frame
}

TEST_F(Modes, PlayStartsInTheNextFrameWithTheClockAtOne) {
  title_autostart = 1;
  run_title_frame();
  ASSERT_EQ(GameMode, MODE_PLAY);
  ASSERT_EQ(play_setup_pending, 1);
  run_play_frame();
  EXPECT_EQ(play_setup_pending, 0);
  EXPECT_EQ(StageClock, 1);
  ASSERT_TRUE(Display.back_buffer.has_value());
  EXPECT_EQ(Display.back_buffer->width, 320);  // the play set in full screen
  EXPECT_TRUE(Display.pictures[14].has_value());
}

TEST_F(Modes, ClockStopsWhileTheShipIsLostAndFrozenWorldStillPresents) {
  title_autostart = 1;
  run_title_frame();
  run_play_frame();
  Player.life = 0;
  // Taken after the setup frame, so the checks below compare against a clock that has already
  // started.
  const double clock = StageClock;
  run_play_frame();
  EXPECT_EQ(StageClock, clock);
  // With life restored, only the nonzero LossTimer can hold the clock. Once that is cleared too,
  // the clock moves on by exactly one, with no catching up for the held frames.
  Player.life = 10;
  LossTimer = 300;
  run_play_frame();
  EXPECT_EQ(StageClock, clock);
  LossTimer = 0;
  run_play_frame();
  EXPECT_EQ(StageClock, clock + 1);
}

TEST_F(Modes, DemoEndsWhenInterruptedAndReturnsToTheTitleSet) {
  title_autostart = 1;
  run_title_frame();
  run_play_frame();
  // The demo flag is set by hand on a play begun through title_autostart, so the test needs no
  // replay.
  attract_demo = 1;
  demo_interrupted = 1;
  run_play_frame();
  EXPECT_EQ(GameMode, MODE_TITLE);
  EXPECT_EQ(attract_demo, 0);
  EXPECT_EQ(demo_interrupted, 0);
  EXPECT_EQ(StageClock, 0);
  ASSERT_TRUE(Display.back_buffer.has_value());
  // The back buffer width tells the two sets apart: 640 for the title, 320 for full-screen play.
  // Picture 14 belongs to the play set and must be gone again.
  EXPECT_EQ(Display.back_buffer->width, 640);
  EXPECT_FALSE(Display.pictures[14].has_value());
  EXPECT_EQ(Display.pictures[3]->height, 640);
}

TEST_F(Modes, WindowKeys) {
  using platform::Event;
  using platform::Key;
  colour_option = 1;
  window_proc(Event{Event::KeyDown, Key::F2});
  EXPECT_EQ(colour_option, 0);
  window_proc(Event{Event::KeyDown, Key::F2});
  EXPECT_EQ(colour_option, 1);

  GameMode = MODE_TITLE;
  window_proc(Event{Event::KeyDown, Key::F5});
  EXPECT_EQ(title_counter, 6300);  // the loaded replay starts 200 frames later
  GameMode = MODE_PLAY;
  // Any value other than 6300 would do; it shows that the key left the counter alone.
  title_counter = 5;
  window_proc(Event{Event::KeyDown, Key::F6});
  EXPECT_EQ(title_counter, 5);  // nothing in play
  // Back in the title before F1, since the display switch below expects the title's 640-wide back
  // buffer.
  GameMode = MODE_TITLE;

  DisplayMode = DISPLAY_FULLSCREEN;
  window_proc(Event{Event::KeyDown, Key::F1});
  EXPECT_EQ(DisplayMode, DISPLAY_WINDOWED);
  EXPECT_EQ(Display.back_buffer->width, 640);
  window_proc(Event{Event::KeyDown, Key::F1});
  EXPECT_EQ(DisplayMode, DISPLAY_FULLSCREEN);
  EXPECT_EQ(clear_pending, 1);

  running = 1;
  window_proc(Event{Event::Quit});
  EXPECT_EQ(running, 0);
}

}  // namespace
}  // namespace nova
