// The common enemy pieces: the turned quad, the shake jitter and its draws, the flashing
// triple draw, and moving along a heading.
#include <gtest/gtest.h>

#include <cmath>

#include "render/draw.h"
#include "stage_world.h"

namespace nova {
namespace {

using test::draws_since;

class EnemyCommon : public ::testing::Test {
 protected:
  void SetUp() override {
    test::reset_stage_world();
    reset_quad_batch();
  }
};

constexpr UvRect kPicture{0.25f, 0.5f, 0.375f, 0.625f};

// The picture's top-left corner goes where its top edge faces: the quad of a 32 x 32 picture
// turned to heading h has its corners about 16 pixels off the centre on each axis.
TEST_F(EnemyCommon, TurnedQuadFacesItsHeading) {
  struct Case {
    float heading;
    float corner0_dx, corner0_dy;  // the picture's top-left corner from the centre
    float corner1_dx, corner1_dy;  // its top-right corner
  };
  const Case cases[] = {
      {0, -16, -16, 16, -16},    // up: picture upright
      {90, 16, -16, 16, 16},     // right: its top edge on the right
      {180, 16, 16, -16, 16},    // down: upside down
      {270, -16, 16, -16, -16},  // left
  };
  for (const Case& c : cases) {
    set_enemy_quad_turned(100, 200, c.heading, TURNED_RADIUS_32, kPicture);
    SCOPED_TRACE(c.heading);
    EXPECT_NEAR(QuadBatch[0].sx, 100 + c.corner0_dx, 0.3);
    EXPECT_NEAR(QuadBatch[0].sy, 200 + c.corner0_dy, 0.3);
    EXPECT_NEAR(QuadBatch[1].sx, 100 + c.corner1_dx, 0.3);
    EXPECT_NEAR(QuadBatch[1].sy, 200 + c.corner1_dy, 0.3);
    // Texture corners in picture order, whatever the turn.
    EXPECT_EQ(QuadBatch[0].tu, kPicture.left);
    EXPECT_EQ(QuadBatch[0].tv, kPicture.top);
    EXPECT_EQ(QuadBatch[2].tu, kPicture.right);
    EXPECT_EQ(QuadBatch[2].tv, kPicture.bottom);
    EXPECT_EQ(QuadBatch[3].tu, kPicture.left);
    EXPECT_EQ(QuadBatch[3].tv, kPicture.bottom);
  }
}

// Each corner's angle is the heading plus its offset, truncated as a sum: a heading of -0.5
// turns like -1, not like 0.
TEST_F(EnemyCommon, TurnedQuadTruncatesTheSumOfHeadingAndOffset) {
  auto corners = [](float heading) {
    set_enemy_quad_turned(50, 50, heading, TURNED_RADIUS_48, kPicture);
    return std::array<float, 8>{QuadBatch[0].sx, QuadBatch[0].sy, QuadBatch[1].sx, QuadBatch[1].sy,
                                QuadBatch[2].sx, QuadBatch[2].sy, QuadBatch[3].sx, QuadBatch[3].sy};
  };
  EXPECT_EQ(corners(-0.5f), corners(-1.0f));
  EXPECT_NE(corners(-0.5f), corners(0.0f));
  EXPECT_EQ(corners(10.9f), corners(10.0f));
}

TEST_F(EnemyCommon, ShakeMovesAllCornersByOnePairOfDraws) {
  Enemy e;
  e.shake = 2;
  set_enemy_quad_box(100, 100, 8, 8, kPicture);
  const std::uint32_t before = random_state();
  const ShakeOffset o = shake_enemy_quad(e);
  EXPECT_EQ(draws_since(before), 2);
  EXPECT_EQ(e.shake, 1);
  seed_random(before);
  const auto dx = static_cast<float>(rand_float(-3.0f, 3.0f));
  const auto dy = static_cast<float>(rand_float(-3.0f, 3.0f));
  EXPECT_EQ(o.dx, dx);  // x drawn first
  EXPECT_EQ(o.dy, dy);
  EXPECT_EQ(QuadBatch[0].sx, 92 + dx);
  EXPECT_EQ(QuadBatch[2].sy, 108 + dy);

  e.shake = 0;
  const std::uint32_t still = random_state();
  shake_enemy_quad(e);
  EXPECT_EQ(draws_since(still), 0);
  EXPECT_EQ(e.shake, 0);
}

TEST_F(EnemyCommon, FlashIsClearedByTheDrawOnlyWhenAsked) {
  Enemy e;
  e.flash = 1;
  draw_enemy_quad(e, false);
  EXPECT_EQ(e.flash, 1);
  draw_enemy_quad(e);
  EXPECT_EQ(e.flash, 0);
}

TEST_F(EnemyCommon, FlashWindowIsOpenStrictlyAroundTheShot) {
  for (int clock = 60; clock <= 90; ++clock) {
    Enemy e;
    flash_around(e, clock, 75);
    EXPECT_EQ(e.flash, clock > 70 && clock < 80 ? 1 : 0) << clock;
  }
}

TEST_F(EnemyCommon, MovingAlongAHeadingUsesWholeDegrees) {
  struct Case {
    float heading;
    float dx, dy;
  };
  const Case cases[] = {{0, 0, -2}, {90, 2, 0}, {180, 0, 2}, {270, -2, 0}, {180.9f, 0, 2}};
  for (const Case& c : cases) {
    Enemy e;
    e.x = 10;
    e.y = 10;
    e.heading = c.heading;
    const Step s = move_along_heading(e, 2.0f);
    EXPECT_NEAR(s.dx, c.dx, 0.01) << c.heading;
    EXPECT_NEAR(s.dy, c.dy, 0.01) << c.heading;
    EXPECT_EQ(e.x, 10 + s.dx);
    EXPECT_EQ(e.y, 10 + s.dy);
  }
  Enemy a, b;
  a.heading = 180.9f;
  b.heading = 180.0f;
  EXPECT_EQ(move_along_heading(a, 1.2f).dx, move_along_heading(b, 1.2f).dx);
}

TEST_F(EnemyCommon, BurstPodSpawnDrawsItsDriftAndDropsWhenFull) {
  for (std::uint32_t seed : {1u, 5u, 31337u}) {
    EnemyPools.burst_pod = {};
    EnemyPools.burst_pod[0].active = 1;
    seed_random(seed);
    spawn_burst_pod(40, 50, 123);
    EXPECT_EQ(draws_since(seed), 2);
    const Enemy& pod = EnemyPools.burst_pod[1];
    EXPECT_EQ(pod.active, 1);
    EXPECT_EQ(pod.hit_points, 25);
    EXPECT_EQ(pod.score, 100);
    EXPECT_EQ(pod.x, 40.0f);
    EXPECT_EQ(pod.y, 50.0f);
    EXPECT_GE(pod.vx, -1.0f);
    EXPECT_LE(pod.vx, 1.0f);
    EXPECT_GE(pod.vy, -1.2f);
    EXPECT_LE(pod.vy, -1.1f);
  }
  for (Enemy& e : EnemyPools.burst_pod) e.active = 1;
  const std::uint32_t before = random_state();
  spawn_burst_pod(1, 1);
  EXPECT_EQ(draws_since(before), 0);
}

}  // namespace
}  // namespace nova
