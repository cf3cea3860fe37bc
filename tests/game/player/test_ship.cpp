// The ship: the scripted fly-in and exit, movement and its bounds, and the random draws of its
// drawing.
#include <gtest/gtest.h>

#include "game/player/player_ops.h"
#include "player_world.h"

namespace nova {
namespace {

// The code under test works on globals, so every test starts from a reset world, sets a few of
// them, runs frames by hand and reads the globals back.
class Ship : public ::testing::Test {
 protected:
  void SetUp() override { test::reset_player_world(); }
};

// Steps the clock one frame at a time up to and including `last`, because the script acts on exact
// clock values and a jump could skip one. Successive calls continue each other: after
// run_script_until(199) the next call begins at 200.
void run_script_until(double last) {
  for (double t = StageClock + 1; t <= last; t += 1) {
    StageClock = t;
    script_player_motion();
  }
}

TEST_F(Ship, FlyInClimbsHangsSinksAndShrinksThenHandsOverAt625) {
  run_script_until(199);
  // 199 frames at 2.4 take the ship from 650 up to 172.4; y grows downward.
  EXPECT_NEAR(Player.y, 650 - 199 * 2.4, 0.01);
  const float top = Player.y;
  run_script_until(225);
  EXPECT_EQ(Player.y, top);  // hangs still from 200 to 225
  run_script_until(624);
  // Clocks 226 to 624 are 399 sinking frames of 0.5, so the ship ends 199.5 lower, near 371.9.
  EXPECT_NEAR(Player.y, top + 399 * 0.5, 0.01);
  EXPECT_EQ(Player.zoom, 0.0f);
  EXPECT_EQ(Player.controls_enabled, 0);
  run_script_until(625);
  EXPECT_EQ(Player.controls_enabled, 1);
  const float settled = Player.y;
  run_script_until(700);
  EXPECT_EQ(Player.y, settled);
}

TEST_F(Ship, ControlsChangeOnlyOnTheExactFrames) {
  struct Case {
    double clock;
    int before, after;
  } cases[] = {
      {624, 0, 0}, {625, 0, 1}, {626, 0, 0}, {36249, 1, 1}, {36250, 1, 0}, {36251, 1, 1}, {41152, 0, 0},
  };
  for (const Case& c : cases) {
    Player.controls_enabled = c.before;
    StageClock = c.clock;
    script_player_motion();
    EXPECT_EQ(Player.controls_enabled, c.after) << "clock " << c.clock;
  }
}

TEST_F(Ship, ExitSinksWithTheScrollAndGrows) {
  Player.y = 372;
  Player.zoom = 0;
  // One exit frame adds ScrollSpeed to y, 372 + 1.5 = 373.5, and 0.06 to the zoom.
  ScrollSpeed = 1.5f;
  StageClock = 36251;
  script_player_motion();
  EXPECT_FLOAT_EQ(Player.y, 373.5f);
  EXPECT_FLOAT_EQ(Player.zoom, 0.06f);
}

struct MoveCase {
  const char* what;
  float x, y;
  int stick_x, stick_y;
  int deliveries;
  int aiming;
  float want_x, want_y;
  float want_u0;  // 0 level, 0.125 banking right, 0.25 banking left
};

TEST_F(Ship, MovesWithTheStickWithinItsBox) {
  // At 0 deliveries a frame moves 0.8 sideways and 1.2 vertically, unscaled on diagonals. The rows
  // fit a loss of 0.01 per delivery: 1.2 - 100 * 0.01 leaves 0.2, and the sideways speed is gone
  // at 80. Banking follows the stick even at speed 0, but not at an edge already reached or while
  // aiming.
  const MoveCase cases[] = {
      {"left", 160, 300, -1, 0, 0, 0, 159.2f, 300, 0.25f},
      {"right", 160, 300, 1, 0, 0, 0, 160.8f, 300, 0.125f},
      {"up", 160, 300, 0, -1, 0, 0, 160, 298.8f, 0},
      {"down", 160, 300, 0, 1, 0, 0, 160, 301.2f, 0},
      {"diagonal", 160, 300, -1, 1, 0, 0, 159.2f, 301.2f, 0.25f},
      {"at the left edge: no move, no bank", 16, 300, -1, 0, 0, 0, 16, 300, 0},
      {"near the left edge: clamped", 16.5f, 300, -1, 0, 0, 0, 16, 300, 0.25f},
      {"at the right edge", 304, 300, 1, 0, 0, 0, 304, 300, 0},
      {"near the right edge", 303.5f, 300, 1, 0, 0, 0, 304, 300, 0.125f},
      {"at the top", 160, 16, 0, -1, 0, 0, 160, 16, 0},
      {"near the top", 160, 16.5f, 0, -1, 0, 0, 160, 16, 0},
      {"near the bottom", 160, 463.5f, 0, 1, 0, 0, 160, 464, 0},
      {"80 deliveries: no sideways speed, banking stays", 160, 300, -1, 0, 80, 0, 160, 300, 0.25f},
      {"100 deliveries: slow climb", 160, 300, 0, -1, 100, 0, 160, 299.8f, 0},
      {"120 deliveries: no climb", 160, 300, 0, -1, 120, 0, 160, 300, 0},
      {"200 deliveries: speeds stay 0", 160, 300, 1, 1, 200, 0, 160, 300, 0.125f},
      {"aiming the hand: stands still", 160, 300, -1, -1, 0, 1, 160, 300, 0},
  };
  for (const MoveCase& c : cases) {
    Player = PlayerState{};
    Player.controls_enabled = 1;
    Player.x = c.x;
    Player.y = c.y;
    Player.deliveries = c.deliveries;
    Player.frame_u0 = 0.5f;  // reset to the level frame by every move
    Hand.aiming = c.aiming;
    ControlWord.stick_x = c.stick_x;
    ControlWord.stick_y = c.stick_y;
    move_player();
    EXPECT_NEAR(Player.x, c.want_x, 1e-4) << c.what;
    EXPECT_NEAR(Player.y, c.want_y, 1e-4) << c.what;
    EXPECT_EQ(Player.frame_u0, c.want_u0) << c.what;
    EXPECT_EQ(Player.frame_u1, c.want_u0 + 0.125f) << c.what;
  }
}

TEST_F(Ship, DoesNotMoveWithoutControlsLifeOrPlayMode) {
  // Each row closes one of the three gates and leaves the other two open, so each must stop the
  // move by itself.
  struct Case {
    int mode, controls, life;
  } cases[] = {{MODE_PLAY, 0, 10}, {MODE_PLAY, 1, 0}, {MODE_TITLE, 1, 10}};
  for (const Case& c : cases) {
    GameMode = c.mode;
    Player = PlayerState{};
    Player.y = 300;
    Player.controls_enabled = c.controls;
    Player.life = c.life;
    ControlWord.stick_x = -1;
    ControlWord.stick_y = -1;
    move_player();
    EXPECT_EQ(Player.x, 160.0f);
    EXPECT_EQ(Player.y, 300.0f);
    EXPECT_EQ(Player.frame_u0, 0.0f);
  }
}

TEST_F(Ship, HoldingADirectionEndsExactlyOnTheBox) {
  for (int sx = -1; sx <= 1; ++sx) {
    for (int sy = -1; sy <= 1; ++sy) {
      Player = PlayerState{};
      Player.y = 240;
      Player.controls_enabled = 1;
      ControlWord.stick_x = sx;
      ControlWord.stick_y = sy;
      // The farthest edge is 224 away, about 187 frames at 1.2, so most of the 600 frames push
      // against the edge. Exact comparison works because the clamp stores the bound itself.
      for (int f = 0; f < 600; ++f) {
        move_player();
        ASSERT_GE(Player.x, SHIP_MIN_X);
        ASSERT_LE(Player.x, SHIP_MAX_X);
        ASSERT_GE(Player.y, SHIP_MIN_Y);
        ASSERT_LE(Player.y, SHIP_MAX_Y);
      }
      EXPECT_EQ(Player.x, sx < 0 ? SHIP_MIN_X : sx > 0 ? SHIP_MAX_X : 160.0f);
      EXPECT_EQ(Player.y, sy < 0 ? SHIP_MIN_Y : sy > 0 ? SHIP_MAX_Y : 240.0f);
    }
  }
}

// Replays depend on the draws of the drawing code: two for the jitter and one for the flicker
// while hurt, none otherwise, and none while the ship is gone or hidden.
TEST_F(Ship, DrawingDrawsThreeNumbersOnlyWhileHurt) {
  struct Case {
    int hurt, life;
    double clock;
    int draws;
  } cases[] = {
      {0, 10, 700, 0},   {1, 10, 700, 3},   {1, 0, 700, 0},    {1, 10, 37001, 0},
      {1, 10, 37000, 3}, {1, 10, 41151, 3}, {0, 10, 42500, 0},
  };
  for (const Case& c : cases) {
    Player.hurt = c.hurt;
    Player.life = c.life;
    StageClock = c.clock;
    EXPECT_EQ(test::draws_made(draw_player), c.draws) << "hurt " << c.hurt << " clock " << c.clock;
  }
}

TEST_F(Ship, HurtFlashLasts16StepsOf11Frames) {
  Player.hurt = 1;
  int frames = 0;
  int last_frame = 0;
  // The counter advances before the draw, so from 0 it wraps on frame 11, and the sixteenth wrap
  // falls on 16 * 11 = 176. The limit of 1000 ends the loop if the flash never does.
  while (Player.hurt && frames < 1000) {
    advance_frame_counters();
    draw_hurt_flash();
    ++frames;
    // The final step clears hurt and sets hurt_frame back to 0, so the frame is compared only
    // while the flash still runs.
    if (Player.hurt) {
      EXPECT_GE(Player.hurt_frame, last_frame);
      last_frame = Player.hurt_frame;
    }
  }
  EXPECT_EQ(frames, 176);  // the period-11 counter was 0 at the hit
  EXPECT_EQ(last_frame, 15);
  EXPECT_EQ(Player.hurt_frame, 0);
  EXPECT_EQ(test::draws_made(draw_hurt_flash), 0);
}

}  // namespace
}  // namespace nova
