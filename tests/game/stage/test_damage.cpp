// The shot damage checks of the enemy pools: every member's box edges, gates, death effects,
// the check order deciding which enemy a shot hits, and the burst pod's special rules.
#include <gtest/gtest.h>

#include <string>

#include "stage_world.h"

namespace nova {
namespace {

using test::active_count;

using Check = void (*)();

class Damage : public ::testing::Test {
 protected:
  void SetUp() override { test::reset_stage_world(); }

  static Enemy& place(EnemyType pool, int slot, float x, float y, int hp = 100) {
    return test::place_enemy(pool, slot, x, y, hp, 1000, 123);
  }

  // A light side shot (3 points, box x +- 4, y +- 4) in volley k.
  static SubShot& side_shot(int k, float x, float y) {
    PlayerShot[k].live = 1;
    PlayerShot[k].left = {1, x, y};
    return PlayerShot[k].left;
  }
};

struct Member {
  const char* name;
  Check check;
  EnemyType pool;
  int left, top, right, bottom;  // box edges relative to the truncated centre
};

const Member kMembers[] = {
    {"fighters", damage_fighters, ENEMY_FIGHTER, -8, -8, 8, 8},
    {"ground_guns", damage_ground_guns, ENEMY_GROUND_GUN, -12, -12, 12, 12},
    {"carriers", damage_carriers, ENEMY_CARRIER, -12, -24, 12, 24},
    {"riders", damage_carriers, ENEMY_CARRIER_RIDER, -12, -12, 12, 12},
    {"low_fliers", damage_low_fliers, ENEMY_LOW_FLIER, -8, -8, 8, 8},
    {"hunters", damage_hunters, ENEMY_HUNTER, -8, -8, 8, 16},
    {"pod_ships", damage_pod_ships, ENEMY_POD_SHIP, -60, -30, 60, 30},
    {"drifters", damage_drifters, ENEMY_DRIFTER, -8, -8, 8, 8},
    {"box_patrols", damage_box_patrols, ENEMY_BOX_PATROL, -8, -8, 8, 8},
    {"missile_ships", damage_missile_ships, ENEMY_MISSILE_SHIP, -32, -32, 32, 32},
    {"loopers", damage_loopers, ENEMY_LOOPER, -8, -8, 8, 8},
    {"spin_turrets", damage_spin_turrets, ENEMY_SPIN_TURRET, -8, -8, 8, 8},
    {"gunships", damage_gunships, ENEMY_GUNSHIP, -16, -8, 16, 8},
    {"battleships", damage_battleships, ENEMY_BATTLESHIP, -32, -16, 32, 16},
    {"weavers", damage_weavers, ENEMY_WEAVER, -8, -8, 8, 8},
    {"faders", damage_faders, ENEMY_FADER, -8, -8, 8, 8},
    {"aiming_cruisers", damage_aiming_cruisers, ENEMY_AIMING_CRUISER, -16, -16, 16, 16},
    {"burst_pods", damage_burst_pods, ENEMY_BURST_POD, -6, -6, 6, 6},
};

// A shot touching an edge of the box from outside passes; one pixel further in, it hits. The
// box is built around the truncated centre (100.7, 200.7 counts as 100, 200).
TEST_F(Damage, EachMemberUsesItsBox) {
  struct Probe {
    const char* edge;
    int dx, dy;  // shot centre relative to (100, 200), given the edge offsets below
    bool hit;
  };
  for (const Member& m : kMembers) {
    const int cx = 100, cy = 200;
    const int mid_y = cy + (m.top + m.bottom) / 2;
    const Probe probes[] = {
        {"right", m.right + 4, mid_y - cy, false},
        {"right", m.right + 3, mid_y - cy, true},
        {"left", m.left - 4, mid_y - cy, false},
        {"left", m.left - 3, mid_y - cy, true},
        {"bottom", 0, m.bottom + 4, false},
        {"bottom", 0, m.bottom + 3, true},
        {"top", 0, m.top - 4, false},
        {"top", 0, m.top - 3, true},
    };
    for (const Probe& p : probes) {
      SetUp();
      Enemy& e = place(m.pool, 0, cx + 0.7f, cy + 0.7f);
      SubShot& shot = side_shot(0, static_cast<float>(cx + p.dx), static_cast<float>(cy + p.dy));
      m.check();
      SCOPED_TRACE(std::string(m.name) + " " + p.edge + (p.hit ? " inside" : " touching"));
      EXPECT_EQ(e.hit_points, p.hit ? 97 : 100);
      EXPECT_EQ(e.flash, p.hit ? 1 : 0);
      EXPECT_EQ(shot.on, p.hit ? 0 : 1);
    }
  }
}

// A destroyed enemy scores once, leaves its slot, and gets its explosion, debris and ring.
TEST_F(Damage, DestroyedEnemiesLeaveTheirEffects) {
  struct Case {
    const char* name;
    Check check;
    EnemyType pool;
    int explosion, debris;
    bool ring;
  };
  const Case cases[] = {
      {"fighters", damage_fighters, ENEMY_FIGHTER, 30, 10, false},
      {"ground_guns", damage_ground_guns, ENEMY_GROUND_GUN, 40, 10, false},
      {"carriers", damage_carriers, ENEMY_CARRIER, 45, 20, true},
      {"riders", damage_carriers, ENEMY_CARRIER_RIDER, 40, 10, true},
      {"low_fliers", damage_low_fliers, ENEMY_LOW_FLIER, 30, 10, false},
      {"hunters", damage_hunters, ENEMY_HUNTER, 45, 20, true},
      {"pod_ships", damage_pod_ships, ENEMY_POD_SHIP, 55, 20, true},
      {"drifters", damage_drifters, ENEMY_DRIFTER, 40, 10, false},
      {"box_patrols", damage_box_patrols, ENEMY_BOX_PATROL, 40, 10, false},
      {"missile_ships", damage_missile_ships, ENEMY_MISSILE_SHIP, 55, 20, false},
      {"loopers", damage_loopers, ENEMY_LOOPER, 40, 10, false},
      {"spin_turrets", damage_spin_turrets, ENEMY_SPIN_TURRET, 40, 10, false},
      {"gunships", damage_gunships, ENEMY_GUNSHIP, 35, 10, false},
      {"battleships", damage_battleships, ENEMY_BATTLESHIP, 50, 20, false},
      {"weavers", damage_weavers, ENEMY_WEAVER, 30, 10, false},
      {"faders", damage_faders, ENEMY_FADER, 35, 10, false},
      {"aiming_cruisers", damage_aiming_cruisers, ENEMY_AIMING_CRUISER, 45, 20, false},
      {"burst_pods", damage_burst_pods, ENEMY_BURST_POD, 35, 0, false},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.name);
    Enemy& e = place(c.pool, 1, 150, 250, 1);
    e.vx = 0.5f;
    e.vy = -0.25f;
    PlayerShot[0].live = 1;
    PlayerShot[0].centre = {1, 150, 250};  // 6 points: far below 0
    c.check();
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(e.flash, 0);
    EXPECT_EQ(e.hit_points, -5);
    EXPECT_EQ(Score, 123);
    ASSERT_EQ(active_count(Explosion), 1);
    EXPECT_EQ(Explosion[0].size, c.explosion);
    EXPECT_EQ(Explosion[0].x, 150.0f);
    EXPECT_EQ(Explosion[0].drift_x, 0.5f);
    EXPECT_EQ(active_count(Debris), c.debris);
    EXPECT_EQ(BlastRing[0].on, c.ring ? 1 : 0);
    c.check();  // destroyed once: its slot is free now
    EXPECT_EQ(Score, 123);
  }
}

// The checks run in the frame's order, and each removes the shots that hit: the first pool in
// that order takes a shot that several enemies overlap, and within a pool the lowest slot.
TEST_F(Damage, CheckOrderDecidesWhichEnemyIsHit) {
  const Check frame_order[] = {
      damage_homing_bombs, damage_kind_bullets,  damage_burst_pods, damage_fighters,        damage_ground_guns,
      damage_carriers,     damage_low_fliers,    damage_hunters,    damage_pod_ships,       damage_drifters,
      damage_box_patrols,  damage_missile_ships, damage_loopers,    damage_spin_turrets,    damage_gunships,
      damage_battleships,  damage_weavers,       damage_faders,     damage_aiming_cruisers,
  };
  auto run_frame = [&] {
    for (Check c : frame_order) c();
  };
  Enemy& gun = place(ENEMY_GROUND_GUN, 0, 100, 100);
  Enemy& fighter_high = place(ENEMY_FIGHTER, 3, 100, 100);
  Enemy& fighter_low = place(ENEMY_FIGHTER, 1, 100, 100);
  Enemy& pod = place(ENEMY_BURST_POD, 5, 100, 100);
  pod.age = 10;
  Enemy& cruiser = place(ENEMY_AIMING_CRUISER, 0, 100, 100);

  struct Expect {
    int pod, fighter_low, fighter_high, gun, cruiser;
  };
  const Expect after_each_shot[] = {
      {97, 100, 100, 100, 100},  // the burst pod's check comes before every enemy pool
      {97, 97, 100, 100, 100},   // then the fighters, lowest slot first
      {97, 94, 100, 100, 100},
  };
  for (const Expect& x : after_each_shot) {
    side_shot(0, 100, 100);
    run_frame();
    EXPECT_EQ(pod.hit_points, x.pod);
    EXPECT_EQ(fighter_low.hit_points, x.fighter_low);
    EXPECT_EQ(fighter_high.hit_points, x.fighter_high);
    EXPECT_EQ(gun.hit_points, x.gun);
    EXPECT_EQ(cruiser.hit_points, x.cruiser);
    pod.frame = 2;  // bursting from now on: no longer hittable
  }
  // Two shots in one frame: the lowest fighter takes both.
  side_shot(0, 100, 100);
  side_shot(1, 100, 100);
  run_frame();
  EXPECT_EQ(fighter_low.hit_points, 88);
  EXPECT_EQ(fighter_high.hit_points, 100);
}

TEST_F(Damage, GatesLetShotsPass) {
  struct Case {
    Check check;
    EnemyType pool;
    int age;
    bool hit;
  };
  const Case cases[] = {
      {damage_low_fliers, ENEMY_LOW_FLIER, 140, false},
      {damage_low_fliers, ENEMY_LOW_FLIER, 141, true},
      {damage_faders, ENEMY_FADER, 250, false},
      {damage_faders, ENEMY_FADER, 251, true},
  };
  for (const Case& c : cases) {
    SetUp();
    Enemy& e = place(c.pool, 0, 60, 60, 1);
    e.age = c.age;
    SubShot& shot = side_shot(0, 60, 60);
    c.check();
    SCOPED_TRACE(c.age);
    EXPECT_EQ(shot.on, c.hit ? 0 : 1);  // not consumed: it flies on
    EXPECT_EQ(e.active, c.hit ? 0 : 1);
  }
}

TEST_F(Damage, OldBurstPodIsDestroyedWithoutAHit) {
  Enemy& old_pod = place(ENEMY_BURST_POD, 0, 50, 50, 40);
  old_pod.age = 2001;
  Enemy& young_pod = place(ENEMY_BURST_POD, 1, 50, 50, 40);
  young_pod.age = 2000;
  damage_burst_pods();
  EXPECT_EQ(old_pod.active, 0);
  EXPECT_EQ(young_pod.active, 1);
  EXPECT_EQ(Score, 123);
  EXPECT_EQ(Explosion[0].size, 35);
  EXPECT_EQ(active_count(Debris), 0);
}

TEST_F(Damage, BurstingPodsCannotBeHit) {
  for (int frame : {2, 3}) {
    SetUp();
    Enemy& pod = place(ENEMY_BURST_POD, 0, 50, 50, 1);
    pod.frame = frame;
    pod.age = 2500;
    SubShot& shot = side_shot(0, 50, 50);
    damage_burst_pods();
    EXPECT_EQ(pod.active, 1) << frame;
    EXPECT_EQ(shot.on, 1) << frame;
  }
}

TEST_F(Damage, NothingIsDamagedOnceTheShipIsLost) {
  for (const Member& m : kMembers) {
    SetUp();
    Player.life = 0;
    Enemy& e = place(m.pool, 0, 80, 80, 1);
    e.age = 2500;  // an old burst pod too
    SubShot& shot = side_shot(0, 80, 80);
    m.check();
    EXPECT_EQ(e.active, 1) << m.name;
    EXPECT_EQ(shot.on, 1) << m.name;
  }
}

}  // namespace
}  // namespace nova
