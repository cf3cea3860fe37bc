// The bomb: its launch and life cost, the climbing body, the smoke and its random draws, the
// blast rings' drawing, and the column's strike on every enemy pool, the items and the bullets.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/boss/boss_projectiles.h"
#include "game/player/player_ops.h"
#include "player_world.h"
#include "render/draw.h"

namespace nova {
namespace {

using test::draws_made;

class BombTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::reset_loss_world();
    Player.controls_enabled = 1;
  }
  // A running bomb whose strike rectangle is 110..210 x 100..300.
  static void column_bomb() {
    Bomb.active = 1;
    Bomb.frame = 60;
    Bomb.body_on = 1;
    Bomb.corner = {BombCorner{140, 100}, BombCorner{180, 100}, BombCorner{180, 300}, BombCorner{140, 300}};
    FrameCounters.cycle6 = 0;
  }
};

// The sound layer without a device: whether the bomb's channel was started shows in its status.
class BombSound : public BombTest {
 protected:
  void SetUp() override {
    BombTest::SetUp();
    sound_enabled = init_sound_mixer();
    ASSERT_EQ(load_sound(SOUND_BOMB, "SOUND\\bomb.wav"), 1);
    ASSERT_EQ(load_sound(SOUND_BLOOD, "SOUND\\blood.wav"), 1);
    ASSERT_EQ(load_sound(SOUND_BAKUB, "SOUND\\bakub.wav"), 1);
  }
  void TearDown() override {
    release_sounds();
    sound_enabled = 0;
  }
};

TEST_F(BombSound, LaunchNeedsTheButtonTheControlsAndTwoLifeUnits) {
  struct Case {
    const char* name;
    int button, controls, life, running;
    int want_active, want_life, want_frame;
  } const cases[] = {
      {"life 10", 1, 1, 10, 0, 1, 9, 1},
      {"life 2 leaves 1", 1, 1, 2, 0, 1, 1, 1},
      {"life 1 does nothing", 1, 1, 1, 0, 0, 1, 0},
      {"controls off", 1, 0, 10, 0, 0, 10, 0},
      {"button up", 0, 1, 10, 0, 0, 10, 0},
      {"already running", 1, 1, 10, 1, 1, 10, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BombTest::SetUp();
    play_sound(SOUND_BOMB, PLAY_STOP);
    ControlWord.bomb = c.button;
    Player.controls_enabled = c.controls;
    Player.life = c.life;
    if (c.running) {
      Bomb.active = 1;
      Bomb.frame = 5;
    }
    update_bomb();
    EXPECT_EQ(Bomb.active, c.want_active);
    EXPECT_EQ(Player.life, c.want_life);
    EXPECT_EQ(Bomb.frame, c.want_frame);
    EXPECT_EQ(sound_playing(SOUND_BOMB), c.want_life < c.life ? 1 : 0);
    EXPECT_EQ(SoundChannels[SOUND_BOMB].pan, 0);  // not panned
  }
}

// Frames 1..300 run; the call after the 300th ends the bomb, and a held button relaunches in the
// call after that, as long as two life units are left.
TEST_F(BombTest, HeldButtonRunsThreeHundredFramesThenRelaunches) {
  for (int life : {10, 2}) {
    SCOPED_TRACE(life);
    SetUp();
    Player.life = life;
    ControlWord.bomb = 1;
    for (int call = 1; call <= 300; ++call) {
      update_bomb();
      ASSERT_EQ(Bomb.active, 1) << call;
      ASSERT_EQ(Bomb.frame, call);
    }
    update_bomb();
    EXPECT_EQ(Bomb.active, 0);
    EXPECT_EQ(Bomb.frame, 0);
    EXPECT_EQ(Bomb.body_on, 0);
    update_bomb();
    EXPECT_EQ(Bomb.active, life >= 3 ? 1 : 0);
    EXPECT_EQ(Player.life, life >= 3 ? life - 2 : 1);
  }
}

TEST_F(BombTest, BodyWidensStretchesFlipsAndLeavesTheScreen) {
  ControlWord.bomb = 1;
  FrameCounters.cycle6 = 3;
  update_bomb();
  ControlWord.bomb = 0;
  // Placed on the ship as 16 x 24, then moved once: widened by 0.8 a side, top 3.6 up, bottom 2.
  EXPECT_FLOAT_EQ(Bomb.corner[0].x, 151.2f);
  EXPECT_FLOAT_EQ(Bomb.corner[1].x, 168.8f);
  EXPECT_FLOAT_EQ(Bomb.corner[0].y, 372.4f);
  EXPECT_FLOAT_EQ(Bomb.corner[2].y, 398.0f);
  EXPECT_EQ(Bomb.flip, 1);
  int flips = 0, last_flip = 1;
  float last_bottom = Bomb.corner[2].y;
  while (Bomb.body_on && Bomb.frame < 300) {
    advance_frame_counters();
    update_bomb();
    if (Bomb.flip != last_flip) {
      ++flips;
      EXPECT_EQ(FrameCounters.cycle6, 0) << Bomb.frame;
      last_flip = Bomb.flip;
    }
    if (Bomb.frame == 49 || Bomb.frame == 140) {
      EXPECT_NEAR(Bomb.corner[1].x - Bomb.corner[0].x, 16 + 49 * 1.6, 1e-3) << Bomb.frame;
      EXPECT_EQ(Bomb.corner[2].x, Bomb.corner[1].x);
      EXPECT_EQ(Bomb.corner[3].x, Bomb.corner[0].x);
    }
    if (Bomb.body_on) last_bottom = Bomb.corner[2].y;
  }
  // Speeds change on frames 51..149 only; the body is gone once its bottom passes y -60.
  EXPECT_NEAR(Bomb.top_speed, -3.6 - 99 * 0.01, 1e-4);
  EXPECT_NEAR(Bomb.bottom_speed, -2 - 99 * 0.02, 1e-4);
  EXPECT_EQ(Bomb.body_on, 0);
  EXPECT_LT(Bomb.corner[2].y, -60);
  EXPECT_GE(last_bottom, -60);
  EXPECT_EQ(Bomb.active, 1);
  EXPECT_GT(flips, 20);
}

// Every free slot scanned draws its 0..15 chance, whatever the frame; from frame 26 on the first
// 0 spawns a puff (angle, then x, then y) and ends the scan. Slots in use draw nothing.
TEST_F(BombTest, SmokeDrawsItsChancesInSlotOrder) {
  FrameCounters.cycle6 = 1;  // no age steps, so the update draws nothing
  for (int frame : {10, 25}) {
    Bomb.active = 1;
    Bomb.frame = frame - 1;
    EXPECT_EQ(draws_made([] { update_bomb(); }), 30) << frame;
  }
  EXPECT_EQ(test::on_count(BombSmoke), 0);
  for (int k = 0; k < 28; ++k) BombSmoke[k].on = 1;
  Bomb.frame = 9;
  EXPECT_EQ(draws_made([] { update_bomb(); }), 2);

  BombSmoke = {};
  column_bomb();
  Bomb.body_on = 0;  // the corners stay where they are
  FrameCounters.cycle6 = 1;
  const std::uint32_t seed = 4242;
  seed_random(seed);
  int slot = 0;
  while (rand_int(0, 15) != 0) ++slot;
  const double a = deg_to_rad(rand_int(165, 195));
  const float x = static_cast<float>(160 + rand_float(-15, 15));
  const float y = static_cast<float>(100 + rand_float(30, 40));
  ASSERT_LT(slot, 30);
  EXPECT_EQ(draws_made([] { update_bomb(); }, seed), slot + 4);
  const BombSmokeRecord& s = BombSmoke[static_cast<std::size_t>(slot)];
  EXPECT_EQ(test::on_count(BombSmoke), 1);
  EXPECT_EQ(s.on, 1);
  EXPECT_EQ(s.age, 0);
  // Spawned, then moved once by its drift in the same frame.
  EXPECT_FLOAT_EQ(s.vx, static_cast<float>(0.1 * nova::cos(a)));
  EXPECT_FLOAT_EQ(s.vy, static_cast<float>(0.1 * nova::sin(a)));
  EXPECT_GT(s.vy, 0.09f);
  EXPECT_FLOAT_EQ(s.x, x + s.vx);
  EXPECT_FLOAT_EQ(s.y, y + s.vy);
}

// A puff at age 20 shows once more with the degenerate cell, faded to 15, then goes.
TEST_F(BombTest, SmokeAgesOnTheSixFrameCycleAndEndsPastTwenty) {
  Bomb.active = 1;
  Bomb.frame = 40;
  for (BombSmokeRecord& s : BombSmoke) s.on = 1;  // no draws for spawning
  set_render_preset(PRESET_ADD_LINEAR);
  BombSmoke[29] = {1, 0.5f, 0.25f, 100, 200, 20};
  FrameCounters.cycle6 = 2;
  update_bomb();
  EXPECT_EQ(BombSmoke[29].on, 1);
  EXPECT_FLOAT_EQ(BombSmoke[29].x, 100.5f);
  EXPECT_EQ(QuadBatch[0].tu, 0.0f);
  EXPECT_EQ(QuadBatch[2].tv, 0.0f);
  EXPECT_EQ(QuadBatch[0].color, 0x0F0F0F0Fu);
  EXPECT_FLOAT_EQ(QuadBatch[0].sx, 100.5f - 12);
  EXPECT_FLOAT_EQ(QuadBatch[2].sy, 200.25f + 12);
  EXPECT_EQ(render_states().texture_mag, MAG_NEAREST);  // the flash's preset, also after its 30 frames

  FrameCounters.cycle6 = 0;
  seed_random(9);
  update_bomb();
  EXPECT_EQ(BombSmoke[29].on, 0);
  seed_random(9);
  for (int k = 0; k < 29; ++k) EXPECT_EQ(BombSmoke[k].age, rand_int(2, 3)) << k;
}

TEST_F(BombTest, SmokeRestsWhileNoBombRuns) {
  BombSmoke[3] = {1, 0.5f, 0.25f, 100, 200, 7};
  FrameCounters.cycle6 = 0;
  EXPECT_EQ(draws_made([] { update_bomb(); }), 0);
  EXPECT_EQ(BombSmoke[3].x, 100);
  EXPECT_EQ(BombSmoke[3].age, 7);
}

// A ring takes the first free slot with the heavy explosion panned by x; with all 20 busy there
// is neither a ring nor a sound.
TEST_F(BombSound, BlastRingSpawnsInTheFirstFreeSlotWithItsSound) {
  for (BlastRingRecord& r : BlastRing) r.on = 1;
  BlastRing[6] = {0, 1, 2, 99};
  spawn_blast_ring(40, 300);
  EXPECT_EQ(BlastRing[6].on, 1);
  EXPECT_EQ(BlastRing[6].x, 40);
  EXPECT_EQ(BlastRing[6].age, 0);
  EXPECT_EQ(sound_playing(SOUND_BAKUB), 1);
  EXPECT_EQ(SoundChannels[SOUND_BAKUB].pan, -1875);
  play_sound(SOUND_BAKUB, PLAY_STOP);
  spawn_blast_ring(300, 300);
  EXPECT_EQ(sound_playing(SOUND_BAKUB), 0);
  EXPECT_EQ(SoundChannels[SOUND_BAKUB].pan, -1875);
}

TEST_F(BombTest, BlastRingsGrowFadeAndEndAfter127Draws) {
  BlastRing[4] = {1, 100, 200, 0};
  draw_blast_rings();
  EXPECT_EQ(BlastRing[4].age, 2);
  EXPECT_FLOAT_EQ(QuadBatch[0].sx, 100 - 1.6f);
  EXPECT_FLOAT_EQ(QuadBatch[2].sy, 200 + 1.6f);
  EXPECT_FLOAT_EQ(QuadBatch[0].tu, 0.754f);
  EXPECT_FLOAT_EQ(QuadBatch[2].tv, 0.996f);
  EXPECT_EQ(QuadBatch[1].color, 0xFDFDFDFDu);
  EXPECT_EQ(render_states().texture_mag, MAG_LINEAR);
  int draws = 1;
  while (BlastRing[4].on && draws < 500) {
    draw_blast_rings();
    draws += BlastRing[4].on;
  }
  EXPECT_EQ(draws, 127);
  EXPECT_FLOAT_EQ(QuadBatch[0].sx, static_cast<float>(100 - 254 * 0.8));
  EXPECT_EQ(QuadBatch[0].color, 0x01010101u);
}

// --- The strike -------------------------------------------------------------------------------

// One enemy pool of the strike: its box offsets from the truncated centre, the age gate and its
// death effects.
struct PoolRule {
  const char* name;
  EnemyType type;
  int left, top, right, bottom;
  int min_age;
  int explosion, debris;
  bool ring;
};

const PoolRule kPools[] = {
    {"fighter", ENEMY_FIGHTER, -8, -8, 8, 8, 0, 30, 10, false},
    {"ground gun", ENEMY_GROUND_GUN, -12, -12, 12, 12, 0, 40, 10, false},
    {"carrier rider", ENEMY_CARRIER_RIDER, -12, -12, 12, 12, 0, 40, 10, true},
    {"carrier", ENEMY_CARRIER, -12, -24, 12, 24, 0, 45, 20, true},
    {"low flier", ENEMY_LOW_FLIER, -8, -8, 8, 8, 141, 30, 10, false},
    {"hunter", ENEMY_HUNTER, -8, -8, 8, 16, 0, 45, 20, true},
    {"pod ship", ENEMY_POD_SHIP, -60, -30, 60, 30, 0, 55, 20, true},
    {"drifter", ENEMY_DRIFTER, -8, -8, 8, 8, 0, 40, 10, false},
    {"box patrol", ENEMY_BOX_PATROL, -8, -8, 8, 8, 0, 40, 10, false},
    {"missile ship", ENEMY_MISSILE_SHIP, -32, -32, 32, 32, 0, 55, 20, false},
    {"looper", ENEMY_LOOPER, -8, -8, 8, 8, 0, 40, 10, false},
    {"spin turret", ENEMY_SPIN_TURRET, -8, -8, 8, 8, 0, 40, 10, false},
    {"gunship", ENEMY_GUNSHIP, -16, -8, 16, 8, 0, 35, 10, false},
    {"battleship", ENEMY_BATTLESHIP, -32, -16, 32, 16, 0, 50, 20, false},
    {"weaver", ENEMY_WEAVER, -8, -8, 8, 8, 0, 30, 10, false},
    {"fader", ENEMY_FADER, -8, -8, 8, 8, 251, 35, 10, false},
    {"aiming cruiser", ENEMY_AIMING_CRUISER, -16, -16, 16, 16, 0, 45, 20, false},
};

Enemy& place(EnemyType type, int slot, float x, float y, int hit_points, int age = 1000) {
  Enemy& e = test::place_enemy(type, slot, x, y, hit_points, age, 100);
  e.vx = 0.5f;
  return e;
}

// Boxes that touch the column's edges from outside are not struck; one pixel further in they are.
TEST_F(BombTest, EveryEnemyPoolIsStruckWithItsBox) {
  for (const PoolRule& p : kPools) {
    SCOPED_TRACE(p.name);
    struct Probe {
      float x, y;
      bool hit;
    } const probes[] = {
        {110.0f - p.right, 200, false}, {111.0f - p.right, 200, true},   {210.0f - p.left, 200, false},
        {209.0f - p.left, 200, true},   {160, 100.0f - p.bottom, false}, {160, 101.0f - p.bottom, true},
        {160, 300.0f - p.top, false},   {160, 299.0f - p.top, true},
    };
    for (const Probe& q : probes) {
      SetUp();
      column_bomb();
      const Enemy& e = place(p.type, 1, q.x, q.y, 20);
      bomb_strike();
      EXPECT_EQ(e.hit_points, q.hit ? 11 : 20) << q.x << ", " << q.y;
      EXPECT_EQ(e.flash, q.hit ? 1 : 0) << q.x << ", " << q.y;
      EXPECT_EQ(e.active, 1);
    }
  }
}

// The destroyed: those the strike leaves below 1, and those already below 1 anywhere.
TEST_F(BombTest, EnemiesLeftWithoutHitPointsExplodeScoreAndRing) {
  for (const PoolRule& p : kPools) {
    SCOPED_TRACE(p.name);
    SetUp();
    column_bomb();
    const Enemy& struck = place(p.type, 0, 160, 200, 9);
    const Enemy& dead_outside = place(p.type, 1, 20, 450, 0);
    bomb_strike();
    EXPECT_EQ(struck.active, 0);
    EXPECT_EQ(struck.flash, 0);
    EXPECT_EQ(dead_outside.active, 0);
    EXPECT_EQ(Score, 200);
    ASSERT_EQ(test::active_count(Explosion), 2);
    EXPECT_EQ(Explosion[0].size, p.explosion);
    EXPECT_EQ(Explosion[0].drift_x, 0.5f);
    EXPECT_EQ(Explosion[1].x, 20);
    EXPECT_EQ(test::active_count(Debris), 2 * p.debris);
    EXPECT_EQ(test::on_count(BlastRing), p.ring ? 2 : 0);
    if (p.ring) {
      EXPECT_EQ(BlastRing[1].y, 450);
    }
    EXPECT_EQ(Hand.kills, 0);
  }
}

// Too young to be struck is also too young to be destroyed.
TEST_F(BombTest, AgeGatesSpareYoungLowFliersAndFaders) {
  for (const PoolRule& p : kPools) {
    if (p.min_age == 0) continue;
    SCOPED_TRACE(p.name);
    SetUp();
    column_bomb();
    const Enemy& young = place(p.type, 0, 160, 200, 0, p.min_age - 1);
    const Enemy& old_enough = place(p.type, 1, 160, 200, 20, p.min_age);
    bomb_strike();
    EXPECT_EQ(young.active, 1);
    EXPECT_EQ(young.flash, 0);
    EXPECT_EQ(young.hit_points, 0);
    EXPECT_EQ(old_enough.hit_points, 11);
  }
}

// The pools are struck in their order, so with one explosion slot free the carrier rider (third)
// takes it before the carrier (fourth).
TEST_F(BombTest, PoolsAreStruckInTheirOrder) {
  column_bomb();
  for (ExplosionRecord& e : Explosion) e.active = 1;
  Explosion[7].active = 0;
  place(ENEMY_CARRIER, 0, 160, 200, 1);
  place(ENEMY_CARRIER_RIDER, 0, 170, 200, 1);
  bomb_strike();
  EXPECT_EQ(Explosion[7].size, 40);
  EXPECT_EQ(Explosion[7].x, 170);
}

TEST_F(BombTest, StrikesOnlyOnTwoFramesOfSixWithLifeLeft) {
  struct Case {
    int cycle6, life, active;
    bool strikes;
  } const cases[] = {{0, 10, 1, true},  {1, 1, 1, true},  {2, 10, 1, false},
                     {5, 10, 1, false}, {0, 0, 1, false}, {0, 10, 0, false}};
  for (const Case& c : cases) {
    SetUp();
    column_bomb();
    FrameCounters.cycle6 = c.cycle6;
    Player.life = c.life;
    Bomb.active = c.active;
    const Enemy& e = place(ENEMY_FIGHTER, 0, 160, 200, 20);
    const Enemy& dead = place(ENEMY_FIGHTER, 1, 20, 450, 0);
    RoundBullet[0] = {1, 0, 0, 160, 200, 0};
    bomb_strike();
    EXPECT_EQ(e.hit_points, c.strikes ? 11 : 20) << c.cycle6 << " " << c.life << " " << c.active;
    EXPECT_EQ(dead.active, c.strikes ? 0 : 1);
    EXPECT_EQ(RoundBullet[0].active, c.strikes ? 0 : 1);
  }
}

// An item has one hit point: the first strike destroys it, with its points, the blood sound and
// a burst, and it is lost to the hand.
TEST_F(BombSound, ItemsInTheColumnAreDestroyedAtTheFirstStrike) {
  column_bomb();
  Enemy& item = Item[3];
  item.active = 1;
  item.x = 150;
  item.y = 250;
  item.hit_points = 1;
  item.score = 500;
  Enemy& beside = Item[4];
  beside = item;
  beside.x = 110 - 8;  // its box touches the column from the left
  bomb_strike();
  EXPECT_EQ(item.active, 0);
  EXPECT_EQ(item.flash, 0);
  EXPECT_EQ(Score, 500);
  EXPECT_EQ(sound_playing(SOUND_BLOOD), 1);
  ASSERT_EQ(test::active_count(ItemBurst), 1);
  EXPECT_EQ(ItemBurst[0].x, 150);
  EXPECT_EQ(beside.active, 1);
  EXPECT_EQ(beside.hit_points, 1);
}

struct BulletPool {
  const char* name;
  int half_width, half_height;
  std::function<void(float, float)> place;
  std::function<bool()> on;
};

template <typename Pool>
BulletPool bullet_pool(const char* name, int hw, int hh, Pool& pool) {
  return {name, hw, hh,
          [&pool](float x, float y) {
            pool[2] = {};
            pool[2].active = 1;
            pool[2].x = x;
            pool[2].y = y;
          },
          [&pool] { return pool[2].active != 0; }};
}

TEST_F(BombTest, BulletsInTheColumnAreRemovedForOnePointEach) {
  const BulletPool pools[] = {
      bullet_pool("RoundBullet", 4, 4, RoundBullet), bullet_pool("KindBullet", 4, 4, KindBullet),
      bullet_pool("CarrierBomb", 8, 8, CarrierBomb), bullet_pool("SpinningShot", 8, 8, SpinningShot),
      bullet_pool("Spinner", 8, 8, Spinner),         bullet_pool("RisingShot", 4, 4, RisingShot),
      bullet_pool("PodBullet", 4, 4, PodBullet),     bullet_pool("HomingMissile", 3, 3, HomingMissile),
  };
  for (const BulletPool& p : pools) {
    SCOPED_TRACE(p.name);
    struct Probe {
      float x, y;
      bool hit;
    } const probes[] = {
        {110.0f - p.half_width, 200, false},  {111.0f - p.half_width, 200, true},   {210.0f + p.half_width, 200, false},
        {209.0f + p.half_width, 200, true},   {160, 100.0f - p.half_height, false}, {160, 101.0f - p.half_height, true},
        {160, 300.0f + p.half_height, false}, {160, 299.0f + p.half_height, true},
    };
    for (const Probe& q : probes) {
      SetUp();
      column_bomb();
      p.place(q.x, q.y);
      bomb_strike();
      EXPECT_EQ(p.on(), !q.hit) << q.x << ", " << q.y;
      EXPECT_EQ(Score, q.hit ? 1 : 0) << q.x << ", " << q.y;
    }
  }
}

// A beam left over from the boss phase is struck along its length but for five pixels at
// each end; the column is 110..210 x 100..300.
TEST_F(BombTest, BeamsInTheColumnAreRemovedShortOfTheirEnds) {
  struct Case {
    float x, top, bottom;
    bool hit;
  } const cases[] = {{160, 0, 500, true},    {212, 0, 500, true},  {213, 0, 500, false}, {160, 294, 500, true},
                     {160, 295, 500, false}, {160, 0, 105, false}, {160, 0, 106, true}};
  for (const Case& c : cases) {
    SetUp();
    column_bomb();
    BossBeam[4] = {1, 0.7f, c.x, c.top, c.bottom, 10};
    bomb_strike();
    EXPECT_EQ(BossBeam[4].active, c.hit ? 0 : 1) << c.x << " " << c.top << ".." << c.bottom;
    EXPECT_EQ(Score, c.hit ? 1 : 0);
  }
}

// Burst pods are struck only before they burst; homing bombs take nine and explode below 1.
TEST_F(BombTest, BurstPodsAndHomingBombsTakeDamage) {
  column_bomb();
  Enemy& pod = place(ENEMY_BURST_POD, 0, 160, 200, 9);
  Enemy& bursting = place(ENEMY_BURST_POD, 1, 160, 200, 9);
  bursting.frame = 2;
  Enemy& tough = place(ENEMY_BURST_POD, 2, 160, 200, 20);
  tough.frame = 1;
  HomingBomb[0] = {1, 0.25f, 0.75f, 150, 150, 0, 20};
  HomingBomb[1] = {1, 0.25f, 0.75f, 150, 250, 0, 9};
  bomb_strike();
  EXPECT_EQ(pod.active, 0);
  EXPECT_EQ(bursting.active, 1);
  EXPECT_EQ(bursting.hit_points, 9);
  EXPECT_EQ(tough.hit_points, 11);
  EXPECT_EQ(tough.flash, 1);
  EXPECT_EQ(HomingBomb[0].hit_points, 11);
  EXPECT_EQ(HomingBomb[0].active, 1);
  EXPECT_EQ(HomingBomb[1].active, 0);
  EXPECT_EQ(Score, 100 + 50);
  EXPECT_EQ(test::active_count(Debris), 0);
  ASSERT_EQ(test::active_count(Explosion), 2);
  EXPECT_EQ(Explosion[0].size, 40);
  EXPECT_EQ(Explosion[1].size, 35);
  EXPECT_EQ(Explosion[1].drift_y, 0.75f);
  EXPECT_EQ(Explosion[1].y, 250);
}

}  // namespace
}  // namespace nova
