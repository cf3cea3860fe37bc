// The hand: aiming and the launch, the flight out and the reel-in, the catch with the delivery,
// the trail, the punch over every pool, and grabbing and eating items.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "audio/sound.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/player/player_ops.h"
#include "game/stage/stage_ops.h"
#include "game/world/world.h"
#include "player_world.h"
#include "render/draw.h"

namespace nova {
namespace {

using test::active_count;

// Runs the hand's four routines one call at a time: a test writes the globals they share
// (controls, ship, hand, frame counters, enemy pools), calls a routine, then reads the same
// globals and the quad batch back. A throw goes from aiming to timer 1 on release, then out up to
// 99, home from 100 and, from 251, into a catch that delivers the cargo. Striking and grabbing
// read that timer but leave advancing it to the update. Table tests call SetUp again for a fresh
// start between cases, so a new table needs that too unless its cases set all they depend on.
class HandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::reset_player_world();
    // Later than 400, the clock value from which the home hand is no longer set onto the ship but
    // moves to it in steps.
    StageClock = 1000;
    Player.x = 160.0f;
    Player.y = 400.0f;
    Player.zoom = 0.0f;
    Player.controls_enabled = 1;
    Hand.x = Player.x;
    Hand.y = Player.y;
  }
  // A failed ASSERT leaves the test body at once, so sounds and surfaces are given back here and
  // not at the end of the tests that open them.
  void TearDown() override {
    release_sounds();
    sound_enabled = 0;
    test::drop_play_surfaces();
  }

  // Writes all three inputs, so a stick turn left out of the call goes back to 0 and does not
  // carry over from the call before.
  static void hold(int hand, int hand_down, int stick_x = 0) {
    ControlWord.hand = hand;
    ControlWord.hand_down = hand_down;
    ControlWord.stick_x = stick_x;
  }
  // The hand out at `timer` at (x, y), thrown along `angle`.
  static void flying(int timer, float x, float y, int angle = 0) {
    // Away means ready 0 with a running timer. Holding, cargo and kills are left as they are, so a
    // test that needs them sets them itself.
    Hand.ready = 0;
    Hand.timer = timer;
    Hand.x = x;
    Hand.y = y;
    Hand.angle = angle;
  }
  // The channels with their compiled-in samples, as a game without the sound folder has them.
  static void open_sounds() {
    // A failed ASSERT in here ends this helper but not the test that called it.
    sound_enabled = init_sound_mixer();
    ASSERT_EQ(load_sound(SOUND_PANCH, "SOUND\\panch.wav"), 1);
    ASSERT_EQ(load_sound(SOUND_BLOOD, "SOUND\\blood.wav"), 1);
  }
  // Age 1000 is well past the fader's gate at 251, so age does not keep an enemy from being struck
  // unless a test lowers it. The 120 is the score that the kill tests expect.
  static Enemy& place(EnemyType pool, int slot, float x, float y, int hp = 100) {
    return test::place_enemy(pool, slot, x, y, hp, 1000, 120);
  }
};

// --- aim_hand ---------------------------------------------------------------------------------

TEST_F(HandTest, ReleasingTheFrameAfterThePressThrowsAlongTheAim) {
  // Set to a running value so that the throw's reset to 0 can be seen.
  chain_display_timer = 140;
  Hand.kills = 1;
  Hand.kill_value = 500;  // from an earlier throw with a single kill: kept for the next bonus
  // The press alone just starts the aim and leaves the timer at 0. The throw needs a later call
  // that finds the button up while aiming is still set, and it starts the timer at 1.
  hold(1, 0);
  aim_hand();
  EXPECT_EQ(Hand.aiming, 1);
  EXPECT_EQ(Hand.timer, 0);
  hold(0, 0);
  aim_hand();
  EXPECT_EQ(Hand.timer, 1);
  EXPECT_EQ(Hand.angle, 0);
  EXPECT_EQ(Hand.ready, 0);
  EXPECT_EQ(Hand.aiming, 0);
  EXPECT_EQ(chain_display_timer, 0);
  EXPECT_EQ(Hand.kills, 0);
  EXPECT_EQ(Hand.kill_value, 500);
  // While the hand is away the buttons do nothing here.
  hold(1, 1, -1);
  aim_hand();
  EXPECT_EQ(Hand.aiming, 0);
  EXPECT_EQ(Hand.aim, 0);
  EXPECT_EQ(Hand.timer, 1);
}

TEST_F(HandTest, AimTurnsTwoDegreesAFrameAndKeeps360) {
  // The wrap happens past 360, not at it: 358 + 2 stays 360, while 360 + 2 = 362 becomes 2.
  // Downwards it happens below 0: 0 - 2 becomes 358 and 1 - 2 becomes 359. So 0 and 360 both occur
  // as straight up.
  struct Case {
    int aim, stick, expected;
  } cases[] = {{358, 1, 360}, {360, 1, 2}, {0, -1, 358}, {2, -1, 0}, {1, -1, 359}, {90, 0, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aim);
    // The button stays held through all the cases, so no throw comes between them and the aim can
    // simply be overwritten.
    Hand.aim = c.aim;
    hold(1, 0, c.stick);
    aim_hand();
    EXPECT_EQ(Hand.aim, c.expected);
  }
}

TEST_F(HandTest, HandDownSnapsToStraightDownOncePerAim) {
  hold(0, 1, 1);  // turning and snapping in one frame: the snap wins
  aim_hand();
  EXPECT_EQ(Hand.aim, 180);
  // The down button is still held, but the latch from the first snap blocks a second one. Two
  // turns to the left therefore add up, 180 to 178 to 176; without the latch the aim would be
  // pulled back to 180 on each call.
  hold(1, 1, -1);
  aim_hand();
  aim_hand();
  EXPECT_EQ(Hand.aim, 176);
  hold(0, 0);
  aim_hand();  // the throw
  EXPECT_EQ(Hand.angle, 176);
  EXPECT_EQ(Hand.down_latch, 0);
}

TEST_F(HandTest, AtRestTheAimPointsUpAgainAndNothingRunsWithoutControls) {
  Hand.aim = 90;
  Hand.down_latch = 1;
  hold(0, 0);
  aim_hand();
  EXPECT_EQ(Hand.aim, 0);
  EXPECT_EQ(Hand.down_latch, 0);
  // One gate is closed at a time, first the controls, then the life. The stick is pushed as well,
  // so an aim that ran would show 2 instead of 0.
  for (int off = 0; off < 2; ++off) {
    SetUp();
    if (off == 0) Player.controls_enabled = 0;
    if (off == 1) Player.life = 0;
    hold(1, 0, 1);
    aim_hand();
    EXPECT_EQ(Hand.aiming, 0);
    EXPECT_EQ(Hand.aim, 0);
  }
}

// The arrow stands 30 px from the ship along the aim, a square of half-diagonal 22 turned with
// it, and blinks between its two cells.
TEST_F(HandTest, TheAimArrowIsTurnedWithTheAim) {
  Hand.aim = 90;
  FrameCounters.cycle51 = 25;
  hold(1, 0);
  aim_hand();
  const double cx = 160 + 30 * nova::cos(deg_to_rad(90)), cy = 400 + 30 * nova::sin(deg_to_rad(90));
  EXPECT_NEAR(cx, 190, 0.05);
  const int d[4] = {315, 45, 135, 225};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(QuadBatch[k].sx, static_cast<float>(cx + 22 * nova::cos(deg_to_rad(90 + d[k]))));
    EXPECT_FLOAT_EQ(QuadBatch[k].sy, static_cast<float>(cy + 22 * nova::sin(deg_to_rad(90 + d[k]))));
  }
  EXPECT_FLOAT_EQ(QuadBatch[0].tu, 0.75f);
  EXPECT_FLOAT_EQ(QuadBatch[2].tu, 0.875f);
  FrameCounters.cycle51 = 24;
  aim_hand();
  EXPECT_FLOAT_EQ(QuadBatch[2].tu, 0.75f);
}

// --- update_hand ------------------------------------------------------------------------------

TEST_F(HandTest, TheFlightOutSlowsThenTheReelInTakesItHome) {
  flying(1, 160, 400);
  double y = 400;
  for (int t = 2; t <= 99; ++t) {
    update_hand();
    ASSERT_EQ(Hand.timer, t);
    // The step uses the timer after it has been advanced, so the first one is (200 - 4) * 0.034 =
    // 6.664 and the last, at 99, is 2 * 0.034 = 0.068.
    const double step = (200 - 2 * t) * 0.034;
    y -= step;
    // The hand's place is a float and this sum a double, so the rounding of up to 98 steps has to
    // fit in the tolerance.
    ASSERT_NEAR(Hand.y, y, 2e-3) << "timer " << t;
    if (t == 2) {
      EXPECT_NEAR(step, 6.664, 1e-9);
    }
    if (t == 99) {
      EXPECT_NEAR(step, 0.068, 1e-9);
    }
  }
  // The factors 196, 194, .. 2 add up to 9702, and 9702 * 0.034 is about 329.9 px, the reach of a
  // throw.
  EXPECT_NEAR(400 - Hand.y, 330, 1.0);
  const float before = Hand.y;
  update_hand();  // timer 100: reeled in at 2.4 px a frame
  EXPECT_EQ(Hand.timer, 100);
  EXPECT_NEAR(Hand.y - before, 2.4, 1e-4);
  EXPECT_EQ(Hand.angle, 0);  // up, away from the ship below
}

TEST_F(HandTest, TheReeledInHandPointsAwayFromTheShip) {
  struct Case {
    float x, y;
    int angle;
  } cases[] = {{260, 400, 90}, {60, 400, -90}, {160, 500, -180}, {160, 300, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    flying(300, c.x, c.y);
    update_hand();
    const double theta = nova::atan2(160.0 - c.x, 400.0 - c.y);
    EXPECT_EQ(Hand.angle, static_cast<int>(-theta * 57.471));
    EXPECT_EQ(Hand.angle, c.angle);
    EXPECT_NEAR(std::hypot(Hand.x - c.x, Hand.y - c.y), 2.4, 1e-4);
  }
}

TEST_F(HandTest, AnEarlyReturnIsNotCaughtBefore251) {
  // One pixel from the ship is near enough for a catch, so the timer alone holds it back here. The
  // 2.4 px step is longer than the distance left, so the hand keeps overshooting and swings about
  // the ship until 251.
  flying(200, 161, 401);
  for (int t = 201; t <= 250; ++t) {
    update_hand();
    ASSERT_EQ(Hand.ready, 0) << "timer " << t;
    ASSERT_LE(std::fabs(Hand.y - Player.y), 3.0f);  // hovering over the ship
  }
  update_hand();
  EXPECT_EQ(Hand.ready, 1);
  EXPECT_EQ(Hand.timer, 0);
}

// Cargo 3 also sets the rare item flag of its slot. Two kills are enough for the 300 frames of
// chain display and one is not, and the rescue state moves to 3 with the ending clock at 900 but
// not at 899. A full row of 50 still pays the 2000 points and counts the delivery.
TEST_F(HandTest, TheCatchDeliversTheCargoAndStartsTheChainBonus) {
  struct Case {
    const char* name;
    int cargo, slot, kills, filled;
    double ending_clock;
    int rare, rescue, chain;
  } cases[] = {
      {"rare item", 3, 4, 2, 0, 0, 4, 1, 300},
      {"common item, one kill", 1, 0, 1, 3, 0, -1, 1, 0},
      {"boss item home after its drop", 3, 0, 0, 0, 900, 0, 3, 0},
      {"a throw before the drop", 2, 0, 0, 0, 899, -1, 1, 0},
      {"full row", 2, 0, 5, 50, 0, -1, 1, 300},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.name);
    // The used places come first, so the catch has to write at index `filled`; with 50 used there
    // is no place left.
    for (int j = 0; j < c.filled; ++j) DeliveredItems[j] = 1;
    EndingClock = c.ending_clock;
    // The update advances 250 to 251 before it looks for a catch, so this one call is enough.
    flying(250, 161, 399);
    Hand.cargo = c.cargo;
    Hand.cargo_slot = c.slot;
    Hand.holding = 1;
    Hand.kills = c.kills;
    update_hand();
    EXPECT_EQ(Hand.ready, 1);
    EXPECT_EQ(Hand.cargo, 0);
    EXPECT_EQ(Hand.holding, 0);
    EXPECT_EQ(Score, 2000);
    EXPECT_EQ(Player.deliveries, 1);
    for (int i = 0; i < RARE_ITEM_COUNT; ++i) EXPECT_EQ(RareItems[i], i == c.rare ? 1 : 0);
    if (c.filled < 50) {
      EXPECT_EQ(DeliveredItems[c.filled], c.cargo);
      EXPECT_EQ(DeliveredItems[c.filled + 1], 0);
    } else {
      EXPECT_EQ(DeliveredItems[49], 1);  // nothing written past the row
    }
    EXPECT_EQ(RescueState, c.rescue);
    EXPECT_EQ(chain_display_timer, c.chain);
  }
  // Empty-handed: no points, no delivery.
  SetUp();
  flying(400, 160, 400);
  update_hand();
  EXPECT_EQ(Hand.ready, 1);
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(Player.deliveries, 0);
  EXPECT_EQ(DeliveredItems[0], 0);
}

TEST_F(HandTest, TheTrailRecordsTheFlyingHandOrTheShipAndItsAim) {
  // The head moves on before the entry is written, so 98 fills entry 99 and the next update wraps
  // round to entry 0.
  HandTrail.head = 98;
  Hand.aim = 44;
  update_hand();  // at home
  EXPECT_EQ(HandTrail.head, 99);
  EXPECT_EQ(HandTrail.x[99], 160.0f);
  EXPECT_EQ(HandTrail.angle[99], 44);
  flying(99, 100, 200, 270);  // the last frame out: recorded before it becomes 100
  update_hand();
  EXPECT_EQ(HandTrail.head, 0);
  EXPECT_EQ(HandTrail.x[0], 100.0f);
  EXPECT_EQ(HandTrail.y[0], 200.0f);
  EXPECT_EQ(HandTrail.angle[0], 270);
  // From timer 100 the ship's place and the aim are recorded, although the hand itself is still
  // out at (100, 200).
  flying(100, 100, 200, 270);
  update_hand();
  EXPECT_EQ(HandTrail.x[1], 160.0f);
  EXPECT_EQ(HandTrail.angle[1], 44);
}

// The after-images read 5, 10, .. 25 places behind the head, across the wrap; the taps
// beyond the fifth are never drawn and keep their new-game value.
TEST_F(HandTest, TheAfterImagesReadBehindTheHead) {
  // From head 12 the places are 12 - 5 = 7 and 12 - 10 = 2, then 12 - 15 = -3, which wraps to 97,
  // and 12 - 25 = -13, which wraps to 87.
  HandTrail.head = 11;  // becomes 12
  flying(10, 100, 200);
  update_hand();
  EXPECT_EQ(HandTrail.tap[0], 7);
  EXPECT_EQ(HandTrail.tap[1], 2);
  EXPECT_EQ(HandTrail.tap[2], 97);
  EXPECT_EQ(HandTrail.tap[4], 87);
  for (int i = 5; i < HAND_TRAIL_TAPS; ++i) EXPECT_EQ(HandTrail.tap[i], 99);
}

TEST_F(HandTest, HomeHandSitsOnTheShipDuringTheFlyInAndJittersAroundIt) {
  StageClock = 399;
  Hand.x = 10;
  Hand.y = 10;
  update_hand();
  EXPECT_EQ(Hand.x, 160.0f);
  EXPECT_NEAR(Hand.y, 402.4f, 1e-4);  // right on the ship the homing step points down
  // Here the hand is not set onto the ship first: it takes one 2.4 px step up from 402.4. Had it
  // been set there again, it would end at 402.4 once more.
  StageClock = 400;
  update_hand();
  EXPECT_NEAR(Hand.y, 400.0f, 1e-4);
}

TEST_F(HandTest, PastTimer750TheHandStandsStillAndIsInvisible) {
  flying(800, 100, 100);
  // A marker no drawn hand would leave at this place: if it is still there after the update, no
  // quad was written.
  QuadBatch[0].sx = -1;
  update_hand();
  EXPECT_EQ(Hand.timer, 801);
  EXPECT_EQ(Hand.x, 100.0f);
  EXPECT_EQ(QuadBatch[0].sx, -1.0f);
  flying(999, 100, 100);
  update_hand();
  update_hand();
  EXPECT_EQ(Hand.timer, 1000);  // the count stops there
  // Without life the update does nothing at all: neither the timer nor the trail's head moves.
  Player.life = 0;
  const int head = HandTrail.head;
  flying(10, 100, 100);
  update_hand();
  EXPECT_EQ(Hand.timer, 10);
  EXPECT_EQ(HandTrail.head, head);
}

// --- hand_strike_enemies ----------------------------------------------------------------------

struct PoolBox {
  EnemyType pool;
  // Offsets of the enemy's box from its centre, after the centre has been cut to whole pixels.
  int left, top, right, bottom;
  // The size of the explosion and the number of debris pieces a kill must leave.
  int explosion, debris;
  bool ring, sound;
};

// The hunter's box is the one that is not the same on both sides of its centre: it reaches 8 up
// but 16 down, so a mix-up of top and bottom shows there.
const PoolBox kPools[] = {
    {ENEMY_FIGHTER, -8, -8, 8, 8, 30, 10, false, true},
    {ENEMY_GROUND_GUN, -12, -12, 12, 12, 40, 10, false, true},
    {ENEMY_CARRIER, -12, -24, 12, 24, 45, 20, true, true},
    {ENEMY_CARRIER_RIDER, -12, -12, 12, 12, 40, 10, true, true},
    {ENEMY_LOW_FLIER, -8, -8, 8, 8, 30, 10, false, true},
    {ENEMY_HUNTER, -8, -8, 8, 16, 45, 20, true, true},
    {ENEMY_POD_SHIP, -60, -30, 60, 30, 55, 20, true, true},
    {ENEMY_DRIFTER, -8, -8, 8, 8, 40, 10, false, true},
    {ENEMY_BOX_PATROL, -8, -8, 8, 8, 40, 10, false, true},
    {ENEMY_MISSILE_SHIP, -32, -32, 32, 32, 55, 20, false, true},
    {ENEMY_LOOPER, -8, -8, 8, 8, 40, 10, false, true},
    {ENEMY_SPIN_TURRET, -8, -8, 8, 8, 40, 10, false, true},
    {ENEMY_GUNSHIP, -16, -8, 16, 8, 35, 10, false, true},
    {ENEMY_BATTLESHIP, -32, -16, 32, 16, 50, 20, false, true},
    {ENEMY_WEAVER, -8, -8, 8, 8, 30, 10, false, true},
    {ENEMY_FADER, -8, -8, 8, 8, 35, 10, false, true},
    {ENEMY_AIMING_CRUISER, -16, -16, 16, 16, 45, 20, false, true},
    {ENEMY_BURST_POD, -6, -6, 6, 6, 40, 0, false, false},
};

// The hand's box is (x - 32 .. x + 32) truncated: with the hand at (100.5, 200.5) it is
// 68..132 x 168..232. An enemy whose box only touches it is not hit; one pixel further in, it is.
TEST_F(HandTest, EachPoolIsStruckThroughItsBox) {
  for (const PoolBox& p : kPools) {
    const struct {
      const char* edge;
      int x, y;
      bool hit;
    } probes[] = {
        {"left of the hand", 68 - p.right, 200, false},  {"left of the hand", 69 - p.right, 200, true},
        {"right of the hand", 132 - p.left, 200, false}, {"right of the hand", 131 - p.left, 200, true},
        {"above the hand", 100, 168 - p.bottom, false},  {"above the hand", 100, 169 - p.bottom, true},
        {"below the hand", 100, 232 - p.top, false},     {"below the hand", 100, 231 - p.top, true},
    };
    for (const auto& probe : probes) {
      SetUp();
      SCOPED_TRACE(std::string(ENEMY_POOL_NAME[p.pool]) + " " + probe.edge + (probe.hit ? " inside" : " touching"));
      flying(1, 100.5f, 200.5f);
      Enemy& e = place(p.pool, 1, probe.x + 0.9f, probe.y + 0.9f);
      hand_strike_enemies();
      EXPECT_EQ(e.hit_points, probe.hit ? 76 : 100);
      EXPECT_EQ(e.flash, probe.hit ? 1 : 0);
      EXPECT_EQ(e.shake, probe.hit ? 15 : 0);
    }
  }
}

TEST_F(HandTest, AKillLeavesItsEffectsAndCountsForTheChain) {
  for (const PoolBox& p : kPools) {
    SetUp();
    SCOPED_TRACE(ENEMY_POOL_NAME[p.pool]);
    flying(20, 100, 200, 45);
    // Value left from earlier kills, to show that the new 120 is added to it (150) while the score
    // gets just the 120.
    Hand.kill_value = 30;
    Enemy& e = place(p.pool, 0, 100, 200, 20);  // 20 damage at timer 20
    e.vx = 0.5f;
    hand_strike_enemies();
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(e.flash, 0);
    EXPECT_EQ(Score, 120);
    EXPECT_EQ(Hand.kills, 1);
    EXPECT_EQ(Hand.kill_value, 150);
    ASSERT_EQ(active_count(Explosion), 1);
    EXPECT_EQ(Explosion[0].size, p.explosion);
    EXPECT_EQ(Explosion[0].drift_x, 0.5f);
    EXPECT_EQ(active_count(Debris), p.debris);
    EXPECT_EQ(active_count(Spark), 16);
    EXPECT_EQ(BlastRing[0].on, p.ring ? 1 : 0);
  }
}

// Damage falls from 24 to 0 over the flight; the punch lands only on two frames of six and
// only while the hand flies out, whatever else it overlaps.
TEST_F(HandTest, ThePunchDependsOnTheTimerAndTheSixFrameCycle) {
  struct Case {
    int timer, cycle6, hit_points;
  } cases[] = {{1, 0, 76},  {1, 1, 76},   {1, 2, 100},   {1, 5, 100},   {20, 0, 80},
               {96, 0, 99}, {97, 1, 100}, {100, 0, 100}, {101, 0, 100}, {0, 0, 100}};
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(std::to_string(c.timer) + " on cycle6 " + std::to_string(c.cycle6));
    flying(c.timer, 100, 200);
    FrameCounters.cycle6 = c.cycle6;
    Enemy& e = place(ENEMY_GUNSHIP, 0, 100, 200);
    hand_strike_enemies();
    EXPECT_EQ(e.hit_points, c.hit_points);
    const bool struck = c.cycle6 <= 1 && c.timer >= 1 && c.timer <= 100;
    EXPECT_EQ(e.flash, struck ? 1 : 0);  // timer 97..100: no damage, but still the flash
  }
}

TEST_F(HandTest, AWornDownEnemyFallsToTheHandWithoutATouch) {
  flying(50, 100, 200);
  // Far outside the hand's box, so it is removed for having no hit points left and not for being
  // touched. It still pays its score and counts as a kill; its neighbour with one hit point stays.
  Enemy& far = place(ENEMY_LOOPER, 7, 300, 20, 0);
  Enemy& alive = place(ENEMY_LOOPER, 8, 300, 20, 1);
  hand_strike_enemies();
  EXPECT_EQ(far.active, 0);
  EXPECT_EQ(alive.active, 1);
  EXPECT_EQ(Hand.kills, 1);
  EXPECT_EQ(Score, 120);
}

TEST_F(HandTest, FadersAndBurstPodsAreStruckOnlyWhenTheyCanBe) {
  // The fader can be struck from age 251, not at 250. The burst pod can be struck at frame 1, but
  // from frame 2 the whole pool pass leaves it out, even with 0 hit points.
  flying(1, 100, 200);
  Enemy& faint = place(ENEMY_FADER, 0, 100, 200);
  faint.age = 250;
  Enemy& solid = place(ENEMY_FADER, 1, 100, 200);
  solid.age = 251;
  Enemy& bursting = place(ENEMY_BURST_POD, 0, 100, 200, 0);
  bursting.frame = 2;
  Enemy& whole = place(ENEMY_BURST_POD, 1, 100, 200);
  whole.frame = 1;
  hand_strike_enemies();
  EXPECT_EQ(faint.hit_points, 100);
  EXPECT_EQ(solid.hit_points, 76);
  EXPECT_EQ(bursting.active, 1);  // not even the worn-down rule reaches it
  EXPECT_EQ(whole.hit_points, 76);
}

TEST_F(HandTest, HomingBombsAreWorthFiftyToTheChain) {
  flying(1, 100, 200, 90);
  // The 24 damage at timer 1 is more than its 20 hit points, so one punch destroys it. Its 1.5
  // must come back as the explosion's downward drift.
  HomingBomb[3] = HomingBombRecord{1, 0.25f, 1.5f, 104.0f, 200.0f, 0, 20};
  HomingBomb[4] = HomingBombRecord{1, 0.0f, 0.0f, 100.0f, 240.0f, 0, 20};  // y - 8 = 232: touching
  hand_strike_enemies();
  EXPECT_EQ(HomingBomb[3].active, 0);
  EXPECT_EQ(HomingBomb[4].hit_points, 20);
  EXPECT_EQ(Score, 50);
  EXPECT_EQ(Hand.kill_value, 50);
  EXPECT_EQ(Hand.kills, 1);
  ASSERT_EQ(active_count(Explosion), 1);
  EXPECT_EQ(Explosion[0].size, 35);
  EXPECT_EQ(Explosion[0].drift_y, 1.5f);
  EXPECT_EQ(active_count(Debris), 0);
  EXPECT_EQ(active_count(Spark), 16);
}

// The punch sound is panned by the hand's x; the burst pod's hit is silent.
TEST_F(HandTest, ThePunchSoundsPannedByTheHand) {
  open_sounds();
  flying(1, 64, 200);
  place(ENEMY_BURST_POD, 0, 64, 200);
  hand_strike_enemies();
  EXPECT_EQ(sound_playing(SOUND_PANCH), 0);
  // The pod is still there and is struck again, so the sound now heard comes from the added
  // fighter. The pan is 64 * 15.625 - 2500 = -1500; x 160 would give 0.
  place(ENEMY_FIGHTER, 0, 64, 200);
  hand_strike_enemies();
  EXPECT_EQ(SoundChannels[SOUND_PANCH].pan, static_cast<int>(64 * 15.625 - 2500));
  EXPECT_EQ(sound_playing(SOUND_PANCH), 1);
}

// --- hand_grab_items --------------------------------------------------------------------------

Enemy& place_item(int slot, float x, float y, int param, int score = 1000) {
  Enemy& e = Item[slot];
  // Cleared first, so that a slot used before keeps no old field such as a flash.
  e = Enemy{};
  e.active = 1;
  e.x = x;
  e.y = y;
  // Items use the enemy record, and this field carries the item's kind, from which the hand works
  // out its cargo.
  e.param = param;
  e.score = score;
  e.hit_points = 1;
  return e;
}

TEST_F(HandTest, AnItemsKindDecidesTheCargo) {
  struct Case {
    int param, cargo, slot;
  } cases[] = {{0, 3, 0},  {1, 1, 9},  {2, 2, 9},  {6, 2, 9},  {7, 1, 9},  {8, 3, 1},  {9, 1, 9}, {10, 3, 2},
               {11, 3, 3}, {12, 3, 4}, {13, 3, 5}, {14, 1, 9}, {15, 0, 9}, {99, 0, 9}, {-1, 0, 9}};
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.param);
    Hand.cargo_slot = 9;
    flying(30, 100, 200);
    Enemy& item = place_item(4, 100, 200, c.param, 700);
    hand_grab_items();
    EXPECT_EQ(item.active, 0);
    EXPECT_EQ(Score, 700);
    EXPECT_EQ(Hand.holding, 1);
    EXPECT_EQ(Hand.cargo, c.cargo);
    EXPECT_EQ(Hand.cargo_slot, c.slot);
  }
}

// The grab box is the hand's centre +- 16 against the item's +- 8; the hand must fly out,
// hold nothing yet and be well inside the playfield.
TEST_F(HandTest, TheHandGrabsOnlyWithinReachAndOncePerThrow) {
  // The hand's right edge is 100 + 16 = 116. An item at 124 has its left edge at 116 and just
  // touches; at 123.9 it overlaps. The limits 10 and 310 themselves still allow a grab, and so
  // does timer 100, the last that does.
  struct Case {
    const char* name;
    int timer, holding;
    float hand_x, hand_y, item_x;
    bool grabbed;
  } cases[] = {
      {"touching from the right", 30, 0, 100, 200, 124, false},
      {"one pixel in", 30, 0, 100, 200, 123.9f, true},
      {"at the reel-in's first frame", 100, 0, 100, 200, 100, true},
      {"reeled in", 101, 0, 100, 200, 100, false},
      {"already holding", 30, 1, 100, 200, 100, false},
      {"near the left edge", 30, 0, 9.9f, 200, 10, false},
      {"at the left limit", 30, 0, 10, 200, 10, true},
      {"at the right limit", 30, 0, 310, 200, 310, true},
      {"past the right limit", 30, 0, 310.5f, 200, 310, false},
      {"near the top", 30, 0, 100, 9.5f, 100, false},
      {"near the bottom", 30, 0, 100, 470, 100, true},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.name);
    flying(c.timer, c.hand_x, c.hand_y);
    Hand.holding = c.holding;
    // The item shares the hand's height, so in the cases near the edges the boxes do overlap and a
    // refusal comes from the limits.
    Enemy& item = place_item(0, c.item_x, c.hand_y, 1);
    hand_grab_items();
    EXPECT_EQ(item.active, c.grabbed ? 0 : 1);
  }
  // Two items in reach: the lowest slot is taken, and only one.
  SetUp();
  flying(30, 100, 200);
  // The higher slot is filled first, to show that the slot number decides and not the order of
  // arrival.
  Enemy& high = place_item(9, 100, 200, 2);
  Enemy& low = place_item(3, 100, 200, 1);
  hand_grab_items();
  // The first call set holding, which keeps this second one from taking the other item.
  hand_grab_items();
  EXPECT_EQ(low.active, 0);
  EXPECT_EQ(high.active, 1);
  EXPECT_EQ(Hand.cargo, 1);
}

TEST_F(HandTest, EatingTheCarriedItemGivesALifeUnitUpToTen) {
  open_sounds();
  for (int life : {7, 10}) {
    SetUp();
    SCOPED_TRACE(life);
    Player.life = life;
    flying(150, 120, 300);
    Hand.holding = 1;
    Hand.cargo = 3;
    hold(0, 1);
    hand_grab_items();
    EXPECT_EQ(Hand.cargo, 0);
    // Eating empties the cargo but not the holding flag, so the same throw cannot grab another
    // item.
    EXPECT_EQ(Hand.holding, 1);
    EXPECT_EQ(Player.life, life == 10 ? 10 : life + 1);
    EXPECT_EQ(flash_timer, 10);
    EXPECT_EQ(ItemBurst[0].active, 1);
    EXPECT_EQ(ItemBurst[0].x, 120.0f);
    EXPECT_EQ(ItemBurst[0].y, 300.0f);
    EXPECT_EQ(sound_playing(SOUND_BLOOD), 1);
    // Stopped so that the next round's check cannot pass on the sound of this one.
    play_sound(SOUND_BLOOD, PLAY_STOP);
  }
  // At home nothing is carried to eat.
  SetUp();
  Hand.cargo = 2;
  hold(1, 0);
  hand_grab_items();
  EXPECT_EQ(Hand.cargo, 2);
  EXPECT_EQ(flash_timer, 0);
}

// The icon is copied over the ship and cut at the playfield's edge, the visible part in place.
TEST_F(HandTest, TheCarriedIconIsCutAtTheTopEdge) {
  test::make_play_surfaces();
  Player.y = 20.0f;  // icon rows -12..4: only its last four rows show
  flying(150, 120, 300);
  Hand.cargo = 2;  // icon 160, 48 .. 176, 64
  hand_grab_items();
  const Surface& back = *Display.back_buffer;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(back.at(152 + x, y), test::sheet_pixel(160 + x, 48 + 12 + y)) << x << "," << y;
  EXPECT_EQ(back.at(151, 0), 0);
  EXPECT_EQ(back.at(168, 0), 0);
}

// --- the new game ------------------------------------------------------------------------------

TEST_F(HandTest, ANewGamePutsTheHandItsTrailAndItsItemsBack) {
  // The override outlasts the test, so the last line switches it off again.
  set_seed_override(true, 4242);
  // Filled with values unlike those of a new game, here and in the trail and item rows below, so
  // that a field the reset misses shows up.
  Hand = HandState{5, 6, 7.0f, 8.0f, 9, 0, 1, 1, 1, 3, 4, 5, 600};
  for (int i = 0; i < HAND_TRAIL_LENGTH; ++i) {
    HandTrail.x[i] = 1.0f;
    HandTrail.y[i] = 2.0f;
    HandTrail.angle[i] = 33;
  }
  HandTrail.head = 17;
  HandTrail.tap = {};
  DeliveredItems.fill(2);
  RareItems.fill(1);
  flash_timer = 7;
  Player.deliveries = 12;
  start_new_game();
  const HandState& h = Hand;
  EXPECT_EQ(h.timer, 0);
  EXPECT_EQ(h.angle, 0);
  EXPECT_EQ(h.x, 160.0f);
  EXPECT_EQ(h.y, 600.0f);
  EXPECT_EQ(h.aim, 0);
  EXPECT_EQ(h.ready, 1);
  EXPECT_EQ(h.aiming + h.down_latch + h.holding + h.cargo + h.cargo_slot, 0);
  EXPECT_EQ(h.kills + h.kill_value, 0);
  for (int i = 0; i < HAND_TRAIL_LENGTH; ++i) {
    ASSERT_EQ(HandTrail.x[i], 160.0f);
    // The trail gets a height of its own, 650, and not the hand's 600.
    ASSERT_EQ(HandTrail.y[i], 650.0f);
    ASSERT_EQ(HandTrail.angle[i], 0);  // nor the turns: a new game keeps nothing of the last one
  }
  // With the head on the last entry, the first update wraps and writes entry 0.
  EXPECT_EQ(HandTrail.head, 99);
  for (int tap : HandTrail.tap) EXPECT_EQ(tap, 99);
  for (int kind : DeliveredItems) EXPECT_EQ(kind, 0);
  for (int flag : RareItems) EXPECT_EQ(flag, 0);
  EXPECT_EQ(flash_timer, 0);
  EXPECT_EQ(Player.deliveries, 0);
  set_seed_override(false, 0);
}

}  // namespace
}  // namespace nova
