// The ship's shots: firing rhythm, flight and removal, the damage query, the muzzle sparks'
// random draws and the trimmed copies at the playfield's edges.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "game/player/player_ops.h"
#include "player_world.h"

namespace nova {
namespace {

// Player.y = 300 is the base for the expected heights of new shots, and the controls must be
// switched on because update_player_shots() does nothing without them. The surfaces are dropped
// after every test, so none inherits another's back buffer.
class Shots : public ::testing::Test {
 protected:
  void SetUp() override {
    test::reset_player_world();
    Player.y = 300;
    Player.controls_enabled = 1;
  }
  void TearDown() override { test::drop_play_surfaces(); }
};

int flying_volleys() {
  int n = 0;
  for (const PlayerShotVolley& v : PlayerShot) n += v.live > 0;
  return n;
}

// A volley whose three sub-shots sit on one point.
PlayerShotVolley volley_at(float x, float y) {
  // `live` counts the sub-shots whose `on` is set, and a volley is free once it falls to 0, so the
  // two must agree here.
  PlayerShotVolley v;
  v.live = 3;
  v.left = v.right = v.centre = SubShot{1, x, y};
  return v;
}

TEST_F(Shots, HoldingFireShootsOnFrames1_16_31AndAgainAfterARelease) {
  std::vector<int> fired;
  ControlWord.fire = 1;
  for (int frame = 1; frame <= 31; ++frame) {
    // A rise in the count marks a firing frame. That works because no volley leaves during this
    // run: the first centre shot starts at 284 and after 31 moves of 6 is at 98, still on the
    // field.
    const int before = flying_volleys();
    update_player_shots();
    if (flying_volleys() > before) fired.push_back(frame);
  }
  EXPECT_EQ(fired, (std::vector<int>{1, 16, 31}));

  // Releasing fire sets the timer to 0, so the next press fires at once and does not wait out the
  // 15-frame gap.
  ControlWord.fire = 0;
  update_player_shots();
  EXPECT_EQ(shot_fire_timer, 0);
  ControlWord.fire = 1;
  const int before = flying_volleys();
  update_player_shots();
  EXPECT_EQ(flying_volleys(), before + 1);
}

// Slot 0 is taken, so the volley goes to slot 1. It starts 16 above the ship at 284, then the
// first move takes the centre to 278 and the sides to 280.
TEST_F(Shots, ANewVolleyLeavesTheNoseInTheLowestFreeSlot) {
  PlayerShot[0] = volley_at(100, 200);
  Player.x = 150;
  ControlWord.fire = 1;
  update_player_shots();
  const PlayerShotVolley& v = PlayerShot[1];
  EXPECT_EQ(v.live, 3);
  EXPECT_FLOAT_EQ(v.centre.x, 150);
  EXPECT_FLOAT_EQ(v.centre.y, 300 - 16 - 6);  // fired, then moved in the same frame
  EXPECT_FLOAT_EQ(v.left.y, 300 - 16 - 4);
}

TEST_F(Shots, NoVolleyWhileAllThirtyFly) {
  for (PlayerShotVolley& v : PlayerShot) v = volley_at(100, 200);
  ControlWord.fire = 1;
  update_player_shots();
  for (const PlayerShotVolley& v : PlayerShot) {
    EXPECT_EQ(v.live, 3);
    EXPECT_FLOAT_EQ(v.centre.y, 194);  // every volley only moved
  }
}

TEST_F(Shots, NothingHappensWithoutLifeOrControls) {
  // Each pair closes one gate. The whole update must stop, not just the firing: the spark would
  // cost a draw if it aged, and the volley would leave y 200 if it moved.
  for (auto [life, controls] : {std::pair{0, 1}, std::pair{10, 0}}) {
    Player.life = life;
    Player.controls_enabled = controls;
    PlayerShot = {};
    PlayerShot[3] = volley_at(100, 200);
    MuzzleSpark[0] = MuzzleSparkRecord{1, 50, 50, 1, 1, 10};
    ControlWord.fire = 1;
    EXPECT_EQ(test::draws_made(update_player_shots), 0);
    EXPECT_EQ(flying_volleys(), 1);
    EXPECT_FLOAT_EQ(PlayerShot[3].centre.y, 200);  // frozen in flight, still in the pool
    EXPECT_EQ(shot_fire_timer, 0);
  }
}

TEST_F(Shots, UpWidensTheFanDownNarrowsIt) {
  // The side shots drift 1.2 a frame, less 0.4 times stick_y: -1 gives 1.6 and 1 gives 0.8. The
  // stick steers volleys already in flight, while the upward speeds stay 4 and 6.
  struct Case {
    int stick_y;
    float left_dx, right_dx;
  } cases[] = {{-1, -1.6f, 1.6f}, {0, -1.2f, 1.2f}, {1, -0.8f, 0.8f}};
  for (const Case& c : cases) {
    PlayerShot = {};
    PlayerShot[0] = volley_at(160, 200);
    ControlWord.stick_y = c.stick_y;
    update_player_shots();
    const PlayerShotVolley& v = PlayerShot[0];
    EXPECT_NEAR(v.left.x - 160, c.left_dx, 1e-4) << c.stick_y;
    EXPECT_NEAR(v.right.x - 160, c.right_dx, 1e-4) << c.stick_y;
    EXPECT_FLOAT_EQ(v.centre.x, 160);
    EXPECT_FLOAT_EQ(v.left.y, 196);
    EXPECT_FLOAT_EQ(v.right.y, 196);
    EXPECT_FLOAT_EQ(v.centre.y, 194);
  }
}

TEST_F(Shots, SubShotsLeaveBeyondTheirEdges) {
  struct Case {
    const char* what;
    SubShot PlayerShotVolley::*sub;
    float x, y;
    bool still_on;
  } cases[] = {
      {"centre reaches exactly -10", &PlayerShotVolley::centre, 100, -4, true},
      {"centre passes -10", &PlayerShotVolley::centre, 100, -4.5f, false},
      {"centre left of -10", &PlayerShotVolley::centre, -10.5f, 100, false},
      {"left reaches exactly -10", &PlayerShotVolley::left, 100, -6, true},
      {"left passes -10 upward", &PlayerShotVolley::left, 100, -6.5f, false},
      {"left passes -10 sideways", &PlayerShotVolley::left, -9, 100, false},
      {"right reaches 320", &PlayerShotVolley::right, 318.75f, 100, true},
      {"right passes 320", &PlayerShotVolley::right, 319, 100, false},
      {"right passes -10 upward", &PlayerShotVolley::right, 100, -6.5f, false},
  };
  for (const Case& c : cases) {
    // The bounds are tested after the move. The centre at -4 moves 6 to -10 and stays; a left shot
    // at x -9 moves to -10.2 and goes; a right shot at 318.75 reaches 319.95 and stays.
    PlayerShot = {};
    PlayerShotVolley& v = PlayerShot[0];
    v.live = 1;
    v.*c.sub = SubShot{1, c.x, c.y};
    update_player_shots();
    EXPECT_EQ((v.*c.sub).on, c.still_on ? 1 : 0) << c.what;
    EXPECT_EQ(v.live, c.still_on ? 1 : 0) << c.what;
  }
}

// A left sub-shot at (100, 100) has the hit rectangle 96..104 × 96..104.
TEST_F(Shots, DamageUsesHalfOpenTruncatedRectangles) {
  // Edges are cut toward zero before the test. The row at x -3.5 tells this from rounding down:
  // the left edge -7.5 becomes -7 and misses the target -8..-7, while -8 would hit it. An empty
  // target needs its own rejection, since 96 < 100 and 100 < 104 would otherwise count as overlap.
  struct Case {
    const char* what;
    float x, y;
    Rect target;
    int damage;
  } cases[] = {
      {"target's left edge on the shot's right edge", 100, 100, {104, 90, 120, 110}, 0},
      {"one pixel column shared", 100, 100, {103, 90, 120, 110}, 3},
      {"target's right edge on the shot's left edge", 100, 100, {80, 90, 96, 110}, 0},
      {"one pixel column shared on the left", 100, 100, {80, 90, 97, 110}, 3},
      {"target above, touching", 100, 100, {90, 80, 110, 96}, 0},
      {"target below, touching", 100, 100, {90, 104, 110, 120}, 0},
      {"one pixel row shared below", 100, 100, {90, 103, 110, 120}, 3},
      {"empty target inside the shot", 100, 100, {100, 100, 100, 100}, 0},
      {"inverted target", 100, 100, {104, 104, 96, 96}, 0},
      {"truncation toward zero: -7.5 becomes -7", -3.5f, 100, {-8, 90, -7, 110}, 0},
      {"fractions are cut before the test", 100.9f, 100, {104, 90, 120, 110}, 0},
  };
  for (const Case& c : cases) {
    PlayerShot = {};
    PlayerShot[0].live = 1;
    PlayerShot[0].left = SubShot{1, c.x, c.y};
    EXPECT_EQ(shot_damage_in_rect(c.target), c.damage) << c.what;
    EXPECT_EQ(PlayerShot[0].left.on, c.damage ? 0 : 1) << c.what;
    EXPECT_EQ(PlayerShot[0].live, c.damage ? 0 : 1) << c.what;
  }
}

// All three sub-shots of a volley at (100, 100): the centre covers 92..108 × 84..116, the side
// shots 96..104 × 96..104.
TEST_F(Shots, ARectangleTakesTheSubShotsItOverlaps) {
  struct Case {
    const char* what;
    Rect target;
    int damage;
    int centre_on, left_on, right_on;
  } cases[] = {
      {"the centre's top end only", {92, 84, 108, 90}, 6, 0, 1, 1},
      {"the middle: all three", {99, 99, 101, 101}, 12, 0, 0, 0},
      {"nothing", {0, 0, 50, 50}, 0, 1, 1, 1},
  };
  for (const Case& c : cases) {
    PlayerShot = {};
    ShotSpark = {};
    PlayerShot[0] = volley_at(100, 100);
    // One query takes every sub-shot it touches, at 6 for the centre and 3 for a side shot. The
    // centre is taller, so a target at y 84..90 meets it above the side shots, which begin at 96.
    EXPECT_EQ(shot_damage_in_rect(c.target), c.damage) << c.what;
    const PlayerShotVolley& v = PlayerShot[0];
    EXPECT_EQ(v.centre.on, c.centre_on) << c.what;
    EXPECT_EQ(v.left.on, c.left_on) << c.what;
    EXPECT_EQ(v.right.on, c.right_on) << c.what;
    EXPECT_EQ(v.live, c.centre_on + c.left_on + c.right_on) << c.what;
  }
}

TEST_F(Shots, AHitSubShotIsConsumedAndLeavesASpark) {
  PlayerShot[4] = volley_at(100, 100);
  PlayerShot[9] = volley_at(100, 100);
  // The first query consumes what it hits, so when two targets overlap the same shots, the one
  // that asks first gets all the damage.
  const Rect target{99, 99, 101, 101};
  EXPECT_EQ(shot_damage_in_rect(target), 24);  // two volleys, 6 + 3 + 3 each
  EXPECT_EQ(shot_damage_in_rect(target), 0);   // the second check finds them gone
  int sparks = 0;
  for (const ShotSparkRecord& s : ShotSpark) {
    if (!s.active) continue;
    ++sparks;
    EXPECT_FLOAT_EQ(s.x, 100);
    EXPECT_FLOAT_EQ(s.y, 96);
  }
  EXPECT_EQ(sparks, 6);
}

TEST_F(Shots, ASubShotHitsWhileItsVolleyMatesAreGone) {
  PlayerShot[0].live = 1;
  PlayerShot[0].right = SubShot{1, 50, 50};
  EXPECT_EQ(shot_damage_in_rect(Rect{40, 40, 60, 60}), 3);
  EXPECT_EQ(PlayerShot[0].live, 0);
}

// Seeds whose first draw decides the spark chance rand_int(0, 5) one way or the other.
std::uint32_t seed_with_first_draw(bool zero) {
  // Tries seeds from 1 up until one fits, with % 6 matching the six values of rand_int(0, 5). The
  // search leaves the generator one draw past the seed, so a caller that wants that draw must seed
  // again with the result.
  for (std::uint32_t s = 1;; ++s) {
    seed_random(s);
    if ((next_random() % 6 == 0) == zero) return s;
  }
}

TEST_F(Shots, MuzzleSparkDraws) {
  const std::uint32_t spawn = seed_with_first_draw(true);
  const std::uint32_t no_spawn = seed_with_first_draw(false);
  struct Case {
    const char* what;
    int fire;
    int sparks_on;
    std::uint32_t seed;
    int draws;
  } cases[] = {
      {"idle", 0, 0, no_spawn, 0},
      {"idle with three sparks: one age step each", 0, 3, no_spawn, 3},
      {"firing, no spark this frame", 1, 0, no_spawn, 1},
      {"firing, a spark: chance, two angles, its first age step", 1, 0, spawn, 4},
      {"firing with every spark in use: only the chance and the ages", 1, 20, spawn, 21},
  };
  for (const Case& c : cases) {
    // A new spark ages in the frame that spawns it, hence 1 + 2 + 1 = 4 draws. With all 20 slots
    // used no angles are drawn: 1 + 20 = 21. A change in these counts shifts every later random
    // number.
    MuzzleSpark = {};
    shot_fire_timer = 5;  // no volley this frame
    for (int i = 0; i < c.sparks_on; ++i) MuzzleSpark[i] = MuzzleSparkRecord{1, 100, 100, 0, 0, 0};
    ControlWord.fire = c.fire;
    EXPECT_EQ(test::draws_made(update_player_shots, c.seed), c.draws) << c.what;
  }
}

TEST_F(Shots, AMuzzleSparkFliesUpAndAges) {
  Player.x = 120;
  ControlWord.fire = 1;
  shot_fire_timer = 5;
  seed_random(seed_with_first_draw(true));
  update_player_shots();
  const MuzzleSparkRecord& s = MuzzleSpark[0];
  ASSERT_EQ(s.on, 1);
  // The limits fit a speed of 0.4: at the ends of the cone both components are about 0.4 * 0.707 =
  // 0.283 in size, the slowest climb and the fastest sideways flight.
  EXPECT_LT(s.vy, -0.28f);  // the upward cone: 3.925 .. 5.495 rad
  EXPECT_LE(std::abs(s.vx), 0.2835f);
  EXPECT_GE(s.age, 2);
  EXPECT_LE(s.age, 4);
  EXPECT_NEAR(s.x, 120 + s.vx, 1e-5);

  ControlWord.fire = 0;
  // The smallest age step is 2, so 149 becomes at least 151 and the spark must go whatever is
  // drawn.
  MuzzleSpark[0].age = 149;
  update_player_shots();
  EXPECT_EQ(MuzzleSpark[0].on, 0);  // past 150
}

TEST(ShotTrim, CutsOnlyTheGivenEdgesAndTheSourceByAsMuch) {
  // The source loses as many pixels as the destination, so the picture is cut and not squeezed. In
  // the first row the left edge moves 12 to 0 and the source's from 32 to 44. In the third the
  // right edge stays at 332 because TRIM_RIGHT is not given.
  struct Case {
    Rect dst;
    unsigned edges;
    Rect want_dst, want_src;
  } cases[] = {
      {{-12, 84, 20, 116}, TRIM_LEFT | TRIM_TOP, {0, 84, 20, 116}, {44, 0, 64, 32}},
      {{10, -5, 42, 27}, TRIM_LEFT | TRIM_TOP, {10, 0, 42, 27}, {32, 5, 64, 32}},
      {{300, 100, 332, 132}, TRIM_LEFT | TRIM_TOP, {300, 100, 332, 132}, {32, 0, 64, 32}},
      {{300, -2, 332, 30}, TRIM_RIGHT | TRIM_TOP, {300, 0, 320, 30}, {32, 2, 52, 32}},
      {{10, 470, 42, 502}, TRIM_ALL, {10, 470, 42, 480}, {32, 0, 64, 10}},
  };
  for (const Case& c : cases) {
    Rect dst = c.dst;
    Rect src{32, 0, 64, 32};
    trim_to_playfield(dst, src, c.edges);
    EXPECT_EQ(std::tie(dst.left, dst.top, dst.right, dst.bottom),
              std::tie(c.want_dst.left, c.want_dst.top, c.want_dst.right, c.want_dst.bottom));
    EXPECT_EQ(std::tie(src.left, src.top, src.right, src.bottom),
              std::tie(c.want_src.left, c.want_src.top, c.want_src.right, c.want_src.bottom));
  }
}

// A centre shot half off the left edge shows its right half in place.
TEST_F(Shots, ACentreShotAtTheLeftEdgeIsCopiedTrimmed) {
  test::make_play_surfaces();
  PlayerShot[0].live = 1;
  PlayerShot[0].centre = SubShot{1, 4, 106};  // moves to y 100, covering -12..20 × 84..116
  update_player_shots();
  const Surface& back = *Display.back_buffer;
  // Column 0 is 12 pixels into the shot and shows sheet column 32 + 12 = 44; column 19 shows 63.
  // Column 20 is the exclusive right edge and stays untouched.
  EXPECT_EQ(back.at(0, 84), test::sheet_pixel(44, 0));
  EXPECT_EQ(back.at(19, 115), test::sheet_pixel(63, 31));
  EXPECT_EQ(back.at(20, 100), 0);
}

}  // namespace
}  // namespace nova
