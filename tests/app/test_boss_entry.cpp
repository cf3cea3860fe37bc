// The play frame's switch to the boss phase: once, at the end of the frame with StageClock 41151,
// also when the ship is lost in that frame; and the countdown's end leading to the frozen world.
#include <gtest/gtest.h>

#include "app/frame_order.h"
#include "core/modes.h"
#include "game/boss/boss.h"
#include "game/player/loss.h"
#include "game/player/player.h"
#include "platform/platform.h"
#include "render/display.h"
#include "support/title_screen.h"
#include "support/world.h"

namespace nova {
namespace {

class BossEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    test::reset_world(1);
    platform::set_backend(platform::make_headless_backend({}));
    test::open_title_screen();
    title_autostart = 1;
    run_title_frame();
    run_play_frame();  // the first play frame
  }
  void TearDown() override {
    release_display_objects();
    platform::set_backend(nullptr);
  }

  // Play frames up to the one in which the clock reaches 41151.
  static void play_to_the_switch() {
    StageClock = 41149;
    run_play_frame();
    ASSERT_EQ(boss_phase, 0);
    run_play_frame();
    ASSERT_EQ(StageClock, 41151);
  }
};

TEST_F(BossEntry, EntersAtTheEndOfTheFrameWithClock41151AndFlashesWhite) {
  play_to_the_switch();
  EXPECT_EQ(boss_phase, 1);
  EXPECT_EQ(BossTimer, 18000);
  EXPECT_EQ(BossPhaseCounter, 0);
  EXPECT_EQ(Boss.hit_points, 4900);
  ASSERT_NE(primary_surface(), nullptr);
  EXPECT_EQ(primary_surface()->at(160 + 5, 5), 0xFFFF);  // the white playfield was presented
  run_play_frame();
  EXPECT_EQ(StageClock, 41152);
  EXPECT_EQ(BossPhaseCounter, 1);
  EXPECT_EQ(BossTimer, 17999);
}

// A ship lost in the switch frame holds the clock at 41151. The entry must not run again in the
// frames after, or it would put the loss timer back to 0 every frame and the game would never end.
TEST_F(BossEntry, ALostShipHoldingTheClockDoesNotEnterAgain) {
  play_to_the_switch();
  Player.life = 0;
  for (int n = 1; n <= LOSS_FREEZE_FRAME; ++n) run_play_frame();
  EXPECT_EQ(StageClock, 41151);
  EXPECT_EQ(BossPhaseCounter, LOSS_FREEZE_FRAME);
  EXPECT_EQ(BossTimer, 18000 - LOSS_FREEZE_FRAME);
  EXPECT_EQ(LossTimer, LOSS_FREEZE_FRAME);
  EXPECT_EQ(world_frozen, 1);
}

// No damage at all: the cycle that finds the countdown over at its frame 9000 does not restart,
// the boss rises away and at 9300 the rescue has failed; the loss sequence then freezes the world.
// (Undisturbed, cycles end at boss frames 9000, 13615 and 18230, and the last one finds the
// countdown over; the test joins the phase near that end.)
TEST_F(BossEntry, TheCountdownRunsOutAndTheGameEnds) {
  play_to_the_switch();
  BossPhaseCounter = 8989;
  BossTimer = 10;
  for (int n = 0; n < 11; ++n) run_play_frame();
  EXPECT_EQ(BossPhaseCounter, 9000);  // not restarted
  EXPECT_EQ(BossTimer, -1);
  for (int n = 1; n < 300; ++n) run_play_frame();
  EXPECT_EQ(RescueState, 1);
  run_play_frame();
  EXPECT_EQ(BossPhaseCounter, 9300);
  EXPECT_EQ(RescueState, 0);
  EXPECT_EQ(LossTimer, 1);
  for (int n = 1; n < LOSS_FREEZE_FRAME; ++n) run_play_frame();
  EXPECT_EQ(LossTimer, LOSS_FREEZE_FRAME);
  EXPECT_EQ(world_frozen, 1);
  EXPECT_GT(Player.life, 0);
}

}  // namespace
}  // namespace nova
