// Enemy bullets: the spawner family's modes and draw order, the single shots, pool limits, the
// motion and animation of each pool, and the two damage checks that shoot bullets down.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "core/modes.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/effects/explosions.h"
#include "game/effects/particles.h"
#include "game/player/player.h"
#include "game/player/shots.h"
#include "game/stage/bullets.h"
#include "game/stage/stage_ops.h"
#include "game/world/world.h"
#include "render/draw.h"
#include "support/world.h"

namespace nova {
namespace {

// SetUp() seeds the generator with this value and draws_since(SEED) counts the draws made from
// there, so both have to use the same number.
constexpr std::uint32_t SEED = 12345;

using test::active_count;
using test::draws_since;

// Tests with several cases also call SetUp() themselves, to empty the pools and restart the random
// sequence between cases. Both picture counters start at 1 because pictures step when the counter
// is 0.
class Bullets : public ::testing::Test {
 protected:
  void SetUp() override {
    test::reset_world(SEED);
    Player.x = 160;
    Player.y = 400;
    FrameCounters.cycle6 = 1;  // no picture step unless a test asks for one
    FrameCounters.cycle16 = 1;
  }
};

// The two functions hide that each family has its own record type, pool and argument list. The
// draws expected in total are expected_placed * draws_per_bullet.
struct FamilyCase {
  const char* name;
  std::function<void()> fire;
  std::function<int()> placed;
  int expected_placed;
  int draws_per_bullet;
};

// Per bullet: the frame (not for carrier bombs), one spread draw at a heading or two when aimed
// (also with a spread of 0), and a speed draw only when the speed is exactly 0.
TEST_F(Bullets, FamilyModesPlaceBulletsAndDrawInOrder) {
  const FamilyCase cases[] = {
      {"round heading", [] { fire_round_bullets(0, 100, 100, 2, 5, 3, 90); }, [] { return active_count(RoundBullet); },
       3, 2},
      {"round aimed spread 0", [] { fire_round_bullets(1, 100, 100, 2, 0, 2, 0); },
       [] { return active_count(RoundBullet); }, 2, 3},
      {"round random speed", [] { fire_round_bullets(0, 100, 100, 0, 0, 4, 90); },
       [] { return active_count(RoundBullet); }, 4, 3},
      {"round aimed random speed", [] { fire_round_bullets(1, 100, 100, 0, 3, 1, 0); },
       [] { return active_count(RoundBullet); }, 1, 4},
      {"round none", [] { fire_round_bullets(1, 100, 100, 0, 3, 0, 0); }, [] { return active_count(RoundBullet); }, 0,
       0},
      {"pod aimed", [] { fire_pod_bullets(1, 100, 100, 1.5f, 4, 5, 0); }, [] { return active_count(PodBullet); }, 5, 3},
      {"kind heading", [] { fire_kind_bullets(0, 100, 100, 1, 10, 2, 45, 2); }, [] { return active_count(KindBullet); },
       2, 2},
      {"carrier heading", [] { fire_carrier_bombs(0, 100, 100, 1, 0, 3, 90); },
       [] { return active_count(CarrierBomb); }, 3, 1},
      {"carrier aimed random speed", [] { fire_carrier_bombs(1, 100, 100, 0, 0, 2, 0); },
       [] { return active_count(CarrierBomb); }, 2, 3},
  };
  for (const FamilyCase& c : cases) {
    SetUp();
    c.fire();
    EXPECT_EQ(c.placed(), c.expected_placed) << c.name;
    EXPECT_EQ(draws_since(SEED), c.expected_placed * c.draws_per_bullet) << c.name;
  }
}

TEST_F(Bullets, HeadingModeFliesAlongTheBulletConvention) {
  // Heading 0 points left, 90 down, 180 right and 270 up, so vx = -speed * cos and vy = speed *
  // sin. A spread of 0 leaves the heading as given.
  struct Case {
    int heading;
    float vx, vy;
  } const cases[] = {{90, 0, 2}, {0, -2, 0}, {180, 2, 0}, {270, 0, -2}};
  for (const Case& c : cases) {
    SetUp();
    fire_round_bullets(FIRE_HEADING, 50, 60, 2, 0, 1, c.heading);
    const RoundBulletRecord& b = RoundBullet[0];
    EXPECT_NEAR(b.vx, c.vx, 0.01) << c.heading;
    EXPECT_NEAR(b.vy, c.vy, 0.01) << c.heading;
    EXPECT_EQ(b.x, 50);
    EXPECT_EQ(b.y, 60);
  }
}

TEST_F(Bullets, AimedModeWithoutSpreadFliesAtTheShip) {
  // The ship is 30 right and 40 down, a distance of 50, so the direction is (0.6, 0.8) and speed
  // 2.5 gives (1.5, 2).
  Player.x = 130;
  Player.y = 140;
  fire_pod_bullets(FIRE_AIMED, 100, 100, 2.5f, 0, 1, 0);
  const PodBulletRecord& b = PodBullet[0];
  EXPECT_NEAR(b.vx, 2.5 * 0.6, 1e-5);
  EXPECT_NEAR(b.vy, 2.5 * 0.8, 1e-5);
  EXPECT_EQ(b.age, 0);
}

// The frame comes first, the spread second, the speed third: replaying the generator by hand
// must give the stored frame and speed.
TEST_F(Bullets, RandomFrameAndSpeedComeFromTheirOwnDraws) {
  fire_round_bullets(FIRE_HEADING, 100, 100, 0, 0, 1, 90);
  seed_random(SEED);
  const int frame = rand_int(0, 7);
  // A spread of 0 still uses up one draw, so the replay has to make it or the speed would come
  // from the wrong number.
  rand_int(0, 0);
  const double speed = rand_int(14, 20) * 0.1;
  EXPECT_EQ(RoundBullet[0].frame, frame);
  EXPECT_NEAR(std::hypot(RoundBullet[0].vx, RoundBullet[0].vy), speed, 1e-5);

  SetUp();
  fire_carrier_bombs(FIRE_HEADING, 100, 100, 0, 0, 1, 90);
  seed_random(SEED);
  // Carrier bombs start at frame 0 without a draw, so the spread comes first here.
  rand_int(0, 0);
  const double bomb_speed = rand_int(10, 16) * 0.1;
  EXPECT_EQ(CarrierBomb[0].frame, 0);
  EXPECT_NEAR(std::hypot(CarrierBomb[0].vx, CarrierBomb[0].vy), bomb_speed, 1e-5);
}

TEST_F(Bullets, RandomSpeedsStayInTheirRanges) {
  for (int i = 0; i < 200; ++i) {
    // Clearing the pools puts every new bullet in slot 0. The generator is not reseeded, so it
    // runs on through the 200 rounds and they do not repeat one draw.
    RoundBullet = {};
    CarrierBomb = {};
    fire_round_bullets(FIRE_HEADING, 100, 100, 0, 0, 1, 90);
    fire_carrier_bombs(FIRE_HEADING, 100, 100, 0, 0, 1, 90);
    const double s = std::hypot(RoundBullet[0].vx, RoundBullet[0].vy);
    const double c = std::hypot(CarrierBomb[0].vx, CarrierBomb[0].vy);
    EXPECT_GE(s, 1.4 - 1e-5);
    EXPECT_LE(s, 2.0 + 1e-5);
    EXPECT_GE(c, 1.0 - 1e-5);
    EXPECT_LE(c, 1.6 + 1e-5);
  }
}

TEST_F(Bullets, KindBulletsCarryTheirKindAndToughness) {
  fire_kind_bullets(FIRE_HEADING, 100, 100, 1, 0, 1, 90, 1);
  fire_kind_bullets(FIRE_HEADING, 100, 100, 1, 0, 1, 90, 2);
  fire_kind_bullets(FIRE_HEADING, 100, 100, 1, 0, 1, 90, 5);
  // Kind 1 gets 7 hit points, while kinds 2 and 5 both get 42, so the toughness does not grow with
  // the number.
  EXPECT_EQ(KindBullet[0].hit_points, 7);
  EXPECT_EQ(KindBullet[0].kind, 1.0f);
  EXPECT_EQ(KindBullet[1].hit_points, 42);
  EXPECT_EQ(KindBullet[1].kind, 2.0f);
  EXPECT_EQ(KindBullet[2].hit_points, 42);
}

// The family fills the lowest free slots and drops what does not fit, drawing nothing for it.
TEST_F(Bullets, FamilyFillsFreeSlotsLowestFirstAndDropsTheRest) {
  for (int i = 0; i < CARRIER_BOMB_SLOTS; ++i) CarrierBomb[i].active = 1;
  CarrierBomb[7].active = 0;
  CarrierBomb[20].active = 0;
  // Two slots are free and five bombs are asked for, so three are dropped; the two placed cost 2
  // draws each. Slot 6 keeps x 0, since a used slot must not be overwritten.
  fire_carrier_bombs(FIRE_AIMED, 10, 20, 1, 0, 5, 0);
  EXPECT_EQ(active_count(CarrierBomb), CARRIER_BOMB_SLOTS);
  EXPECT_EQ(CarrierBomb[7].x, 10);
  EXPECT_EQ(CarrierBomb[20].x, 10);
  EXPECT_EQ(CarrierBomb[6].x, 0);
  EXPECT_EQ(draws_since(SEED), 2 * 2);
}

TEST_F(Bullets, SingleShotsTakeTheFirstFreeSlotOrNothing) {
  SpinningShot[0].active = 1;
  fire_spinning_shot(160, 300);  // the ship is straight below
  const SpinningShotRecord& s = SpinningShot[1];
  EXPECT_EQ(s.active, 1);
  EXPECT_EQ(s.frame, 0);
  EXPECT_EQ(s.frame_step, 1);
  EXPECT_NEAR(s.vx, 0, 1e-6);
  EXPECT_NEAR(s.vy, 1.2, 1e-6);
  EXPECT_GE(s.angle, 0);
  EXPECT_LE(s.angle, 359);
  EXPECT_EQ(draws_since(SEED), 1);

  // Spinner angles differ from the bullets' headings, where 90 is down. Keeping the 0.7 degrees
  // would give a vertical speed of about 0.04, well outside the tolerance of 0.005.
  fire_spinner(50, 60, 90.7f);  // whole degrees: 90 is to the right
  EXPECT_NEAR(Spinner[0].vx, 3.3, 1e-3);
  EXPECT_NEAR(Spinner[0].vy, 0, 5e-3);

  drop_homing_bomb(30, 40);
  EXPECT_EQ(HomingBomb[0].hit_points, 20);
  EXPECT_EQ(HomingBomb[0].vy, 0.6f);
  launch_rising_shot(30, 40);
  EXPECT_EQ(RisingShot[0].vy, -1.6f);
  EXPECT_EQ(RisingShot[0].age, 0);

  // With its pool full, the spinning shot must not even draw a starting angle. The count starts
  // from random_state() because the test has already used part of the sequence.
  for (SpinningShotRecord& r : SpinningShot) r.active = 1;
  for (SpinnerRecord& r : Spinner) r.active = 1;
  const std::uint32_t before = random_state();
  fire_spinning_shot(1, 2);
  fire_spinner(1, 2, 0);
  EXPECT_EQ(draws_since(before), 0);
}

// Each pool leaves at its own bounds (checked after the move).
TEST_F(Bullets, BulletsLeaveAtTheirPoolsBounds) {
  struct Case {
    std::string name;
    float x, y;
    bool kept;
  };
  const Case round[] = {{"left", -16, 100, true},   {"past left", -16.5f, 100, false},
                        {"right", 336, 100, true},  {"past right", 336.5f, 100, false},
                        {"top", 100, -16, true},    {"past top", 100, -16.5f, false},
                        {"bottom", 100, 496, true}, {"past bottom", 100, 496.5f, false}};
  for (const Case& c : round) {
    SetUp();
    RoundBullet[0] = {1, 0, 0, c.x, c.y, 0};
    KindBullet[0] = {1, 0, 0, c.x, c.y, 0, 7, 1};
    update_draw_round_bullets();
    update_draw_kind_bullets();
    EXPECT_EQ(RoundBullet[0].active == 1, c.kept) << "round " << c.name;
    EXPECT_EQ(KindBullet[0].active == 1, c.kept) << "kind " << c.name;
  }
  const Case large[] = {{"left", -32, 100, true},   {"past left", -32.5f, 100, false},
                        {"right", 356, 100, true},  {"past right", 356.5f, 100, false},
                        {"bottom", 100, 512, true}, {"past bottom", 100, 512.5f, false}};
  for (const Case& c : large) {
    SetUp();
    CarrierBomb[0] = {1, 0, 0, c.x, c.y, 0};
    update_draw_carrier_bombs();
    EXPECT_EQ(CarrierBomb[0].active == 1, c.kept) << "carrier " << c.name;
  }
  const Case rising[] = {{"left", -8, 100, true},    {"past left", -8.5f, 100, false},
                         {"right", 328, 100, true},  {"past right", 328.5f, 100, false},
                         {"top", 100, -96, true},    {"past top", 100, -96.5f, false},
                         {"bottom", 100, 488, true}, {"past bottom", 100, 488.5f, false}};
  for (const Case& c : rising) {
    SetUp();
    RisingShot[0] = {1, 0, 0, c.x, c.y, 0, 300};  // already under way, standing still
    RisingShot[0].vx = 0;
    RisingShot[0].vy = 0;
    update_draw_rising_shots();
    EXPECT_EQ(RisingShot[0].active == 1, c.kept) << "rising " << c.name;
  }
  const Case turned[] = {{"right", 352, 100, true},
                         {"past right", 352.5f, 100, false},
                         {"top", 100, -32, true},
                         {"past top", 100, -32.5f, false}};
  for (const Case& c : turned) {
    SetUp();
    SpinningShot[0] = {1, 0, 0, c.x, c.y, 0, 1, 100};
    update_draw_spinning_shots();
    EXPECT_EQ(SpinningShot[0].active == 1, c.kept) << "spinning " << c.name;
  }
}

// The blitted pools step on the shared counter: free slots step too (kind bullets excepted),
// and a new bullet shows its starting frame before its first step.
TEST_F(Bullets, PicturesStepOnTheSharedCounter) {
  // Most frames are chosen to show the wrap to 0: round bullets after 7, pod bullets and carrier
  // bombs after 3, rising shots after 2 and homing bombs after 1.
  FrameCounters.cycle6 = 0;
  RoundBullet[0] = {1, 0, 0, 100, 100, 7};
  RoundBullet[1].frame = 3;  // free
  PodBullet[0] = {1, 0, 0, 100, 100, 3, 0};
  KindBullet[0] = {1, 0, 0, 100, 100, 2, 7, 1};
  KindBullet[1].frame = 3;  // free: stays
  CarrierBomb[2].frame = 3;
  HomingBomb[4].frame = 1;
  RisingShot[0].frame = 2;
  update_draw_round_bullets();
  update_draw_pod_bullets();
  update_draw_kind_bullets();
  update_draw_carrier_bombs();
  update_draw_homing_bombs();
  update_draw_rising_shots();
  EXPECT_EQ(RoundBullet[0].frame, 0);
  EXPECT_EQ(RoundBullet[1].frame, 4);
  EXPECT_EQ(PodBullet[0].frame, 0);
  EXPECT_EQ(PodBullet[0].age, 1);
  EXPECT_EQ(KindBullet[0].frame, 3);
  EXPECT_EQ(KindBullet[1].frame, 3);
  EXPECT_EQ(CarrierBomb[2].frame, 0);
  EXPECT_EQ(HomingBomb[4].frame, 0);
  EXPECT_EQ(RisingShot[0].frame, 0);

  SetUp();  // cycle6 not 0: nothing steps
  RoundBullet[0] = {1, 0, 0, 100, 100, 5};
  update_draw_round_bullets();
  EXPECT_EQ(RoundBullet[0].frame, 5);
}

TEST_F(Bullets, SpinningShotPicturesRunUpAndBack) {
  SpinningShot[0] = {1, 0, 0, 100, 100, 0, 1, 0};
  // The counter is held at 0, so every call steps. The step changes sign at 3 and at 0, and
  // neither end picture is shown twice in a row.
  FrameCounters.cycle16 = 0;
  const int expected[] = {1, 2, 3, 2, 1, 0, 1, 2};
  for (int f : expected) {
    update_draw_spinning_shots();
    EXPECT_EQ(SpinningShot[0].frame, f);
  }
}

TEST_F(Bullets, SpinningShotTurnsAndIsDrawnWithItsFramesCell) {
  SpinningShot[0] = {1, 0.5f, 1, 100, 100, 2, 1, 2};
  update_draw_spinning_shots();
  EXPECT_EQ(SpinningShot[0].angle, 358.0f);  // 2 - 4 wraps into 0..360
  EXPECT_EQ(SpinningShot[0].x, 100.5f);
  // Vertices 0 and 2 are opposite corners of one cell, 0.125 on a side. The picture counter is 1,
  // so frame 2 is still the one drawn.
  EXPECT_EQ(QuadBatch[0].tu, 0.75f);
  EXPECT_EQ(QuadBatch[0].tv, 0.875f);
  EXPECT_EQ(QuadBatch[2].tu, 0.875f);
  EXPECT_EQ(QuadBatch[2].tv, 1.0f);
  EXPECT_EQ(QuadBatch[0].color, 0xFFFFFFFFu);
}

TEST_F(Bullets, SpinnerCorkscrewsAlongItsPath) {
  Spinner[0] = {1, 1, 2, 100, 100, 102};
  update_draw_spinners();
  const double a = deg_to_rad(90);  // 102 - 12
  EXPECT_EQ(Spinner[0].angle, 90.0f);
  EXPECT_FLOAT_EQ(Spinner[0].x, static_cast<float>(101.0f + nova::cos(a) * 1.6));
  EXPECT_FLOAT_EQ(Spinner[0].y, static_cast<float>(102.0f + nova::sin(a) * 1.6));
}

TEST_F(Bullets, HomingBombFallsFasterAndDriftsUnderTheShip) {
  Player.x = 200;
  // The ship stands between the bombs, so they drift in opposite directions. In 250 frames each
  // drifts about 50 sideways, too little to pass x 200 and reverse its drift, and falls about 401
  // to y 371, still on the field.
  drop_homing_bomb(100, -30);
  drop_homing_bomb(300, -30);
  for (int i = 0; i < 250; ++i) update_draw_homing_bombs();
  ASSERT_EQ(HomingBomb[0].active, 1);
  EXPECT_NEAR(HomingBomb[0].vx, 250 * 0.0016, 1e-4);
  EXPECT_NEAR(HomingBomb[1].vx, -250 * 0.0016, 1e-4);
  EXPECT_NEAR(HomingBomb[0].vy, 0.6 + 250 * 0.008, 1e-4);
  // The fall stops speeding up at 3; the drift stops at 0.8 either way.
  HomingBomb[0] = {1, 0.7995f, 2.995f, 100, 100, 0, 20};
  // The limit is checked before the step is added, so a value just under it may pass it once:
  // 2.995 becomes 3.003, then the second update adds nothing and does not cut it back to 3.
  update_draw_homing_bombs();
  update_draw_homing_bombs();
  EXPECT_FLOAT_EQ(HomingBomb[0].vy, 2.995f + 0.008f);
  EXPECT_FLOAT_EQ(HomingBomb[0].vx, 0.7995f + 0.0016f);
  // Within a pixel of the ship the drift holds.
  HomingBomb[1] = {1, 0.3f, 1, 200.5f, 100, 0, 20};
  update_draw_homing_bombs();
  EXPECT_EQ(HomingBomb[1].vx, 0.3f);
}

// It rises for 160 frames, hangs until 250, then heads for where the ship was at 250 and
// reaches 1.6 pixels per frame at 410.
TEST_F(Bullets, RisingShotRisesHangsThenChargesTheShip) {
  launch_rising_shot(100, 400);
  Player.x = 200;
  auto run_to = [](int age) {
    while (RisingShot[0].age < age) update_draw_rising_shots();
  };
  // The climb starts at 1.6 and loses 0.01 a frame before each move, so the moves sum to 0.01 *
  // 159 * 160 / 2 = 127.2.
  run_to(162);
  const float top = RisingShot[0].y;
  EXPECT_NEAR(top, 400 - 127.2, 0.05);  // 1.59 + 1.58 + ... + 0.01
  run_to(249);
  EXPECT_EQ(RisingShot[0].y, top);
  Player.y = top;  // the ship straight to the right at that frame
  run_to(250);
  // From 250 on, vx and vy hold a unit direction, not a speed. The pixels moved per frame build up
  // separately, reach 1.6 at 410 and stay there at 411.
  EXPECT_NEAR(RisingShot[0].vx, 1, 1e-6);
  EXPECT_NEAR(RisingShot[0].vy, 0, 1e-6);
  Player.x = 0;  // later moves of the ship do not matter
  run_to(409);
  float x = RisingShot[0].x;
  run_to(410);
  EXPECT_NEAR(RisingShot[0].x - x, 1.6, 1e-4);
  x = RisingShot[0].x;
  run_to(411);
  EXPECT_NEAR(RisingShot[0].x - x, 1.6, 1e-4);
}

// A centre sub-shot (6 damage) on top of a target.
void place_centre_shot(int slot, float x, float y) {
  // Setting `live` again lets a test reload a slot whose shot was used up. No shot update runs in
  // these tests, so the shot stays exactly where it is placed.
  PlayerShot[slot].live = 1;
  PlayerShot[slot].centre = {1, x, y};
}

TEST_F(Bullets, ShotsWearKindBulletsDown) {
  KindBullet[0] = {1, 0, 0, 100, 100, 0, 7, 1};
  KindBullet[1] = {1, 0, 0, 200, 100, 0, 42, 2};
  place_centre_shot(0, 100, 100);
  place_centre_shot(1, 200, 100);
  // One centre shot takes 6: 7 leaves 1 and 42 leaves 36. The shot is consumed, so slot 0 has to
  // be loaded again for the hit that finishes the first bullet.
  damage_kind_bullets();
  EXPECT_EQ(KindBullet[0].active, 1);
  EXPECT_EQ(KindBullet[0].hit_points, 1);
  EXPECT_EQ(KindBullet[1].hit_points, 36);
  EXPECT_EQ(PlayerShot[0].centre.on, 0);
  place_centre_shot(0, 100, 100);
  damage_kind_bullets();
  EXPECT_EQ(KindBullet[0].active, 0);
  EXPECT_EQ(active_count(Explosion), 0);  // no effect for a kind bullet
}

TEST_F(Bullets, DestroyedHomingBombExplodesWithItsDrift) {
  // With 6 hit points against 6 damage, reaching exactly 0 destroys the bomb. The explosion takes
  // over the bomb's velocity as its drift.
  HomingBomb[3] = {1, 0.25f, 1.5f, 100, 100, 0, 6};
  place_centre_shot(0, 100, 100);
  damage_homing_bombs();
  EXPECT_EQ(HomingBomb[3].active, 0);
  ASSERT_EQ(Explosion[0].active, 1);
  EXPECT_EQ(Explosion[0].x, 100);
  EXPECT_EQ(Explosion[0].drift_x, 0.25f);
  EXPECT_EQ(Explosion[0].drift_y, 1.5f);
  EXPECT_EQ(Explosion[0].size, 35);
}

// The bomb's box is 8 wide and 16 high; shots beside it fly on. Nothing is hit once the ship
// is lost.
TEST_F(Bullets, BulletDamageUsesTheBoxAndNeedsTheShipAlive) {
  HomingBomb[0] = {1, 0, 0, 100, 100, 0, 20};
  // The bomb covers x 96..104, and a box does not include its right edge, so meeting at 104 is no
  // hit.
  place_centre_shot(0, 112, 100);  // shot box x 104..120: touches the bomb's edge only
  damage_homing_bombs();
  EXPECT_EQ(HomingBomb[0].hit_points, 20);
  EXPECT_EQ(PlayerShot[0].centre.on, 1);

  Player.life = 0;
  // A shot now sits on the centre of both targets, so only the lost ship keeps them from being
  // hit.
  place_centre_shot(1, 100, 100);
  KindBullet[0] = {1, 0, 0, 100, 100, 0, 7, 1};
  damage_homing_bombs();
  damage_kind_bullets();
  EXPECT_EQ(HomingBomb[0].hit_points, 20);
  EXPECT_EQ(KindBullet[0].hit_points, 7);
}

TEST_F(Bullets, NewGameEmptiesEveryBulletPool) {
  fire_round_bullets(0, 100, 100, 1, 0, 5, 90);
  fire_pod_bullets(0, 100, 100, 1, 0, 5, 90);
  fire_kind_bullets(0, 100, 100, 1, 0, 5, 90, 1);
  fire_carrier_bombs(0, 100, 100, 1, 0, 5, 90);
  fire_spinning_shot(1, 1);
  fire_spinner(1, 1, 0);
  drop_homing_bomb(1, 1);
  launch_rising_shot(1, 1);
  start_new_game();
  EXPECT_EQ(active_count(RoundBullet) + active_count(PodBullet) + active_count(KindBullet) + active_count(CarrierBomb) +
                active_count(SpinningShot) + active_count(Spinner) + active_count(HomingBomb) +
                active_count(RisingShot),
            0);
}

}  // namespace
}  // namespace nova
