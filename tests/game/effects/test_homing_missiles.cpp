// Homing missiles: the spawn and its trail, straight flight outside the homing window, turning
// toward the ship with its speed rules, the angle's wrap, the area's edges and the drawn head.
#include <gtest/gtest.h>

#include <cmath>

#include "core/random.h"
#include "core/trig.h"
#include "game/effects/effects_ops.h"
#include "game/effects/homing_missiles.h"
#include "game/player/player.h"
#include "render/draw.h"
#include "support/world.h"

namespace nova {
namespace {

class HomingMissiles : public ::testing::Test {
 protected:
  void SetUp() override {
    test::reset_world(777);
    Player.x = 160;
    Player.y = 400;
  }
  // Ages by frames; returns the missile in slot 0.
  static const HomingMissileRecord& fly(int frames) {
    for (int i = 0; i < frames; ++i) update_draw_homing_missiles();
    return HomingMissile[0];
  }
};

TEST_F(HomingMissiles, SpawnTakesTheFirstFreeSlotAndFillsItsTrail) {
  HomingMissile[0].active = 1;
  HomingMissile[1].active = 1;
  spawn_homing_missile(100, 120, 180, 0.8f, -1, 100, 900, 0.7f);
  const HomingMissileRecord& m = HomingMissile[2];
  EXPECT_EQ(m.active, 1);
  EXPECT_EQ(m.x, 100);
  EXPECT_EQ(m.y, 120);
  EXPECT_EQ(m.angle, 180);
  EXPECT_EQ(m.turn_rate, 0.8f);
  EXPECT_EQ(m.turn_dir, -1);
  EXPECT_EQ(m.home_from, 100);
  EXPECT_EQ(m.home_to, 900);
  EXPECT_EQ(m.age, 0);
  EXPECT_EQ(m.trail_head, 99);
  EXPECT_EQ(m.base_speed, 0.7f);
  EXPECT_EQ(m.speed, 0.7f);
  for (const MissileTrailPoint& p : HomingMissileTrail[2]) {
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 120);
    EXPECT_EQ(p.angle, 180);
  }
  for (HomingMissileRecord& r : HomingMissile) r.active = 1;
  const HomingMissileRecord before = HomingMissile[9];
  spawn_homing_missile(1, 2, 3, 4, 1, 5, 6, 7);
  EXPECT_EQ(HomingMissile[9].x, before.x);
  EXPECT_EQ(HomingMissileTrail[9][0].x, 0);
}

// With home_from 100 the first 99 frames are straight at the launch speed, the ship aside.
TEST_F(HomingMissiles, FliesStraightBeforeItsWindowAndTurnsFromItsFirstFrame) {
  Player.x = 300;
  spawn_homing_missile(160, 100, 180, 0.8f, -1, 100, 900, 0.7f);
  const HomingMissileRecord& m = fly(99);
  EXPECT_EQ(m.angle, 180);
  EXPECT_EQ(m.speed, 0.7f);
  EXPECT_NEAR(m.y, 100 + 99 * 0.7, 0.01);
  fly(1);
  EXPECT_FLOAT_EQ(m.angle, 179.2f);  // toward the ship on its right
  EXPECT_EQ(m.turn_dir, -1);
  EXPECT_EQ(m.speed, 0.7f);  // below 1.0: turning does not slow it
  EXPECT_EQ(test::draws_made([] { update_draw_homing_missiles(); }), 0);
}

// The turn takes the shorter way and keeps the angle within 0..360.
TEST_F(HomingMissiles, TurnsTowardTheShipTheShorterWay) {
  struct Case {
    const char* name;
    float angle, ship_x, ship_y;
    float want_angle;
    int want_dir;
  } const cases[] = {
      {"down, ship left", 180, 20, 100, 180.8f, 1},
      {"down, ship right", 180, 300, 100, 179.2f, -1},
      {"up, ship left: wraps below 0", 0.5f, 20, 100, 359.7f, -1},
      {"up, ship right", 0.5f, 300, 100, 1.3f, 1},
      {"nearly up, ship right: wraps past 359", 359.5f, 300, 100, 0.3f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Player.x = c.ship_x;
    Player.y = c.ship_y;
    spawn_homing_missile(160, 100, c.angle, 0.8f, 0, 1, 900, 0);
    const HomingMissileRecord& m = fly(1);
    EXPECT_NEAR(m.angle, c.want_angle, 1e-4);
    EXPECT_EQ(m.turn_dir, c.want_dir);
  }
}

// Turning slows a missile by 0.006 a frame while it is faster than 1.0; pointing within 5
// degrees speeds it up by 0.006 while it is slower than 1.37; after its window it is back at its
// launch speed.
TEST_F(HomingMissiles, SpeedDropsWhileTurningAndClimbsWhileOnTarget) {
  Player.x = 20;
  Player.y = 100;
  spawn_homing_missile(160, 100, 180, 0.1f, -1, 1, 60, 1.2f);
  const HomingMissileRecord& turning = fly(1);
  EXPECT_FLOAT_EQ(turning.speed, 1.2f - 0.006f);
  fly(50);
  EXPECT_LE(turning.speed, 1.0f);
  EXPECT_GT(turning.speed, 1.0f - 0.006f);
  fly(10);
  EXPECT_EQ(turning.age, 61);
  EXPECT_EQ(turning.speed, 1.2f);

  SetUp();
  Player.y = 470;  // straight below
  spawn_homing_missile(160, -40, 180, 0.8f, -1, 1, 200, 1.0f);
  const HomingMissileRecord& homing = fly(1);
  EXPECT_FLOAT_EQ(homing.speed, 1.006f);
  EXPECT_FLOAT_EQ(homing.angle, 180);
  fly(80);
  EXPECT_GE(homing.speed, 1.37f);
  EXPECT_LT(homing.speed, 1.37f + 0.006f);
}

// The area is -60..380 x -50..530: one step beyond any edge frees the slot at once.
TEST_F(HomingMissiles, LeavingTheAreaAtAnyEdgeEndsIt) {
  struct Case {
    float x, y;
    bool stays;
  } const cases[] = {{-60, 200, true}, {-60.5f, 200, false}, {380, 200, true}, {380.5f, 200, false},
                     {160, -50, true}, {160, -50.5f, false}, {160, 530, true}, {160, 530.5f, false}};
  for (const Case& c : cases) {
    SetUp();
    spawn_homing_missile(c.x, c.y, 90, 0.8f, -1, 100, 900, 0);  // standing still
    fly(1);
    EXPECT_EQ(HomingMissile[0].active, c.stays ? 1 : 0) << c.x << ", " << c.y;
  }
}

TEST_F(HomingMissiles, TrailRecordsEveryFrameAsARing) {
  spawn_homing_missile(100, 100, 90, 0.8f, -1, 100, 900, 1.0f);  // heading right
  const HomingMissileRecord& m = fly(1);
  EXPECT_EQ(m.trail_head, 0);
  EXPECT_EQ(HomingMissileTrail[0][99].x, m.x);
  EXPECT_GT(m.x, 100.9f);
  fly(1);
  EXPECT_EQ(m.trail_head, 1);
  EXPECT_EQ(HomingMissileTrail[0][0].x, m.x);
  EXPECT_EQ(HomingMissileTrail[0][98].x, 100);
}

// The head comes last: corners 8 px out at angle + 315, 45, 135, 225, its cell, opaque white.
TEST_F(HomingMissiles, HeadIsDrawnOverItsTrail) {
  spawn_homing_missile(100, 200, 90, 0.8f, -1, 100, 900, 0);
  fly(1);
  static constexpr int turn[4] = {315, 45, 135, 225};
  for (int k = 0; k < 4; ++k) {
    const double a = deg_to_rad(90 + turn[k]);
    EXPECT_FLOAT_EQ(QuadBatch[k].sx, static_cast<float>(100 + nova::cos(a) * 8)) << k;
    EXPECT_FLOAT_EQ(QuadBatch[k].sy, static_cast<float>(200 + nova::sin(a) * 8)) << k;
    EXPECT_EQ(QuadBatch[k].color, 0xFFFFFFFFu);
  }
  EXPECT_EQ(QuadBatch[0].tu, 0.875f);
  EXPECT_EQ(QuadBatch[2].tv, 0.9375f);
  EXPECT_EQ(render_states().dest_blend, BLEND_INVSRCALPHA);
}

}  // namespace
}  // namespace nova
