// The boss's script frame by frame: the arrival, the attack table's overlapping windows, the
// cycle restart, the arm kinematics and their limits, destroyed arms and body, and the counters
// the drawing counts down.
#include <gtest/gtest.h>

#include <cmath>

#include "boss_world.h"
#include "core/trig.h"
#include "game/boss/boss_script.h"
#include "game/effects/particles.h"

namespace nova {
namespace {

using test::boss_run_to;
using test::boss_step;

class BossScript : public ::testing::Test {
 protected:
  void SetUp() override { test::reset_boss_world(); }

  // Stand the script just before frame t, so that the next step runs frame t.
  static void stand_before(double t) { BossPhaseCounter = t - 1; }
};

double distance(const BossPoint& a, const BossPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST_F(BossScript, ArrivalClimbsPastThenSinksFromAbove) {
  struct Milestone {
    double t;
    float y;
    int tint, alpha;
  };
  const Milestone milestones[] = {
      {1250, 580, 0, 0},       // still invisible below the screen
      {1300, 580, 128, 10},    // fading in dim
      {2250, -200, 255, 200},  // back in from above
      {2500, -200, 128, 250},  // dim again until 2525
      {3000, -100, 255, 254},  // sinking 0.2 a frame
      {4500, 0, 255, 255},     // full from 4500 on (y not checked)
  };
  for (const Milestone& m : milestones) {
    boss_run_to(m.t);
    if (m.t < 4500) {
      EXPECT_NEAR(Boss.y, m.y, 0.01) << m.t;
    }
    EXPECT_EQ(Boss.tint, m.tint) << m.t;
    EXPECT_EQ(Boss.alpha, m.alpha) << m.t;
  }
}

TEST_F(BossScript, ArmsSpreadWithRibbonsAndThePoseIsSavedAt4385) {
  boss_run_to(4050);
  EXPECT_EQ(BossArm[0].trail_on, 1);
  EXPECT_EQ(BossArm[1].trail_on, 1);
  boss_run_to(4151);
  EXPECT_EQ(BossArm[0].trail_on, 0);
  boss_run_to(4385);
  EXPECT_EQ(BossPose.x, Boss.x);
  EXPECT_EQ(BossPose.y, Boss.y);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(BossPose.bend[i], BossArm[i].bend);
    EXPECT_EQ(BossPose.angle[i], BossArm[i].angle);
  }
}

// With the countdown running, frame 9000 snaps back to the pose and the next frame is 4386;
// the pose itself is never taken again.
TEST_F(BossScript, CycleRestartsFromThePoseWhileTheCountdownRuns) {
  boss_run_to(4385);
  const BossPoseState pose = BossPose;
  boss_run_to(8999);
  boss_step();
  EXPECT_EQ(BossPhaseCounter, 4385);
  EXPECT_EQ(Boss.x, pose.x);
  EXPECT_EQ(Boss.y, pose.y);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(BossArm[i].bend, pose.bend[i]);
    EXPECT_EQ(BossArm[i].angle, pose.angle[i]);
  }
  Boss.x += 5;  // a pose taken again would follow
  boss_step();
  EXPECT_EQ(BossPhaseCounter, 4386);
  EXPECT_EQ(BossPose.x, pose.x);
}

TEST_F(BossScript, AfterTheCountdownTheBossRisesAwayAndTheRescueFailsAt9300) {
  boss_run_to(8999);
  BossTimer = 0;
  boss_step();
  EXPECT_EQ(BossPhaseCounter, 9000);
  EXPECT_EQ(Boss.rise_speed, 0);
  const float y = Boss.y;
  boss_step();
  EXPECT_FLOAT_EQ(Boss.rise_speed, 0.005f);
  EXPECT_FLOAT_EQ(Boss.y, y - 0.005f);
  boss_run_to(9299);
  EXPECT_EQ(RescueState, 1);
  boss_step();
  EXPECT_EQ(RescueState, 0);
}

// At T 7100 three windows hold: the sway moves the body, and both strikes move their arms by
// their own schedules.
TEST_F(BossScript, OverlappingWindowsAllRunInOneFrame) {
  BossArmState& l = BossArm[0];
  BossArmState& r = BossArm[1];
  l.bend = 230;
  l.angle = 200;
  l.strike_bend_rate = -0.4f;
  l.strike_angle_rate = -0.8f;
  l.trail_on = 1;
  r.bend = 100;
  r.angle = 150;
  r.strike_bend_rate = 0.5f;
  r.strike_angle_rate = -0.3f;
  Boss.x = 100;
  Boss.y = 50;
  Boss.vx = 0.7f;
  Boss.vy = 0;
  stand_before(7100);
  boss_step();
  // Left strike: its bend rate is past its settling window, the angle settles toward 190.
  EXPECT_FLOAT_EQ(l.strike_bend_rate, -0.4f);
  EXPECT_FLOAT_EQ(l.bend, 230 - 0.4f);
  EXPECT_FLOAT_EQ(l.strike_angle_rate, -0.8f);
  EXPECT_FLOAT_EQ(l.angle, 200 - 0.8f);
  EXPECT_EQ(l.trail_on, 0);
  // Right strike: both of its rates still change.
  EXPECT_FLOAT_EQ(r.strike_bend_rate, 0.52f);
  EXPECT_FLOAT_EQ(r.bend, 100.52f);
  EXPECT_FLOAT_EQ(r.strike_angle_rate, -0.18f);
  EXPECT_FLOAT_EQ(r.angle, 149.82f);
  // Sway: the body keeps its speed here and bobs.
  EXPECT_FLOAT_EQ(Boss.x, 100.7f);
  EXPECT_FLOAT_EQ(Boss.y, static_cast<float>(50 + nova::cos(7100 * 0.04) * 0.1));
}

TEST_F(BossScript, WeaveOverlapsTheSwayAndEndsAt6700) {
  BossArm[0].bend = 250;
  BossArm[1].bend = 110;
  stand_before(6660);
  boss_step();
  EXPECT_FLOAT_EQ(BossArm[0].bend, static_cast<float>(250 + nova::cos(6660 * 0.024) * 0.1));
  EXPECT_FLOAT_EQ(BossArm[1].bend, static_cast<float>(110 - nova::cos(6660 * 0.024) * 0.1));
  // At 6700 the weave is over and the left strike begins at its start rate (with its first
  // scheduled change); the right arm is left alone.
  BossArm[0].bend = 250;
  BossArm[1].bend = 110;
  stand_before(6700);
  boss_step();
  EXPECT_FLOAT_EQ(BossArm[0].strike_bend_rate, 0.98f);
  EXPECT_FLOAT_EQ(BossArm[0].bend, 250.98f);
  EXPECT_EQ(BossArm[1].bend, 110);
}

// Each scripted motion stops at its limit: one step past it at most, then no further.
TEST_F(BossScript, ArmMotionsStopAtTheirLimits) {
  struct Case {
    double t;        // first of the two frames
    float start[4];  // left bend, left angle, right bend, right angle
    float limit_after[4];
  };
  const Case cases[] = {
      {4401, {269.9f, 190, 90.1f, 170}, {270.1f, NAN, 89.9f, NAN}},            // arms open
      {7501, {329.9f, 358.9f, 30.1f, 1.1f}, {330.06f, 359.2f, 29.94f, 0.8f}},  // rear up
      {8026, {180.5f, 91, 179.5f, 269}, {179.7f, 89.3f, 180.3f, 270.7f}},      // lunge
  };
  for (const Case& c : cases) {
    test::reset_boss_world();
    float* fields[4] = {&BossArm[0].bend, &BossArm[0].angle, &BossArm[1].bend, &BossArm[1].angle};
    for (int k = 0; k < 4; ++k) *fields[k] = c.start[k];
    stand_before(c.t);
    boss_step();
    float after_one[4];
    for (int k = 0; k < 4; ++k) {
      after_one[k] = *fields[k];
      if (std::isnan(c.limit_after[k])) continue;
      EXPECT_NEAR(*fields[k], c.limit_after[k], 1e-4) << c.t;
    }
    boss_step();
    for (int k = 0; k < 4; ++k) {
      if (std::isnan(c.limit_after[k])) continue;
      EXPECT_EQ(*fields[k], after_one[k]) << c.t << " " << k;
    }
  }
}

// Segment lengths and corner radii hold for any pair of angles; directions use whole degrees.
TEST_F(BossScript, ArmGeometryKeepsItsSegmentLengths) {
  const float poses[][2] = {{180, 65}, {273.7f, 359.9f}, {0.5f, 180}, {359.99f, 0}, {87, 305.5f}};
  Boss.x = 100;
  Boss.y = 50;
  for (const auto& p : poses) {
    for (BossArmState& a : BossArm) {
      a.bend = p[0];
      a.angle = p[1];
    }
    place_boss_arms();
    for (int arm = 0; arm < 2; ++arm) {
      const BossArmState& a = BossArm[arm];
      EXPECT_EQ(a.shoulder.x, arm == 0 ? 65 : 132);
      EXPECT_EQ(a.shoulder.y, 52);
      EXPECT_NEAR(distance(a.shoulder, a.elbow), 64, 1e-3);
      EXPECT_NEAR(distance(a.elbow, a.claw), 50, 1e-3);
      const Direction axis = dir(p[0]);
      EXPECT_NEAR(a.elbow.x, a.shoulder.x + 64 * axis.x, 1e-3);
      const BossPoint upper_centre{static_cast<float>(a.shoulder.x + 32 * axis.x),
                                   static_cast<float>(a.shoulder.y + 32 * axis.y)};
      const Direction reach = dir(p[1]);
      const BossPoint forearm_centre{static_cast<float>(a.elbow.x + 64 * reach.x),
                                     static_cast<float>(a.elbow.y + 64 * reach.y)};
      for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(distance(a.upper_quad[k], upper_centre), 50, 1e-3);
        EXPECT_NEAR(distance(a.forearm_quad[k], forearm_centre), 108, 1e-3);
      }
      // Corner 0 leads the forearm on its left side, 26 degrees off its axis.
      const Direction c0 = dir(static_cast<double>(p[1]) - 26);
      EXPECT_NEAR(a.forearm_quad[0].x, forearm_centre.x + 108 * c0.x, 1e-3);
    }
  }
}

TEST_F(BossScript, AnAngleWithinAHundredthOf180BecomesExactly180) {
  boss_run_to(4700);
  BossArm[0].angle = 180.009f;
  BossArm[1].angle = 179.98f;
  boss_step();
  EXPECT_EQ(BossArm[0].angle, 180);
  EXPECT_NE(BossArm[1].angle, 180);
}

// A destroyed arm hangs, its forearm spins and falls from the claw, and the other arm's script
// goes on exactly as if nothing had happened.
TEST_F(BossScript, DestroyedArmFallsAndLeavesTheOtherArmAlone) {
  boss_run_to(6500);
  const BossArmState untouched = BossArm[1];

  test::reset_boss_world();
  boss_run_to(5000);
  BossArm[0].hit_points = 0;
  const int ring_index = BossArm[0].ring_index;
  for (int n = 0; n < 100; ++n) {
    const BossArmState before = BossArm[0];
    boss_step();
    const BossArmState& a = BossArm[0];
    EXPECT_EQ(a.elbow.x, before.claw.x);
    EXPECT_EQ(a.elbow.y, before.claw.y);
    EXPECT_FLOAT_EQ(a.claw.y, before.claw.y + 1);
    EXPECT_FLOAT_EQ(std::fmod(a.angle - before.angle + 360, 360), 2);
    EXPECT_NEAR(a.bend, 225, 2);
  }
  EXPECT_EQ(BossArm[0].ring_index, ring_index);  // no ribbon samples any more
  boss_run_to(6500);
  EXPECT_EQ(BossArm[1].bend, untouched.bend);
  EXPECT_EQ(BossArm[1].angle, untouched.angle);
}

// The body sinks 0.4 a frame to y 600; the ending clock counts once it is below 480, and the
// core piece flies for 500 frames.
TEST_F(BossScript, DestroyedBodySinksAndTheWreckBreaksAway) {
  boss_run_to(5000);
  Boss.hit_points = 0;
  BossArm[0].hit_points = BossArm[1].hit_points = 0;
  const float x = Boss.x;
  while (Boss.y <= 480) {
    const float y = Boss.y;
    boss_step();
    EXPECT_FLOAT_EQ(Boss.y, static_cast<float>(y + 0.4));
    EXPECT_EQ(EndingClock, 0);
  }
  boss_step();
  EXPECT_EQ(EndingClock, 1);
  EXPECT_EQ(Boss.x, x);      // the attack cycle has stopped
  EXPECT_EQ(Boss.shake, 9);  // set to 10, counted down by the drawing
  while (EndingClock < 500) boss_step();
  EXPECT_EQ(BossWreck.scale, 500);
  EXPECT_EQ(Boss.tint, 255);
  boss_step();
  EXPECT_EQ(EndingClock, 501);
  EXPECT_EQ(BossWreck.scale, 500);
  while (Boss.y < 600) boss_step();
  EXPECT_NEAR(Boss.y, 600, 0.4);
}

TEST_F(BossScript, DrawingCountsDownShakeAndFlashesOnlyWhileTheBossIsShown) {
  // Not yet visible: no jitter draws, nothing counted down.
  Boss.shake = 3;
  Boss.flash = 2;
  EXPECT_EQ(test::draws_made(draw_boss), 0);
  EXPECT_EQ(Boss.shake, 3);
  EXPECT_EQ(Boss.flash, 2);
  // Visible: two jitter draws; the flash counts down once per frame while the core piece shows.
  Boss.alpha = 255;
  EXPECT_EQ(test::draws_made(draw_boss), 2);
  EXPECT_EQ(Boss.shake, 2);
  EXPECT_EQ(Boss.flash, 1);
  EndingClock = 501;
  draw_boss();
  EXPECT_EQ(Boss.flash, 1);
  // An arm's flash counts down only while its forearm is drawn.
  BossArm[0].flash = BossArm[1].flash = 2;
  BossArm[0].claw.y = 549;
  BossArm[1].claw.y = 550;
  draw_boss();
  EXPECT_EQ(BossArm[0].flash, 1);
  EXPECT_EQ(BossArm[1].flash, 2);
  // After the countdown the opacity sinks to 100.
  BossTimer = 0;
  for (int n = 0; n < 200; ++n) draw_boss();
  EXPECT_EQ(Boss.fade, 100);
}

TEST_F(BossScript, RibbonTakesEveryEighthSampleFadingFromTheTip) {
  BossArmState& a = BossArm[0];
  for (int i = 0; i < BOSS_RING_ENTRIES; ++i)
    a.ring[i] = {{static_cast<float>(i), 1000.0f + i}, {static_cast<float>(-i), 2000.0f + i}};
  a.ring_index = 5;
  a.trail_on = 1;
  BossArm[1].trail_on = 0;
  draw_arm_trails();
  const int expected_entry[6] = {4, 96, 88, 80, 72, 64};
  const unsigned tip_alpha[6] = {255, 225, 175, 125, 75, 0};
  for (int s = 0; s < 6; ++s) {
    EXPECT_EQ(RibbonStrip[2 * s].sx, expected_entry[s]) << s;
    EXPECT_EQ(RibbonStrip[2 * s].sy, 1000 + expected_entry[s]) << s;
    EXPECT_EQ(RibbonStrip[2 * s].color, 0x00FFFF00u) << s;
    EXPECT_EQ(RibbonStrip[2 * s + 1].sx, -expected_entry[s]) << s;
    EXPECT_EQ(RibbonStrip[2 * s + 1].color, (tip_alpha[s] << 24) | 0x00FFFF00u) << s;
  }
  // A destroyed arm loses its ribbon at once.
  const auto before = RibbonStrip;
  a.ring_index = 50;
  a.hit_points = 0;
  draw_arm_trails();
  EXPECT_EQ(RibbonStrip[0].sx, before[0].sx);
}

TEST_F(BossScript, RingSamplesStartAtIndex99AndWrap) {
  boss_step();
  const BossArmState& a = BossArm[0];
  EXPECT_EQ(a.ring_index, 0);
  EXPECT_EQ(a.ring[99].elbow.x, a.elbow.x);
  EXPECT_NEAR(distance(a.ring[99].elbow, a.ring[99].tip), 110, 1e-3);
  boss_step();
  EXPECT_EQ(a.ring_index, 1);
}

// The climb throws a spark every third frame: three draws for it, three in the spawner.
TEST_F(BossScript, ClimbSparksDrawInTheirOrder) {
  boss_run_to(1700);
  BossSpark = {};
  int total = 0;
  for (int n = 0; n < 3; ++n) {
    advance_frame_counters();
    BossPhaseCounter += 1;
    const int draws = test::draws_made(update_boss);
    EXPECT_EQ(draws, FrameCounters.cycle3 == 0 ? 6 : 0);
    total += draws;
  }
  EXPECT_EQ(total, 6);
}

}  // namespace
}  // namespace nova
