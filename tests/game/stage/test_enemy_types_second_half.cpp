// The later enemy types, frame by frame: their firing moments over a life, the shake draws of
// their pictures, the box patrol's path, the looper's and gunship's removal, the weaver's
// turns, the fader's dash and the aiming cruiser's turning and moving windows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/trig.h"
#include "stage_world.h"

namespace nova {
namespace {

using test::active_count;
using test::spawn;
using test::step;

class LaterEnemyTypes : public ::testing::Test {
 protected:
  void SetUp() override { test::reset_stage_world(); }
};

// New bullets of one frame, by pool.
struct Volley {
  int age;
  int kind = 0, round = 0, bombs = 0;
  bool operator==(const Volley&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Volley& v) {
  return os << "{age " << v.age << ": kind " << v.kind << ", round " << v.round << ", bombs " << v.bombs << "}";
}

// Steps the enemy until it is gone or `frames` have passed; the bullet pools are emptied after
// every frame, so each volley is counted on its own.
std::vector<Volley> volleys_over_life(Enemy& e, void (*op)(), int frames) {
  std::vector<Volley> out;
  for (int f = 0; f < frames && e.active; ++f) {
    step(op);
    const Volley v{e.age, active_count(KindBullet), active_count(RoundBullet), active_count(HomingBomb)};
    if (v.kind || v.round || v.bombs) out.push_back(v);
    KindBullet = {};
    RoundBullet = {};
    HomingBomb = {};
  }
  return out;
}

TEST_F(LaterEnemyTypes, EachTypeFiresAtItsFireClockOverItsLife) {
  struct Case {
    const char* name;
    EnemyType pool;
    int opcode;
    float x, y;
    void (*op)();
    int frames;
    std::vector<Volley> expected;
  };
  const std::vector<Case> cases = {
      // Three aimed bullets every 601 frames; it drifts off the right edge at age 955.
      {"drifter", ENEMY_DRIFTER, OP_DRIFTER, -30, 100, update_draw_drifters, 2000, {{250, 3}, {851, 3}}},
      // Once in its life.
      {"box patrol", ENEMY_BOX_PATROL, OP_BOX_PATROL, -16, 100, update_draw_box_patrols, 2000, {{250, 0, 1}}},
      // Every 451 frames until it goes at age 3251.
      {"looper",
       ENEMY_LOOPER,
       OP_LOOPER,
       160,
       200,
       update_draw_loopers,
       4000,
       {{250, 0, 1}, {701, 0, 1}, {1152, 0, 1}, {1603, 0, 1}, {2054, 0, 1}, {2505, 0, 1}, {2956, 0, 1}}},
      // Riding a scroll of 0.5 it passes the bottom edge at age 825.
      {"spin turret",
       ENEMY_SPIN_TURRET,
       OP_SPIN_TURRET,
       160,
       100,
       update_draw_spin_turrets,
       900,
       {{250, 0, 1}, {526, 0, 1}, {802, 0, 1}}},
      // Its two streams on every 101st frame, and one homing bomb.
      {"gunship",
       ENEMY_GUNSHIP,
       OP_GUNSHIP,
       -32,
       0,
       update_draw_gunships,
       700,
       {{101, 2}, {202, 2}, {260, 0, 0, 1}, {303, 2}, {404, 2}, {505, 2}, {606, 2}}},
      {"fader", ENEMY_FADER, OP_FADER, 20, 60, update_draw_faders, 900, {{400, 0, 1}}},
      // Two volleys every 251 frames while younger than 2250; it then leaves upward.
      {"battleship",
       ENEMY_BATTLESHIP,
       OP_BATTLESHIP,
       0,
       320,
       update_draw_battleships,
       5000,
       {{600, 7, 1},
        {650, 6},
        {851, 7, 1},
        {901, 6},
        {1102, 7, 1},
        {1152, 6},
        {1353, 7, 1},
        {1403, 6},
        {1604, 7, 1},
        {1654, 6},
        {1855, 7, 1},
        {1905, 6},
        {2106, 7, 1},
        {2156, 6}}},
      {"weaver", ENEMY_WEAVER, OP_WEAVER, 160, -32, update_draw_weavers, 2000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::reset_stage_world();
    Enemy& e = spawn(c.pool, c.opcode, c.x, c.y, 0);
    if (c.pool == ENEMY_SPIN_TURRET) e.vy = 0.5f;
    EXPECT_EQ(volleys_over_life(e, c.op, c.frames), c.expected);
    if (c.pool != ENEMY_GUNSHIP) {
      EXPECT_EQ(e.active, 0) << "still there after " << c.frames << " frames";
    }
  }
}

TEST_F(LaterEnemyTypes, BattleshipRisesOffTheTopAfterAge2500) {
  Enemy& ship = spawn(ENEMY_BATTLESHIP, OP_BATTLESHIP, 0, 320, 0);
  while (ship.active) {
    const float y = ship.y;
    step(update_draw_battleships);
    if (!ship.active) {
      EXPECT_LT(y, -64);
      EXPECT_GT(ship.age, 2500);
    }
  }
}

// A shaking enemy jitters by draws of the game's sequence: one pair for the whole picture, or
// one pair per quad for the looper, and one for the battleship's hull and another for its deck.
TEST_F(LaterEnemyTypes, ShakeDrawsOnePairPerSharedPicture) {
  struct Case {
    const char* name;
    EnemyType pool;
    int opcode;
    void (*op)();
    int other_draws;  // made every frame whether it shakes or not
    int pairs;        // while shake is 2 or more
  };
  const Case cases[] = {
      {"drifter", ENEMY_DRIFTER, OP_DRIFTER, update_draw_drifters, 0, 1},
      {"box patrol", ENEMY_BOX_PATROL, OP_BOX_PATROL, update_draw_box_patrols, 0, 1},
      {"missile ship", ENEMY_MISSILE_SHIP, OP_MISSILE_SHIP, update_draw_missile_ships, 0, 1},
      {"looper", ENEMY_LOOPER, OP_LOOPER, update_draw_loopers, 0, 2},
      {"spin turret", ENEMY_SPIN_TURRET, OP_SPIN_TURRET, update_draw_spin_turrets, 0, 1},
      {"gunship", ENEMY_GUNSHIP, OP_GUNSHIP, update_draw_gunships, 0, 1},
      {"battleship", ENEMY_BATTLESHIP, OP_BATTLESHIP, update_draw_battleships, 0, 2},
      {"weaver", ENEMY_WEAVER, OP_WEAVER, update_draw_weavers, 0, 1},
      {"fader", ENEMY_FADER, OP_FADER, update_draw_faders, 0, 1},
      {"aiming cruiser", ENEMY_AIMING_CRUISER, OP_AIMING_CRUISER, update_draw_aiming_cruisers, 1, 1},
  };
  for (const Case& c : cases) {
    for (int shake : {0, 1, 5}) {
      SCOPED_TRACE(std::string(c.name) + " shake " + std::to_string(shake));
      test::reset_stage_world();
      Enemy& e = spawn(c.pool, c.opcode, 160, 200, 0);
      e.shake = shake;
      const int pairs = shake == 0 ? 0 : (shake == 1 ? 1 : c.pairs);
      EXPECT_EQ(test::draws_made([&] { step(c.op); }), c.other_draws + 2 * pairs);
      EXPECT_EQ(e.shake, shake - pairs);
    }
  }
}

// Right, down, left, up and off to the right; param 1 flies the mirror image. It keeps facing
// the ship all the way.
TEST_F(LaterEnemyTypes, BoxPatrolFliesItsBoxAndFacesTheShip) {
  struct Corner {
    int age;
    float dx, dy;  // from the start, param 0
  };
  const Corner corners[] = {{249, 298.8f, 0}, {499, 298.8f, 300}, {699, 58.8f, 300}, {949, 58.8f, 0}, {1000, 120, 0}};
  for (int param : {0, 1}) {
    SCOPED_TRACE(param);
    test::reset_stage_world();
    const float x0 = param == 0 ? 10.0f : 310.0f;
    Enemy& e = spawn(ENEMY_BOX_PATROL, OP_BOX_PATROL, x0, 100, param);
    const float side = param == 0 ? 1.0f : -1.0f;
    for (const Corner& c : corners) {
      while (e.age < c.age) step(update_draw_box_patrols);
      EXPECT_NEAR(e.x - x0, side * c.dx, 0.01) << c.age;
      EXPECT_NEAR(e.y - 100, c.dy, 0.01) << c.age;
      const double dx = e.x - Player.x, dy = e.y - Player.y;
      EXPECT_EQ(e.heading, 360 - rad_to_deg(nova::atan2(dx, dy)));
      EXPECT_EQ(e.speed, static_cast<float>(c.age * 20 % 360));  // the rotor's spin angle
    }
  }
}

TEST_F(LaterEnemyTypes, LooperGoesAtAge3251WhereverItIs) {
  Enemy& e = spawn(ENEMY_LOOPER, OP_LOOPER, -500, 900, 1);  // far outside the playfield
  while (e.age < 3250) step(update_draw_loopers);
  EXPECT_EQ(e.active, 1);
  step(update_draw_loopers);
  EXPECT_EQ(e.age, 3251);
  EXPECT_EQ(e.active, 0);
}

TEST_F(LaterEnemyTypes, GunshipIsRemovedForLeavingOnlyInTheLowerHalf) {
  struct Case {
    float x, y;
    int active_after_one_frame;
  };
  const Case cases[] = {{-100, 0, 1}, {-100, 240, 1}, {-100, 241, 0}, {400, 241, 0}, {160, 513, 0}};
  for (const Case& c : cases) {
    test::reset_stage_world();
    Enemy& e = spawn(ENEMY_GUNSHIP, OP_GUNSHIP, c.x, c.y, 0);
    step(update_draw_gunships);
    EXPECT_EQ(e.active, c.active_after_one_frame) << c.x << ", " << c.y;
  }
}

// The heading is not wrapped: for turn +1 it runs from 180 up to 359.2, snaps to 0, sweeps
// through -180.8 and back, and snaps to 180; turn -1 mirrors it. It always moves 2 pixels a
// frame.
TEST_F(LaterEnemyTypes, WeaverWeavesByAge) {
  struct Mark {
    int age;
    float heading[2];  // param 0 (turn +1), param 1 (turn -1)
  };
  const Mark marks[] = {{200, {180, 180}},        {312, {359.2f, 0.8f}},    {313, {0, 0}},
                        {562, {179.2f, -179.2f}}, {787, {-180.8f, 180.8f}}, {1012, {179.2f, -179.2f}},
                        {1013, {180, 180}}};
  for (int param : {0, 1}) {
    SCOPED_TRACE(param);
    test::reset_stage_world();
    Enemy& e = spawn(ENEMY_WEAVER, OP_WEAVER, 160, 240, param);
    for (const Mark& m : marks) {
      while (e.age < m.age) {
        e.x = 160;  // kept on the screen: the steering depends on the age alone
        e.y = 240;
        step(update_draw_weavers);
        ASSERT_NEAR(std::hypot(e.x - 160, e.y - 240), 2.0, 1e-4) << e.age;
      }
      EXPECT_NEAR(e.heading, m.heading[param], 0.01) << m.age;
    }
  }
}

// It fades in from its large size until age 250, takes aim at the ship at age 200 and from 251
// dashes that way, wherever the ship goes after.
TEST_F(LaterEnemyTypes, FaderFadesInThenDashesWhereTheShipWas) {
  Enemy& e = spawn(ENEMY_FADER, OP_FADER, 20, 60, 0);
  EXPECT_EQ(e.aux, 50.0f);  // a square of 132 pixels at first
  while (e.age < 200) step(update_draw_faders);
  EXPECT_NEAR(e.aux, 10, 1e-3);
  const double dx = Player.x - e.x, dy = Player.y - e.y;
  const auto aim = static_cast<float>(nova::atan2(dx, dy));
  EXPECT_EQ(e.speed, aim);
  Player.x = 300;
  Player.y = 100;
  while (e.age < 250) step(update_draw_faders);
  EXPECT_EQ(e.x, 20.0f);  // no move while it fades in
  EXPECT_NEAR(e.aux, 0, 1e-3);
  for (int k = 0; k < 20; ++k) {
    const float x = e.x, y = e.y;
    step(update_draw_faders);
    EXPECT_EQ(e.x, static_cast<float>(x + nova::sin(static_cast<double>(aim)) * 1.2));
    EXPECT_EQ(e.y, static_cast<float>(y + nova::cos(static_cast<double>(aim)) * 1.2));
  }
}

// With turn 1 it reaches the ship's direction in two frames and holds it until the window ends;
// with turn 0 it goes the long way round and sprays a kind bullet on every 16th frame.
TEST_F(LaterEnemyTypes, AimingCruiserTurnsTowardTheShipSprayingAsItTurns) {
  struct Case {
    int turn;
    float heading_at_500;
    int bullets;
  };
  for (const Case& c : {Case{1, 182, 1}, Case{0, 289, 16}}) {
    SCOPED_TRACE(c.turn);
    test::reset_stage_world();
    Enemy& e = spawn(ENEMY_AIMING_CRUISER, OP_AIMING_CRUISER, 160, -32, 0);
    while (e.age < 249) step(update_draw_aiming_cruisers);
    EXPECT_NEAR(e.y, -32 + 249, 0.01);  // it came straight down
    e.turn = c.turn;
    int bullets = 0;
    while (e.age < 500) {
      step(update_draw_aiming_cruisers);
      bullets += active_count(KindBullet);
      KindBullet = {};
    }
    EXPECT_EQ(e.heading, c.heading_at_500);
    EXPECT_EQ(e.aux, c.turn == 1 ? 1.0f : 0.0f);
    EXPECT_EQ(bullets, c.bullets);
  }
}

TEST_F(LaterEnemyTypes, AimingCruiserStaysInsideTheBoxButStillDrawsItsTurn) {
  Enemy& e = spawn(ENEMY_AIMING_CRUISER, OP_AIMING_CRUISER, 10.5f, 240, 0);
  e.age = 500;      // the next 40 frames are in a moving window, with spinners
  e.heading = 270;  // left, out of the box
  const std::uint32_t start = random_state();
  int spinners = 0;
  for (int f = 0; f < 40; ++f) {
    step(update_draw_aiming_cruisers);
    EXPECT_EQ(e.x, 10.5f);
    spinners = active_count(Spinner);
  }
  EXPECT_GT(spinners, 0);
  EXPECT_EQ(test::draws_since(start), 40 + spinners);  // turn every frame, a spin per spinner
}

}  // namespace
}  // namespace nova
