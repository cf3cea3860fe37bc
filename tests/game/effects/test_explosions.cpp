// Explosions and large explosions: spawning rules and draws, the frame sequence, the drawn quad
// and the sound's pitch and pan.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "audio/sound.h"
#include "core/modes.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/effects/effects_ops.h"
#include "game/effects/explosions.h"
#include "game/player/hand.h"
#include "game/stage/enemy.h"
#include "render/draw.h"
#include "support/world.h"

namespace nova {
namespace {

constexpr std::uint32_t SEED = 777;

using test::draws_since;

class Explosions : public ::testing::Test {
 protected:
  void SetUp() override { test::reset_world(SEED); }
};

Enemy wreck(float x, float y, float vx, float vy, int hit_points) {
  Enemy e;
  e.x = x;
  e.y = y;
  e.vx = vx;
  e.vy = vy;
  e.hit_points = hit_points;
  return e;
}

TEST_F(Explosions, EnemyExplosionNeedsTheEnemyDestroyed) {
  spawn_enemy_explosion(wreck(100, 200, 1, 2, 1), 30);
  EXPECT_EQ(Explosion[0].active, 0);
  EXPECT_EQ(draws_since(SEED), 0);

  spawn_enemy_explosion(wreck(100, 200, 1, 2, -40), 30);
  const ExplosionRecord& e = Explosion[0];
  ASSERT_EQ(e.active, 1);
  EXPECT_EQ(e.drift_x, 1);
  EXPECT_EQ(e.drift_y, 2);
  EXPECT_EQ(e.x, 100);
  EXPECT_EQ(e.y, 200);
  EXPECT_EQ(e.size, 30);
  EXPECT_EQ(e.age, 0);
  seed_random(SEED);
  EXPECT_EQ(e.angle, rand_int(0, 359));
}

TEST_F(Explosions, SpawnsTakeTheLowestFreeSlotAndAFullPoolDrawsNothing) {
  for (ExplosionRecord& e : Explosion) e.active = 1;
  Explosion[12].active = 0;
  Explosion[15].active = 0;
  spawn_explosion(5, 6, 15);
  EXPECT_EQ(Explosion[12].active, 1);
  EXPECT_EQ(Explosion[12].drift_x, 0);
  EXPECT_EQ(Explosion[15].active, 0);
  spawn_explosion(5, 6, 15);
  const std::uint32_t before = random_state();
  spawn_explosion(5, 6, 15);
  spawn_enemy_explosion(wreck(1, 2, 0, 0, 0), 40);
  spawn_large_explosion(1, 2);  // its own pool is free
  for (LargeExplosionRecord& e : LargeExplosion) e.active = 1;
  const std::uint32_t after_large = random_state();
  spawn_large_explosion(1, 2);
  EXPECT_EQ(draws_since(before), 2);
  EXPECT_EQ(random_state(), after_large);
}

// About 96 frames: the age steps on cycle6 = 0 and the slot frees when it reaches 16.
TEST_F(Explosions, AnimationRunsSixteenFramesOnTheSixFrameCycle) {
  struct Case {
    int cycle6_at_spawn;
    int frames_alive;
  } const cases[] = {{0, 96}, {5, 91}, {2, 94}};
  for (const Case& c : cases) {
    SetUp();
    FrameCounters.cycle6 = c.cycle6_at_spawn;
    spawn_explosion(100, 100, 30);
    int frames = 0;
    int last_age = 0;
    while (Explosion[0].active && frames < 200) {
      advance_frame_counters();
      update_draw_explosions();
      ++frames;
      if (Explosion[0].active) {
        EXPECT_GE(Explosion[0].age, last_age);
        EXPECT_LE(Explosion[0].age, last_age + 1);
        last_age = Explosion[0].age;
      }
    }
    EXPECT_EQ(frames, c.frames_alive) << "cycle6 " << c.cycle6_at_spawn;
    EXPECT_EQ(last_age, 15);
  }
}

TEST_F(Explosions, ExplosionDriftsAtHalfSpeedAndTurnsEveryThirdFrame) {
  spawn_enemy_explosion(wreck(100, 100, 2, -1, 0), 30);
  Explosion[0].angle = 359;
  for (int i = 0; i < 30; ++i) {
    advance_frame_counters();
    update_draw_explosions();
  }
  EXPECT_FLOAT_EQ(Explosion[0].x, 130);
  EXPECT_FLOAT_EQ(Explosion[0].y, 85);
  EXPECT_EQ(Explosion[0].angle, 9);  // ten turns, wrapped past 359
}

// The cell of animation frame f is cell 30 + f of the 8 x 8 grid, inset by 0.004; the colour is
// 255 - 2 * age in every byte; the corners lie at size + 22.627 along angle + 315, 45, ...
TEST_F(Explosions, QuadShowsTheFramesCellFadedAndTurned) {
  struct Case {
    int age;
    float u, v;
  } const cases[] = {{0, 0.75f, 0.375f}, {2, 0.0f, 0.5f}, {15, 0.625f, 0.625f}};
  for (const Case& c : cases) {
    SetUp();
    FrameCounters.cycle3 = 1;
    FrameCounters.cycle6 = 1;
    Explosion[0] = {1, 0, 0, 100, 200, 0, 10, c.age};
    update_draw_explosions();
    EXPECT_FLOAT_EQ(QuadBatch[0].tu, c.u + 0.004f) << c.age;
    EXPECT_FLOAT_EQ(QuadBatch[0].tv, c.v + 0.004f) << c.age;
    EXPECT_FLOAT_EQ(QuadBatch[2].tu, c.u + 0.125f - 0.004f) << c.age;
    EXPECT_FLOAT_EQ(QuadBatch[2].tv, c.v + 0.125f - 0.004f) << c.age;
    const unsigned g = 255u - 2u * static_cast<unsigned>(c.age);
    EXPECT_EQ(QuadBatch[1].color, g << 24 | g << 16 | g << 8 | g);
  }
  // Angle 0: corner 0 up and to the left of the centre, corner 2 down and to the right.
  const double r = 10 + 22.627;
  const double a0 = deg_to_rad(315);
  EXPECT_FLOAT_EQ(QuadBatch[0].sx, static_cast<float>(100 + nova::cos(a0) * r));
  EXPECT_FLOAT_EQ(QuadBatch[0].sy, static_cast<float>(200 + nova::sin(a0) * r));
  EXPECT_LT(QuadBatch[0].sx, 100);
  EXPECT_LT(QuadBatch[0].sy, 200);
  EXPECT_GT(QuadBatch[2].sx, 100);
  EXPECT_GT(QuadBatch[2].sy, 200);
}

// The chain raises the pitch only while the hand is out with two or more kills.
TEST_F(Explosions, SoundPitchFollowsTheChainOfTheCurrentThrow) {
  struct Case {
    int kills, timer, frequency;
  } const pitch[] = {{0, 0, 25000}, {1, 50, 25000}, {4, 0, 25000}, {2, 1, 26000}, {4, 50, 27000}, {10, 400, 30000}};
  for (const Case& c : pitch) {
    Hand.kills = c.kills;
    Hand.timer = c.timer;
    EXPECT_EQ(explosion_frequency(), c.frequency) << c.kills << " kills, timer " << c.timer;
  }
}

// The channels without an audio device: their settings show what the explosions asked for.
class ExplosionSound : public Explosions {
 protected:
  void SetUp() override {
    Explosions::SetUp();
    sound_enabled = init_sound_mixer();
    ASSERT_EQ(load_sound(SOUND_BAKU, "SOUND\\baku.wav"), 1);
    ASSERT_EQ(load_sound(SOUND_BAKUB, "SOUND\\bakub.wav"), 1);
  }
  void TearDown() override {
    release_sounds();
    sound_enabled = 0;
  }
};

TEST_F(ExplosionSound, ExplosionTunesItsChannelByChainAndPosition) {
  Hand.kills = 4;
  Hand.timer = 30;
  spawn_enemy_explosion(wreck(0, 100, 0, 0, 0), 30);
  EXPECT_EQ(SoundChannels[SOUND_BAKU].frequency, 27000);
  EXPECT_EQ(SoundChannels[SOUND_BAKU].pan, -2500);
  // At x = 160 the pan is 0, which leaves the channel's pan as it was.
  Hand = HandState{};
  spawn_explosion(160, 100, 30);
  EXPECT_EQ(SoundChannels[SOUND_BAKU].frequency, 25000);
  EXPECT_EQ(SoundChannels[SOUND_BAKU].pan, -2500);
  // Below the screen: an explosion, no sound.
  spawn_explosion(320, 550, 30);
  EXPECT_EQ(Explosion[2].active, 1);
  EXPECT_EQ(SoundChannels[SOUND_BAKU].pan, -2500);
  // A full pool: the enemy's explosion still sounds, a plain one does not.
  for (ExplosionRecord& e : Explosion) e.active = 1;
  spawn_explosion(300, 100, 30);
  EXPECT_EQ(SoundChannels[SOUND_BAKU].pan, -2500);
  spawn_enemy_explosion(wreck(320, 100, 0, 0, 0), 30);
  EXPECT_EQ(SoundChannels[SOUND_BAKU].pan, 2500);
}

TEST_F(ExplosionSound, LargeExplosionSetsOnlyThePan) {
  const int rate = SoundChannels[SOUND_BAKUB].frequency;
  spawn_large_explosion(32, 100);
  EXPECT_EQ(SoundChannels[SOUND_BAKUB].frequency, rate);
  EXPECT_EQ(SoundChannels[SOUND_BAKUB].pan, -2000);
  for (LargeExplosionRecord& e : LargeExplosion) e.active = 1;
  spawn_large_explosion(320, 100);
  EXPECT_EQ(SoundChannels[SOUND_BAKUB].pan, -2000);
}

TEST_F(Explosions, LargeExplosionSpinsGrowsAndEndsAtAgeHundred) {
  spawn_large_explosion(160, 100);
  const LargeExplosionRecord& e = LargeExplosion[0];
  seed_random(SEED);
  const int spin = rand_int(0, 1);
  EXPECT_EQ(e.spin, spin ? 1.0f : -1.0f);
  EXPECT_EQ(e.angle, rand_int(0, 359));
  EXPECT_EQ(e.age, 16);

  LargeExplosion[0].angle = 0;
  LargeExplosion[0].spin = -1;
  FrameCounters.cycle6 = 0;
  int drawn = 0;
  while (LargeExplosion[0].active) {
    update_draw_large_explosions();
    if (LargeExplosion[0].active) ++drawn;
    if (drawn == 1) {
      EXPECT_EQ(LargeExplosion[0].angle, 359);  // turned below 0 and wrapped
      const float dx = QuadBatch[0].sx - 160, dy = QuadBatch[0].sy - 100;
      EXPECT_NEAR(std::hypot(dx, dy), 2 * 17 + 22.627, 1e-3);
      EXPECT_EQ(QuadBatch[0].color, 0xDDDDDDDDu);  // 255 - 2 * 17
      EXPECT_FLOAT_EQ(QuadBatch[0].tu, 0.754f);
      EXPECT_FLOAT_EQ(QuadBatch[2].tv, 0.871f);
    }
  }
  EXPECT_EQ(drawn, 83);
}

}  // namespace
}  // namespace nova
