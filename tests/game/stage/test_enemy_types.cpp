// Enemy types I, frame by frame: steering, firing moments, the carrier's rider, the low flier's
// two operations, the hunter's charge, the burst pod's burst and the pod ship's pause.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/trig.h"
#include "stage_world.h"

namespace nova {
namespace {

using test::active_count;
using test::spawn;
using test::step;

class EnemyTypes : public ::testing::Test {
 protected:
  void SetUp() override { test::reset_stage_world(); }
};

// A fighter coming down picks its turn at age 100 from the ship's side; within 30 pixels it
// flies straight on. Heading 180 drifts it right by about 0.0007 a frame (the degree scale),
// which the boundary cases allow for.
TEST_F(EnemyTypes, FighterTurnsTowardTheShipSide) {
  struct Case {
    float x;
    int param;
    float heading_after;  // at age 200
  };
  const Case cases[] = {
      {190.1f, 2, 180 + 99 * 0.2f},
      {189.9f, 0, 180},
      {130.0f, 0, 180},
      {129.9f, -2, 180 - 99 * 0.2f},
  };
  for (const Case& c : cases) {
    test::reset_stage_world();
    Player.x = 160;
    Enemy& f = spawn(ENEMY_FIGHTER, OP_FIGHTER, c.x, 40, 0);
    f.y = 40;
    for (int age = 1; age <= 200; ++age) {
      step(update_draw_fighters);
      if (age == 100) {
        EXPECT_EQ(f.param, c.param) << c.x;
      }
    }
    EXPECT_NEAR(f.heading, c.heading_after, 0.01) << c.x;
    if (c.param == 0) {
      EXPECT_EQ(f.heading, 180.0f);
      EXPECT_EQ(f.turn, 0);
    } else {
      EXPECT_NE(f.turn, 0);  // banked into the turn
    }
  }
}

TEST_F(EnemyTypes, FighterFiresOnceAtFireClock75) {
  Enemy& f = spawn(ENEMY_FIGHTER, OP_FIGHTER, 160, 0, 0);
  for (int age = 1; age <= 300 && f.active; ++age) {
    step(update_draw_fighters);
    EXPECT_EQ(active_count(KindBullet), age >= 75 ? 1 : 0) << age;
    if (age == 75) {
      EXPECT_EQ(KindBullet[0].kind, 1.0f);
      EXPECT_EQ(KindBullet[0].x, f.x);
    }
  }
}

TEST_F(EnemyTypes, AnEnemyLeavingItsBoundsIsRemovedWithoutScore) {
  Enemy& f = spawn(ENEMY_FIGHTER, OP_FIGHTER, 160, 511.5f, 0);
  step(update_draw_fighters);
  EXPECT_EQ(f.active, 1);  // it was still inside when checked
  step(update_draw_fighters);
  EXPECT_EQ(f.active, 0);
  EXPECT_EQ(Score, 0);
}

TEST_F(EnemyTypes, GroundGunFiresEvery276FramesAndStopsMovingWithTheShip) {
  Enemy& g = spawn(ENEMY_GROUND_GUN, OP_GROUND_GUN, 100, -32, 0);
  g.vy = 0.1f;
  std::vector<int> shots;
  for (int age = 1; age <= 900; ++age) {
    const int before = active_count(RoundBullet);
    if (age == 600) Player.life = 0;
    const float y = g.y;
    step(update_draw_ground_guns);
    if (active_count(RoundBullet) > before) shots.push_back(age);
    if (age >= 600) {
      EXPECT_EQ(g.y, y) << age;
    }
  }
  EXPECT_EQ(shots, (std::vector<int>{250, 526, 802}));
}

TEST_F(EnemyTypes, CarrierDropsThreeBombsAtFireClock450And1500Only) {
  Enemy& c = spawn(ENEMY_CARRIER, OP_CARRIER, 160, -48, 0);
  std::vector<int> volleys;
  for (int age = 1; age <= 3000 && c.active; ++age) {
    const int before = active_count(CarrierBomb);
    step(update_draw_carriers);
    const int made = active_count(CarrierBomb) - before;
    if (made) {
      EXPECT_EQ(made, 3) << age;
      volleys.push_back(age);
    }
  }
  EXPECT_EQ(volleys, (std::vector<int>{450, 1500}));
}

TEST_F(EnemyTypes, RiderOfALostCarrierLiftsOffHoversAndDives) {
  spawn(ENEMY_CARRIER, OP_CARRIER, 160, 0, 0);
  Enemy& carrier = EnemyPools.carrier[0];
  Enemy& rider = EnemyPools.carrier_rider[0];
  for (int age = 1; age <= 1000; ++age) {
    step(update_draw_carriers);
    ASSERT_EQ(rider.x, carrier.x) << age;
    ASSERT_EQ(rider.y, carrier.y - 32) << age;
  }
  carrier.active = 0;  // destroyed before age 2500
  step(update_draw_carriers);
  EXPECT_EQ(rider.age, 2500);
  EXPECT_EQ(rider.vy, -0.06f);
  const float lift_y = rider.y;
  while (rider.age < 2750) step(update_draw_carriers);
  EXPECT_LT(rider.y, lift_y);
  EXPECT_EQ(rider.frame, 5);
  EXPECT_EQ(rider.vy, 0.0f);
  EXPECT_EQ(rider.vx, static_cast<float>(nova::cos(2750 * 0.02) * 0.7));
  int kind_bullets = 0;
  while (rider.age < 3801) {
    const int before = active_count(KindBullet);
    step(update_draw_carriers);
    kind_bullets += active_count(KindBullet) - before;
  }
  EXPECT_GT(kind_bullets, 0);  // its fan while hovering
  EXPECT_EQ(rider.frame, 6);   // diving
  EXPECT_GT(rider.vy, 0.0f);
}

// A flier is moved by the late operation during its first 140 frames, which never fires, and by
// the normal one from then on.
TEST_F(EnemyTypes, LowFlierEntersWithoutFiringThenFires) {
  Enemy& f = spawn(ENEMY_LOW_FLIER, OP_LOW_FLIER, 100, 350, 0);
  int first_shot = 0;
  for (int frame = 1; frame <= 300; ++frame) {
    advance_frame_counters();
    const int age = f.age;
    update_draw_low_fliers();
    EXPECT_EQ(f.age, age < 140 ? age : age + 1) << frame;
    update_draw_low_fliers_entering();
    EXPECT_EQ(f.age, frame) << "one step per frame";
    if (!first_shot && active_count(RoundBullet) > 0) first_shot = frame;
  }
  EXPECT_EQ(first_shot, 241);  // fire_clock 140 wraps to 0 at 141, then counts to 100
  EXPECT_LT(f.aux, 0.2f);      // shrunk to its normal size
}

TEST_F(EnemyTypes, HunterHoldsStillWhileChargingAndFiresOnItsEighty5thFrame) {
  Player.x = 160;
  Player.y = 400;
  Enemy& h = spawn(ENEMY_HUNTER, OP_HUNTER, 160, 60, 0);  // heading down, at the ship
  int charge_start = 0;
  int shot_frame = 0;
  float held_x = 0, held_y = 0;
  for (int frame = 1; frame <= 400 && !shot_frame; ++frame) {
    const float x = h.x, y = h.y;
    step(update_draw_hunters);
    if (!charge_start && h.fire_clock == -1) {
      charge_start = frame;
      held_x = x;
      held_y = y;
    }
    if (charge_start) {
      EXPECT_EQ(h.x, held_x) << frame;
      EXPECT_EQ(h.y, held_y) << frame;
    }
    if (active_count(SpinningShot) > 0) shot_frame = frame;
  }
  ASSERT_GT(charge_start, 0);
  EXPECT_EQ(shot_frame - charge_start + 1, 85);
  while (h.fire_clock == -1) step(update_draw_hunters);
  EXPECT_EQ(h.param, 127);
  EXPECT_EQ(h.fire_clock, 0);
}

// A pod that is never shot swells to 70, sprays pod bullets on every other frame of its two
// burst steps, and is gone after 71.
TEST_F(EnemyTypes, BurstPodSwellsAndBursts) {
  Enemy& pod = EnemyPools.burst_pod[0];
  pod.active = 1;
  pod.hit_points = 25;
  pod.x = 160;
  pod.y = 240;
  int frame = 0;
  int bullets = 0;
  while (pod.active && frame < 2000) {
    ++frame;
    const int before = active_count(PodBullet);
    const int hp = pod.hit_points;
    step(update_draw_burst_pods);
    const int made = active_count(PodBullet) - before;
    if (made) {
      EXPECT_EQ(made, 1);
      EXPECT_EQ(FrameCounters.cycle2, 0) << frame;
      EXPECT_TRUE(pod.hit_points == 70 || pod.hit_points == 71) << frame;
      bullets += made;
    }
    if (pod.active) {
      EXPECT_GE(pod.hit_points, hp);
      EXPECT_NEAR(pod.heading, (std::max(pod.hit_points, 20) - 20) * 0.8, 1e-4);
    }
  }
  EXPECT_EQ(bullets, 16);
  EXPECT_GT(frame, 45 * 16);
  EXPECT_LT(frame, 48 * 16);
}

TEST_F(EnemyTypes, PodShipPausesAndReleasesThreeBurstPods) {
  Enemy& ship = spawn(ENEMY_POD_SHIP, OP_POD_SHIP, 360, 10, 1);
  std::vector<int> pods;
  float paused_x = 0;
  for (int age = 1; age <= 2100; ++age) {
    const int before = active_count(EnemyPools.burst_pod);
    step(update_draw_pod_ships);
    if (active_count(EnemyPools.burst_pod) > before) pods.push_back(age);
    if (age == 1500) paused_x = ship.x;
    if (age > 1500 && age <= 2000) {
      EXPECT_EQ(ship.x, paused_x) << age;
    }
    if (age == 1750) {
      const Enemy& pod = EnemyPools.burst_pod[0];
      EXPECT_EQ(pod.x, ship.x);
      EXPECT_EQ(pod.y, ship.y - 22);
    }
  }
  EXPECT_EQ(pods, (std::vector<int>{1750, 1800, 1850}));
  EXPECT_LT(ship.x, paused_x);  // cruising on to the left again
}

}  // namespace
}  // namespace nova
