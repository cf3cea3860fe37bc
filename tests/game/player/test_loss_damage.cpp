// The ship's collisions: the box of every bullet pool and rammable enemy, the cost of several
// contacts in one frame, the gates, and ramming without score.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "game/boss/boss_projectiles.h"
#include "game/player/player_ops.h"
#include "player_world.h"

namespace nova {
namespace {

class ShipDamage : public ::testing::Test {
 protected:
  void SetUp() override { test::reset_loss_world(); }
};

// One bullet pool: puts a bullet at (x, y) in slot k and tells whether slot k is still on.
struct BulletPool {
  const char* name;
  int half_width, half_height;
  std::function<void(int, float, float)> place;
  std::function<bool(int)> on;
};

template <typename Pool>
BulletPool bullet_pool(const char* name, int hw, int hh, Pool& pool) {
  return {name, hw, hh,
          [&pool](int k, float x, float y) {
            pool[k] = {};
            pool[k].active = 1;
            pool[k].x = x;
            pool[k].y = y;
          },
          [&pool](int k) { return pool[k].active != 0; }};
}

// Cross bullets count once the boss phase has begun counting.
BulletPool cross_bullets() {
  BulletPool pool = bullet_pool("CrossBullet", 4, 4, CrossBullet);
  pool.place = [place = pool.place](int k, float x, float y) {
    BossPhaseCounter = 1;
    place(k, x, y);
  };
  return pool;
}

std::vector<BulletPool> bullet_pools() {
  return {bullet_pool("RoundBullet", 4, 4, RoundBullet),
          bullet_pool("KindBullet", 4, 4, KindBullet),
          bullet_pool("CarrierBomb", 8, 8, CarrierBomb),
          bullet_pool("SpinningShot", 12, 12, SpinningShot),
          bullet_pool("Spinner", 12, 12, Spinner),
          bullet_pool("RisingShot", 4, 4, RisingShot),
          bullet_pool("PodBullet", 4, 4, PodBullet),
          bullet_pool("HomingMissile", 3, 3, HomingMissile),
          bullet_pool("Seeker", 10, 10, Seeker),
          bullet_pool("HomingBomb", 4, 8, HomingBomb),
          cross_bullets()};
}

// The ship at (160, 400) has the bullet box 154..166 x 392..408 (half-open). A bullet whose
// box only touches it from the right or from below passes; one pixel closer it hits.
TEST_F(ShipDamage, EveryBulletPoolUsesItsHalfSize) {
  for (const BulletPool& pool : bullet_pools()) {
    SCOPED_TRACE(pool.name);
    struct Probe {
      float x, y;
      bool hit;
    } probes[] = {
        {166.0f + pool.half_width, 400, false},  {165.0f + pool.half_width, 400, true},
        {160, 408.0f + pool.half_height, false}, {160, 407.0f + pool.half_height, true},
        {154.0f - pool.half_width, 400, false},  {155.0f - pool.half_width, 400, true},
    };
    for (const Probe& p : probes) {
      test::reset_loss_world();
      pool.place(3, p.x, p.y);
      player_hit_by_bullets();
      EXPECT_EQ(pool.on(3), !p.hit) << p.x << ", " << p.y;
      EXPECT_EQ(Player.life, p.hit ? 7 : 10) << p.x << ", " << p.y;
    }
  }
}

// A beam hurts along its length but for five pixels at each end; cross bullets do nothing
// before the boss phase has begun counting.
TEST_F(ShipDamage, BeamsHurtShortOfTheirEndsAndCrossBulletsWaitForTheBossPhase) {
  struct Case {
    float x, top, bottom;
    bool hit;
  } cases[] = {
      {160, 300, 500, true},   // through the ship
      {167, 300, 500, true},   // 165..169 reaches into the box (154..166)
      {168, 300, 500, false},  // 166..170 only touches its right edge
      {160, 402, 600, true},   // start + 5 = 407: just inside (392..408)
      {160, 403, 600, false},  // start + 5 = 408: touches the box's bottom edge
      {160, 100, 397, false},  // end - 5 = 392: touches the box's top edge
      {160, 100, 398, true},
  };
  for (const Case& c : cases) {
    test::reset_loss_world();
    BossBeam[5] = {};
    BossBeam[5].active = 1;
    BossBeam[5].x = c.x;
    BossBeam[5].top = c.top;
    BossBeam[5].bottom = c.bottom;
    player_hit_by_bullets();
    EXPECT_EQ(BossBeam[5].active, c.hit ? 0 : 1) << c.x << " " << c.top << ".." << c.bottom;
    EXPECT_EQ(Player.life, c.hit ? 7 : 10) << c.x << " " << c.top << ".." << c.bottom;
  }
  test::reset_loss_world();
  BossPhaseCounter = 0;
  CrossBullet[0].active = 1;
  CrossBullet[0].x = Player.x;
  CrossBullet[0].y = Player.y;
  player_hit_by_bullets();
  EXPECT_EQ(CrossBullet[0].active, 1);
  EXPECT_EQ(Player.life, 10);
}

// The hurt flag is looked at once per frame, so every overlapping bullet costs 3; a hit that
// leaves no life starts no flash and bursts debris at the ship instead.
TEST_F(ShipDamage, EveryOverlappingBulletCostsThree) {
  struct Case {
    int life, bullets;
    int want_life, want_hurt, want_debris;
  } cases[] = {
      {10, 1, 7, 1, 0}, {10, 2, 4, 1, 0},  {10, 3, 1, 1, 0},
      {3, 1, 0, 0, 20}, {4, 2, -2, 1, 20},  // the first hit already set the flag
      {9, 3, 0, 1, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.life) + " life, " + std::to_string(c.bullets) + " bullets");
    test::reset_loss_world();
    Player.life = c.life;
    // Spread over pools and slots: the first three pools of the order.
    const std::vector<BulletPool> pools = bullet_pools();
    for (int b = 0; b < c.bullets; ++b) pools[b].place(5 + b, 158.0f + b, 401.0f);
    player_hit_by_bullets();
    EXPECT_EQ(Player.life, c.want_life);
    EXPECT_EQ(Player.hurt, c.want_hurt);
    for (int b = 0; b < c.bullets; ++b) EXPECT_FALSE(pools[b].on(5 + b)) << b;
    EXPECT_EQ(test::active_count(Debris), c.want_debris);
    if (c.want_debris) {
      EXPECT_EQ(Debris[0].x, 160.0f);
      EXPECT_EQ(Debris[0].y, 400.0f);
    }
  }
}

// While hurt, bombing or already lost, bullets and bodies pass through and stay.
TEST_F(ShipDamage, NoHitWhileHurtBombingOrLost) {
  struct Case {
    const char* name;
    int hurt, bomb, life;
  } cases[] = {{"hurt", 1, 0, 10}, {"bomb", 0, 1, 10}, {"lost", 0, 0, 0}, {"hurt and bomb", 1, 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::reset_loss_world();
    Player.hurt = c.hurt;
    Bomb.active = c.bomb;
    Player.life = c.life;
    RoundBullet[0] = {1, 0, 0, 160, 400, 0};
    Enemy& f = EnemyPools.fighter[0];
    f.active = 1;
    f.hit_points = 5;
    f.x = 160;
    f.y = 400;
    player_hit_by_bullets();
    player_hit_by_enemies();
    EXPECT_EQ(Player.life, c.life);
    EXPECT_EQ(RoundBullet[0].active, 1);
    EXPECT_EQ(f.active, 1);
    EXPECT_EQ(f.hit_points, 5);
    EXPECT_EQ(test::active_count(Explosion), 0);
  }
}

TEST_F(ShipDamage, HomingBombExplodesWithItsDriftOnTheShip) {
  HomingBomb[2] = {1, 0.5f, 1.5f, 158.0f, 404.0f, 1, 20};
  player_hit_by_bullets();
  EXPECT_EQ(HomingBomb[2].active, 0);
  EXPECT_EQ(Player.life, 7);
  ASSERT_EQ(test::active_count(Explosion), 1);
  EXPECT_EQ(Explosion[0].x, 158.0f);
  EXPECT_EQ(Explosion[0].y, 404.0f);
  EXPECT_EQ(Explosion[0].drift_x, 0.5f);
  EXPECT_EQ(Explosion[0].drift_y, 1.5f);
  EXPECT_EQ(Explosion[0].size, 35);
}

struct RamPool {
  const char* name;
  EnemyType type;
  int half_width, half_height;
  int min_age;  // the enemy rams only when older; 0: always
};

const RamPool kRamPools[] = {
    {"fighter", ENEMY_FIGHTER, 8, 8, 0},
    {"carrier", ENEMY_CARRIER, 12, 24, 0},
    {"carrier rider", ENEMY_CARRIER_RIDER, 12, 12, 0},
    {"low flier", ENEMY_LOW_FLIER, 8, 8, 140},
    {"hunter", ENEMY_HUNTER, 16, 16, 0},
    {"box patrol", ENEMY_BOX_PATROL, 8, 8, 0},
    {"missile ship", ENEMY_MISSILE_SHIP, 32, 32, 0},
    {"looper", ENEMY_LOOPER, 8, 8, 0},
    {"gunship", ENEMY_GUNSHIP, 8, 8, 0},
    {"battleship", ENEMY_BATTLESHIP, 32, 16, 150},
    {"weaver", ENEMY_WEAVER, 8, 8, 0},
    {"fader", ENEMY_FADER, 10, 10, 250},
    {"aiming cruiser", ENEMY_AIMING_CRUISER, 12, 12, 0},
};

Enemy& place_enemy(EnemyType type, int slot, float x, float y, int age) {
  Enemy& e = enemy_pool(type)[slot];
  e = Enemy{};
  e.active = 1;
  e.hit_points = 40;
  e.score = 500;
  e.age = age;
  e.x = x;
  e.y = y;
  return e;
}

// The ship's body box at (160, 400) is 156..164 x 394..406: each pool's box just touching it
// from the right or below passes, one pixel closer it rams.
TEST_F(ShipDamage, EveryRammablePoolUsesItsHalfSizeAndAgeGate) {
  for (const RamPool& pool : kRamPools) {
    SCOPED_TRACE(pool.name);
    struct Probe {
      float x, y;
      int age;
      bool rams;
    } probes[] = {
        {164.0f + pool.half_width, 400, 1000, false},  {163.0f + pool.half_width, 400, 1000, true},
        {160, 406.0f + pool.half_height, 1000, false}, {160, 405.0f + pool.half_height, 1000, true},
        {160, 400, pool.min_age, pool.min_age == 0},   {160, 400, pool.min_age + 1, true},
    };
    for (const Probe& p : probes) {
      test::reset_loss_world();
      const Enemy& e = place_enemy(pool.type, 1, p.x, p.y, p.age);
      player_hit_by_enemies();
      EXPECT_EQ(e.active, p.rams ? 0 : 1) << p.x << ", " << p.y << " age " << p.age;
      EXPECT_EQ(e.hit_points, p.rams ? 0 : 40);
      EXPECT_EQ(Player.life, p.rams ? 7 : 10);
      EXPECT_EQ(Player.hurt, p.rams ? 1 : 0);
    }
  }
}

TEST_F(ShipDamage, PoolsThatCannotRamPassThrough) {
  for (EnemyType type : {ENEMY_GROUND_GUN, ENEMY_POD_SHIP, ENEMY_DRIFTER, ENEMY_SPIN_TURRET, ENEMY_BURST_POD}) {
    const Enemy& e = place_enemy(type, 0, 160, 400, 1000);
    player_hit_by_enemies();
    EXPECT_EQ(e.active, 1) << ENEMY_POOL_NAME[type];
  }
  EXPECT_EQ(Player.life, 10);
}

// The enemy is destroyed with its explosion and debris, but its score is not given; every
// enemy touching in the same frame rams, and a ram that ends the game bursts the ship too.
TEST_F(ShipDamage, RammingDestroysWithoutScore) {
  Score = 1000;
  const Enemy& fighter = place_enemy(ENEMY_FIGHTER, 4, 150, 400, 1000);
  const Enemy& hunter = place_enemy(ENEMY_HUNTER, 0, 170, 404, 1000);
  player_hit_by_enemies();
  EXPECT_EQ(Score, 1000);
  EXPECT_EQ(Player.life, 4);
  EXPECT_EQ(fighter.active, 0);
  EXPECT_EQ(hunter.active, 0);
  ASSERT_EQ(test::active_count(Explosion), 2);
  EXPECT_EQ(Explosion[0].x, 150.0f);
  EXPECT_EQ(Explosion[0].size, 45);
  EXPECT_EQ(Explosion[1].x, 170.0f);
  EXPECT_EQ(test::active_count(Debris), 20);  // 10 per enemy, none at the ship

  test::reset_loss_world();
  Player.life = 2;
  place_enemy(ENEMY_LOOPER, 0, 165, 400, 1000);
  player_hit_by_enemies();
  EXPECT_EQ(Player.life, -1);
  EXPECT_EQ(Player.hurt, 0);
  EXPECT_EQ(test::active_count(Debris), 30);
  EXPECT_EQ(Debris[9].x, 165.0f);
  EXPECT_EQ(Debris[10].x, 160.0f);  // the ship's burst after the enemy's
  EXPECT_EQ(Debris[10].y, 400.0f);
}

TEST_F(ShipDamage, TouchReturnsTheRecordUnchangedWhenItMisses) {
  Enemy e;
  e.active = 1;
  e.hit_points = 9;
  e.x = 200;
  e.y = 400;
  e.score = 70;
  const Enemy out = player_touch_enemy(e, 8, 8);
  EXPECT_EQ(out.active, 1);
  EXPECT_EQ(out.hit_points, 9);
  e.active = 0;
  e.x = 160;
  EXPECT_EQ(player_touch_enemy(e, 8, 8).hit_points, 9);  // a free slot never touches
  EXPECT_EQ(Player.life, 10);
}

class ShipDamageSound : public ShipDamage {
 protected:
  void SetUp() override {
    ShipDamage::SetUp();
    sound_enabled = init_sound_mixer();
    ASSERT_EQ(load_sound(SOUND_DAMAGE, "SOUND\\damege.wav"), 1);
  }
  void TearDown() override {
    release_sounds();
    sound_enabled = 0;
  }
};

TEST_F(ShipDamageSound, HitSoundsPannedByTheShip) {
  Player.x = 32;
  RoundBullet[0] = {1, 0, 0, 32, 400, 0};
  player_hit_by_bullets();
  EXPECT_EQ(SoundChannels[SOUND_DAMAGE].pan, -2000);
  EXPECT_EQ(sound_playing(SOUND_DAMAGE), 1);
}

}  // namespace
}  // namespace nova
