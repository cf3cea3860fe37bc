// The boss's projectiles and drones frame by frame: the beam's stretch and fall, the charge
// flash's patterns at age 15, the cross of bullets, the seeker's homing window and the drone's
// volleys, flashes and departure, with every spawner's random draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "boss_fight_world.h"
#include "core/trig.h"
#include "game/stage/bullets.h"
#include "game/stage/stage_ops.h"
#include "render/draw.h"

namespace nova {
namespace {

using test::active_count;
using test::draws_made;

class BossProjectiles : public ::testing::Test {
 protected:
  void SetUp() override { test::reset_boss_world(); }

  // n frames of one operation, the counters advancing first as in the play frame.
  static void run(void (*op)(), int n = 1) {
    for (int i = 0; i < n; ++i) {
      advance_frame_counters();
      op();
    }
  }
};

// Spawned at y 60 with speed 0.7: about 147 pixels long at age 199, 77 at age 299, then it
// falls whole until its top passes 480 at about age 501.
TEST_F(BossProjectiles, BeamStretchesShrinksAndFalls) {
  spawn_boss_beam(160, 60, 0.7f);
  BossBeamRecord& b = BossBeam[0];
  EXPECT_EQ(b.bottom, 68);
  int freed_at = 0;
  for (int age = 1; age <= 600 && !freed_at; ++age) {
    run(update_draw_boss_beams);
    if (!b.active) freed_at = age;
    if (age == 199) {
      EXPECT_NEAR(b.top, 199.3, 0.01);
      EXPECT_NEAR(b.bottom, 346.6, 0.01);
    }
    if (age == 299 || age == 400) {
      EXPECT_NEAR(b.bottom - b.top, 77.3, 0.01) << age;  // then falling whole
    }
  }
  EXPECT_NEAR(freed_at, 501, 1);
  EXPECT_GE(b.top, 480);
}

TEST_F(BossProjectiles, BeamFlickersBetweenTwoWidthsAndPoolIsCapped) {
  spawn_boss_beam(100, 60, 0.7f);
  for (int c : {4, 5}) {
    FrameCounters.cycle11 = c;
    update_draw_boss_beams();
    EXPECT_EQ(QuadBatch[0].sx, c < 5 ? 92 : 84);
    EXPECT_EQ(QuadBatch[1].sx, c < 5 ? 108 : 116);
    EXPECT_EQ(QuadBatch[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(render_states().dest_blend, BLEND_INVSRCALPHA);
  }
  for (int i = 0; i < BOSS_BEAM_SLOTS + 1; ++i) spawn_boss_beam(10.0f * i, 60, 0.7f);
  EXPECT_EQ(active_count(BossBeam), BOSS_BEAM_SLOTS);
  EXPECT_EQ(BossBeam[29].x, 280);  // the beam at 290 had no slot left
}

// Opaque and full size for the first frames, shrinking and fading after; free at age 64.
TEST_F(BossProjectiles, ChargeFlashShrinksFadesAndLives63Frames) {
  spawn_charge_flash(100, 200, 0, 0.4f, 0);
  struct Row {
    int age;
    double half;
    std::uint32_t alpha;
  } const rows[] = {{1, 25.64, 255}, {15, 20.6, 255}, {16, 20.24, 252}, {63, 3.32, 111}};
  int age = 0;
  for (const Row& r : rows) {
    run(update_draw_charge_flashes, r.age - age);
    age = r.age;
    const double y = 200 + 0.4 * age;
    EXPECT_NEAR(QuadBatch[0].sx, 100 - r.half, 1e-3) << age;
    EXPECT_NEAR(QuadBatch[2].sy, y + r.half, 1e-3) << age;
    EXPECT_EQ(QuadBatch[0].color >> 24, r.alpha) << age;
    EXPECT_EQ(QuadBatch[0].color & 0xFFFFFFu, 0xFFFFFFu);
  }
  EXPECT_EQ(ChargeFlash[0].active, 1);
  run(update_draw_charge_flashes);
  EXPECT_EQ(ChargeFlash[0].active, 0);
  EXPECT_EQ(render_states().dest_blend, BLEND_ONE);
  EXPECT_EQ(render_states().texture_mag, MAG_LINEAR);
}

// Kinds 2, 3 and 4 at age 15 exactly: what the bullet spawner makes from the same generator
// state with the arguments of each kind.
TEST_F(BossProjectiles, ChargeFlashFiresItsPatternAtAge15) {
  struct Case {
    int kind;
    void (*fire)(float x, float y);
    bool round;
  } const cases[] = {
      {2, [](float x, float y) { fire_round_bullets(0, x, y, 1.8f, 0, 1, 30); }, true},
      {3, [](float x, float y) { fire_round_bullets(0, x, y, 1.8f, 0, 1, 150); }, true},
      {4, [](float x, float y) { fire_kind_bullets(1, x, y, 1, 0, 1, 0, 1); }, false},
  };
  for (const Case& c : cases) {
    SetUp();
    spawn_charge_flash(120, 90, 0, 0, c.kind);
    run(update_draw_charge_flashes, 14);
    EXPECT_EQ(active_count(RoundBullet) + active_count(KindBullet), 0) << c.kind;
    FrameCounters.spin_angle = 28;  // 30 after this frame's step
    const std::uint32_t before = random_state();
    run(update_draw_charge_flashes);
    const RoundBulletRecord round = RoundBullet[0];
    const KindBulletRecord kind = KindBullet[0];
    RoundBullet = {};
    KindBullet = {};
    set_random_state(before);
    c.fire(120, 90);
    const RoundBulletRecord want_round = RoundBullet[0];
    const KindBulletRecord want_kind = KindBullet[0];
    EXPECT_EQ(round.active, c.round ? 1 : 0) << c.kind;
    EXPECT_EQ(kind.active, c.round ? 0 : 1) << c.kind;
    EXPECT_EQ(round.vx, want_round.vx) << c.kind;
    EXPECT_EQ(round.vy, want_round.vy) << c.kind;
    EXPECT_EQ(kind.vx, want_kind.vx) << c.kind;
    EXPECT_EQ(kind.vy, want_kind.vy) << c.kind;
    run(update_draw_charge_flashes, 48);
    EXPECT_EQ(active_count(RoundBullet) + active_count(KindBullet), 1) << c.kind;  // once only
  }
}

// Kind 1: 0..6 above 5 fires the fast kind-2 bullet; otherwise 0..4 below 4 the slow kind-1
// bullet; otherwise nothing. Over many seeds every outcome follows the two draws.
TEST_F(BossProjectiles, ChargeFlashKindOneGambles) {
  int outcomes[3] = {0, 0, 0};  // fast, slow, nothing
  for (std::uint32_t seed = 1; seed <= 350; ++seed) {
    SetUp();
    spawn_charge_flash(160, 100, 0, 0, 1);
    run(update_draw_charge_flashes, 14);
    seed_random(seed);
    const int first = rand_int(0, 6);
    const int want = first > 5 ? 0 : (rand_int(0, 4) < 4 ? 1 : 2);
    seed_random(seed);
    run(update_draw_charge_flashes);
    const KindBulletRecord& b = KindBullet[0];
    const int got = !b.active ? 2 : (b.kind == 2.0f ? 0 : 1);
    ASSERT_EQ(got, want) << seed;
    if (b.active) {
      EXPECT_NEAR(std::hypot(b.vx, b.vy), want == 0 ? 1.8 : 1.2, 1e-5);
    }
    outcomes[got] += 1;
  }
  EXPECT_NEAR(outcomes[0], 50, 25);
  EXPECT_NEAR(outcomes[1], 240, 40);
  EXPECT_NEAR(outcomes[2], 60, 30);
}

// Four bullets 90 degrees apart into the first free slots, fewer when the pool runs short.
TEST_F(BossProjectiles, CrossBulletsFlyNinetyDegreesApart) {
  struct Case {
    int free_slots;
    int made;
  } const cases[] = {{100, 4}, {2, 2}, {0, 0}};
  for (const Case& c : cases) {
    SetUp();
    for (int i = 0; i < CROSS_BULLET_SLOTS; ++i) CrossBullet[i].active = i >= c.free_slots;
    EXPECT_EQ(draws_made([] { spawn_cross_bullets(60, 70, 300.5f); }), 0);
    const float angles[4] = {300.5f, 30.5f, 120.5f, 210.5f};  // 390.5 wraps to 30.5
    for (int k = 0; k < c.made; ++k) {
      const CrossBulletRecord& b = CrossBullet[k];
      const double r = deg_to_rad(static_cast<int>(angles[k]));
      EXPECT_EQ(b.vx, static_cast<float>(nova::cos(r) * 0.8)) << k;
      EXPECT_EQ(b.vy, static_cast<float>(nova::sin(r) * 0.8)) << k;
      EXPECT_EQ(b.x, 60);
      EXPECT_EQ(b.hit_points, 4);
      EXPECT_EQ(b.frame, 0);
    }
    EXPECT_EQ(active_count(CrossBullet), CROSS_BULLET_SLOTS - c.free_slots + c.made);
  }
}

// They bend downward by 0.001 a frame up to 0.5 and leave outside -16..336 x -16..496; the
// picture steps every sixth frame in every slot, free or not.
TEST_F(BossProjectiles, CrossBulletsBendDownAndLeave) {
  CrossBullet[0] = {1, -1.0f, 0.4995f, 300, 100, 0, 4};
  CrossBullet[1] = {1, 0, 0, 10, 10, 7, 4};
  FrameCounters.cycle6 = 4;
  run(update_draw_cross_bullets);  // cycle6 5
  EXPECT_NEAR(CrossBullet[0].vy, 0.5005, 1e-6);
  EXPECT_EQ(CrossBullet[3].frame, 0);
  run(update_draw_cross_bullets);                // cycle6 0: the frames step
  EXPECT_NEAR(CrossBullet[0].vy, 0.5005, 1e-6);  // no longer below 0.5
  EXPECT_EQ(CrossBullet[1].frame, 0);
  EXPECT_EQ(CrossBullet[3].frame, 1);
  CrossBullet[1] = {1, 0, -1, 10, -15.5f, 0, 4};
  run(update_draw_cross_bullets);
  EXPECT_EQ(CrossBullet[1].active, 0);  // at y -16.5
  EXPECT_EQ(CrossBullet[0].active, 1);
}

// One draw (the blade's spin) per seeker made, none when the pool is full.
TEST_F(BossProjectiles, SeekerSpawnDrawsItsSpin) {
  seed_random(99);
  const float spin = static_cast<float>(rand_float(0, 359));
  EXPECT_EQ(draws_made([] { spawn_seeker(100, 50, 225, 2, -1, 200, 300, 0.5f); }, 99), 1);
  const SeekerRecord& s = Seeker[0];
  EXPECT_EQ(s.spin, spin);
  EXPECT_EQ(s.heading, 225);
  EXPECT_EQ(s.turn_rate, 2);
  EXPECT_EQ(s.turn_dir, -1);
  EXPECT_EQ(s.home_from, 200);
  EXPECT_EQ(s.home_to, 300);
  EXPECT_EQ(s.base_speed, 0.5f);
  EXPECT_EQ(s.speed, 0.5f);
  for (SeekerRecord& r : Seeker) r.active = 1;
  EXPECT_EQ(draws_made([] { spawn_seeker(100, 50, 225, 2, -1, 200, 300, 0.5f); }), 0);
}

// Straight down until age 100; inside the window it turns 2 degrees a frame toward the ship
// (far off on its right, so the bearing stays put) until within the 15-degree dead zone, at its
// launch speed; its spin follows the turn direction.
TEST_F(BossProjectiles, SeekerHomesOnlyInsideItsWindow) {
  Player.x = 100000;
  Player.y = 150;
  spawn_seeker(100, 100, 180, 2, 1, 100, 200, 0.5f);
  SeekerRecord& s = Seeker[0];
  s.spin = 100;
  run(update_draw_seekers, 99);
  EXPECT_EQ(s.heading, 180);
  EXPECT_NEAR(s.spin, 100 + 99 * 1.8, 1e-3);  // +1.8 a frame while turn_dir is +1
  EXPECT_NEAR(s.y, 100 + 99 * 0.5, 1e-2);
  int turning = 0;
  for (int age = 100; age <= 250; ++age) {
    const float heading = s.heading, spin = s.spin;
    run(update_draw_seekers);
    EXPECT_EQ(s.speed, 0.5f);
    if (s.heading != heading) {
      turning += 1;
      EXPECT_EQ(s.heading, heading - 2) << age;  // right, toward game degree 90
    }
    // The spin steps before the homing turns turn_dir to -1, so the change shows a frame later.
    if (age == 100 || age == 101) {
      EXPECT_NEAR(s.spin, age == 100 ? spin + 1.8 : spin - 1.8, 1e-3);
    }
  }
  EXPECT_EQ(turning, 37);
  EXPECT_EQ(s.heading, 106);   // the bearing reads 268 on the mirrored scale: within 15
  EXPECT_EQ(s.frame, 23 % 3);  // stepped when cycle11 was 5: 23 times in 250 frames
}

TEST_F(BossProjectiles, SeekerLeavesOutsideItsArea) {
  spawn_seeker(351.9f, 100, 90, 2, -1, 200, 300, 0.5f);
  run(update_draw_seekers);
  EXPECT_EQ(Seeker[0].active, 0);
  spawn_seeker(351, 100, 90, 2, -1, 200, 300, 0.5f);
  run(update_draw_seekers);
  EXPECT_EQ(Seeker[0].active, 1);
  EXPECT_EQ(render_states().dest_blend, BLEND_ONE);  // the glow is drawn last
}

// Draws in this order: speed, spin direction, rotation; three per drone, none when full.
TEST_F(BossProjectiles, DroneSpawnDrawsSpeedSpinAndRotation) {
  seed_random(5);
  const float s = static_cast<float>(rand_float(0.7f, 3.0f));
  const int turn = rand_int(0, 1) == 0 ? -1 : 1;
  const float rotation = static_cast<float>(rand_float(0, 359));
  EXPECT_EQ(draws_made([] { spawn_drone(160, 196, 1.0f); }, 5), 3);
  const Enemy& d = Drone[0];
  EXPECT_EQ(d.active, 1);
  EXPECT_EQ(d.hit_points, 15);
  EXPECT_EQ(d.score, 200);
  EXPECT_EQ(d.turn, turn);
  EXPECT_EQ(d.heading, rotation);
  EXPECT_EQ(d.speed, 1.0f);
  EXPECT_EQ(d.vx, static_cast<float>(nova::cos(1.0f) * s));
  EXPECT_EQ(d.vy, static_cast<float>(nova::sin(1.0f) * s * 0.5));
  EXPECT_EQ(d.y, 196);
  for (Enemy& e : Drone) e.active = 1;
  EXPECT_EQ(draws_made([] { spawn_drone(160, 196, 1.0f); }), 0);
}

// Volleys at ages 300 and 600 along the drone's rotation, flashing (added, drawn twice) for
// five frames from each; it slows before age 250 and sinks away after 750 up to 3 a frame.
TEST_F(BossProjectiles, DroneSlowsFiresAndSinksAway) {
  Enemy& d = Drone[0];
  d = Enemy{};
  d.active = 1;
  d.hit_points = 15;
  d.turn = 1;
  d.heading = 10;
  d.x = 160;
  d.y = 200;
  d.vx = 0.5f;
  d.vy = -0.5f;
  run(update_draw_drones, 20);
  EXPECT_NEAR(d.vx, 0.1, 1e-5);
  EXPECT_NEAR(d.vy, -0.1, 1e-5);
  d.vx = 0;
  d.vy = 0;
  for (int age = 21; age <= 760; ++age) {
    run(update_draw_drones);
    const int volleys = age >= 600 ? 2 : (age >= 300 ? 1 : 0);
    ASSERT_EQ(active_count(CrossBullet), 4 * volleys) << age;
    if (age == 300 || age == 600) {
      const double r = deg_to_rad(static_cast<int>(d.heading));
      EXPECT_EQ(CrossBullet[4 * volleys - 4].vx, static_cast<float>(nova::cos(r) * 0.8));
    }
    const bool flashing = age % 300 <= 4;
    EXPECT_EQ(render_states().dest_blend, flashing ? BLEND_ONE : BLEND_INVSRCALPHA) << age;
    EXPECT_EQ(d.flash, 0);
  }
  EXPECT_NEAR(d.vy, 10 * 0.012, 1e-5);  // ages 751..760
  EXPECT_NEAR(d.heading, std::fmod(10 + 760 * 0.6, 360), 1e-2);
  d.vy = 2.995f;
  run(update_draw_drones, 2);
  EXPECT_NEAR(d.vy, 3.007, 1e-5);  // no more once at 3
}

// Once the boss has no hit points, every drone younger than 750 leaves at once.
TEST_F(BossProjectiles, DronesLeaveWhenTheBossFalls) {
  Drone[0] = Enemy{};
  Drone[0].active = 1;
  Drone[0].age = 100;
  Drone[0].x = 160;
  Drone[0].y = 200;
  Drone[1] = Drone[0];
  Drone[1].age = 800;
  Boss.hit_points = 0;
  run(update_draw_drones);
  EXPECT_EQ(Drone[0].age, 751);
  EXPECT_EQ(Drone[1].age, 801);
  EXPECT_NEAR(Drone[0].vy, 0.012, 1e-6);
  Drone[0].y = 511.99f;
  run(update_draw_drones);
  EXPECT_EQ(Drone[0].active, 0);
}

}  // namespace
}  // namespace nova
