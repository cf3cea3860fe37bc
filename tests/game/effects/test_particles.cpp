// Particles: spark fans, debris, shot sparks, item bursts, boss sparks and smoke, with their
// spawn limits, random draws, life spans, drawing and the clipped copy at the playfield's edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "core/modes.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/effects/effects_ops.h"
#include "game/effects/particles.h"
#include "game/effects/sprite_drawing.h"
#include "game/player/hand.h"
#include "game/stage/stage_ops.h"
#include "game/world/world.h"
#include "render/display.h"
#include "render/draw.h"
#include "support/world.h"

namespace nova {
namespace {

// Drives the particle pools directly: a test fills or spawns slots, runs the update-and-draw call
// of that pool, then reads back the slots, the quad batch, the back buffer or the random state.
// All of these are globals, so the fixture resets the world before each test, and the table tests
// reset it again for each case. The fixed seed lets a test replay the draws a spawn made and
// compare exact values. Draw counts and draw order are therefore part of the behaviour under test,
// not a detail.
constexpr std::uint32_t SEED = 4242;

using test::active_count;
using test::draws_since;

class Particles : public ::testing::Test {
 protected:
  void SetUp() override {
    test::reset_world(SEED);
    BossTimer = 100;
  }
  // Drops the surfaces a test created, so that the next one starts with no back buffer or sprite
  // sheet.
  void TearDown() override { Display = DisplayObjects{}; }
};

TEST_F(Particles, SparkFanMakesSixteenOrAsManyAsFit) {
  struct Case {
    int free_slots, made;
  } const cases[] = {{150, 16}, {16, 16}, {5, 5}, {0, 0}};
  for (const Case& c : cases) {
    // Each case needs the seed back as well as empty pools, because draws_since(SEED) counts from
    // the start of the sequence.
    SetUp();
    for (int i = 0; i < SPARK_SLOTS - c.free_slots; ++i) Spark[i].active = 1;
    Hand.x = 70;
    Hand.y = 80;
    spawn_spark_fan(90);
    EXPECT_EQ(active_count(Spark), SPARK_SLOTS - c.free_slots + c.made) << c.free_slots;
    EXPECT_EQ(draws_since(SEED), 4 * c.made) << c.free_slots;
    if (c.made > 0) {
      // The slots below this index were filled by hand, so it is the lowest free one and must hold
      // the first spark of the fan.
      const SparkRecord& s = Spark[SPARK_SLOTS - c.free_slots];
      EXPECT_EQ(s.x, 70);
      EXPECT_EQ(s.y, 80);
      EXPECT_EQ(s.age, 0);
    }
  }
}

// The four draws per spark: offset for x, speed for x, offset for y, speed for y.
TEST_F(Particles, SparkVelocityFollowsItsDrawOrder) {
  spawn_spark_fan(90);
  seed_random(SEED);
  const int ox = rand_int(-20, 20);
  const Extended sx = rand_float(0.04f, 0.8f);
  const int oy = rand_int(-20, 20);
  const Extended sy = rand_float(0.04f, 0.8f);
  EXPECT_FLOAT_EQ(Spark[0].vx, static_cast<float>(sx * nova::cos(deg_to_rad(90 + ox))));
  EXPECT_FLOAT_EQ(Spark[0].vy, static_cast<float>(sy * nova::sin(deg_to_rad(90 + oy))));
  EXPECT_GT(Spark[0].vx, 0);  // game degree 90 points right
}

TEST_F(Particles, SparksFadeAndLiveTwoHundredFrames) {
  Spark[0] = {1, 1, 0, 10, 20, 0};
  for (int i = 0; i < 100; ++i) update_draw_sparks();
  EXPECT_EQ(Spark[0].x, 110);
  EXPECT_EQ(QuadBatch[0].sx, 110);
  // The faded value c sits in both the alpha and the green byte (135 is 0x87), while red and blue
  // stay at 0xFF and 0x64.
  EXPECT_EQ(QuadBatch[0].color, 0x87FF8764u);  // c = 255 - 100 * 1.2 = 135
  for (int i = 0; i < 100; ++i) update_draw_sparks();
  EXPECT_EQ(Spark[0].active, 1);
  EXPECT_EQ(QuadBatch[0].color, 0x0FFF0F64u);  // c = 15
  // Update 200 still draws the spark; it is update 201 that frees the slot.
  update_draw_sparks();
  EXPECT_EQ(Spark[0].active, 0);
}

TEST_F(Particles, DebrisCountIsCheckedAfterEachOne) {
  struct Case {
    int count, free_slots, made;
  } const cases[] = {{0, 50, 1}, {1, 50, 1}, {10, 50, 10}, {20, 50, 20}, {10, 3, 3}, {0, 0, 0}};
  for (const Case& c : cases) {
    SetUp();
    for (int i = 0; i < DEBRIS_SLOTS - c.free_slots; ++i) Debris[i].active = 1;
    spawn_debris(40, 50, c.count);
    EXPECT_EQ(active_count(Debris), DEBRIS_SLOTS - c.free_slots + c.made) << c.count;
    EXPECT_EQ(draws_since(SEED), 2 * c.made) << c.count;
  }
}

// Debris frames step by 1..5 only when cycle11 is 1, one draw per active bit in slot order;
// past frame 30 the bit is gone.
TEST_F(Particles, DebrisStepsOnItsCycleAndEndsPastThirty) {
  spawn_debris(100, 100, 2);
  FrameCounters.cycle11 = 0;
  std::uint32_t before = random_state();
  update_draw_debris();
  EXPECT_EQ(draws_since(before), 0);
  EXPECT_EQ(Debris[0].frame, 0);

  FrameCounters.cycle11 = 1;
  // One step short of the limit: a step of 1 gives 30 and the bit stays, a step of 2 or more frees
  // it.
  Debris[1].frame = 29;
  before = random_state();
  update_draw_debris();
  EXPECT_EQ(draws_since(before), 2);
  set_random_state(before);
  const int step0 = rand_int(1, 5);
  const int step1 = rand_int(1, 5);
  EXPECT_EQ(Debris[0].frame, step0);
  EXPECT_EQ(Debris[1].active, 29 + step1 <= 30 ? 1 : 0);
}

TEST_F(Particles, ShotSparkShowsSixFramesOfElevenGameFrames) {
  spawn_shot_spark(30, 40);
  ASSERT_EQ(ShotSpark[0].active, 1);
  FrameCounters.cycle11 = 5;  // the first step comes on the next pass through 5
  int frames = 0;
  // The debris update also steps the shot sparks. Six steps of 11 game frames give 66; the bound
  // of 200 ends the loop if the slot is never freed.
  while (ShotSpark[0].active && frames < 200) {
    advance_frame_counters();
    update_draw_debris();
    ++frames;
  }
  EXPECT_EQ(frames, 66);
}

// Two bursts of different ages each fade from the base colour by their own age.
TEST_F(Particles, ItemBurstsGrowAndFadeByTheirOwnAge) {
  struct Case {
    int colour_option;
    unsigned colour_at_frame_30;
  } const cases[] = {{1, 0xE13C00E1u}, {0, 0xE1E10000u}};
  for (const Case& c : cases) {
    SetUp();
    colour_option = c.colour_option;
    ItemBurst[0] = {1, 50, 50, 9};
    // The update advances the frame before drawing, so 29 is drawn as 30 and the alpha is 255 - 30
    // = 225, or 0xE1. Slot 1 is drawn last, so the batch holds its quad and not that of slot 0.
    ItemBurst[1] = {1, 100, 200, 29};
    update_draw_item_bursts();
    EXPECT_EQ(QuadBatch[0].color, c.colour_at_frame_30) << c.colour_option;
  }
  // Frame 30: cell 3, half size 16 + 9.
  EXPECT_FLOAT_EQ(QuadBatch[0].sx, 75);
  EXPECT_FLOAT_EQ(QuadBatch[2].sy, 225);
  EXPECT_FLOAT_EQ(QuadBatch[0].tu, 0.375f + 0.004f);
  EXPECT_FLOAT_EQ(QuadBatch[1].tu, 0.5f - 0.004f);
  EXPECT_FLOAT_EQ(QuadBatch[3].tv, 0.125f - 0.004f);
  ItemBurst[1].frame = 79;
  update_draw_item_bursts();
  EXPECT_EQ(ItemBurst[1].active, 0);
  EXPECT_EQ(ItemBurst[0].active, 1);
}

TEST_F(Particles, BossSparksFallAndFade) {
  spawn_boss_spark(10, 20, 5);
  // The replay must follow the order of the spawn: vy, then vx, then the angle.
  seed_random(SEED);
  EXPECT_EQ(BossSpark[0].vy, static_cast<float>(rand_float(3, 4)));
  EXPECT_EQ(BossSpark[0].vx, static_cast<float>(rand_float(-0.2f, 0.2f)));
  EXPECT_EQ(BossSpark[0].angle, rand_int(0, 359));
  int drawn = 0;
  while (BossSpark[0].active) {
    update_draw_boss_sparks();
    if (BossSpark[0].active) ++drawn;
    if (drawn == 1) {
      EXPECT_EQ(QuadBatch[0].color, 0xBCFFFFFFu);  // 190 - 2
    }
  }
  EXPECT_EQ(drawn, 63);
}

// Outside its area smoke is not made and draws nothing.
TEST_F(Particles, SmokeIsMadeOnlyNearThePlayfield) {
  struct Case {
    float x, y;
    bool made;
  } const cases[] = {{100, 491, false}, {353, 100, false}, {-33, 100, false},
                     {100, 490, true},  {352, 100, true},  {-32, -500, true}};
  for (const Case& c : cases) {
    SetUp();
    spawn_smoke(c.x, c.y, 10);
    EXPECT_EQ(Smoke[0].active == 1, c.made) << c.x << ", " << c.y;
    EXPECT_EQ(draws_since(SEED), c.made ? 3 : 0) << c.x << ", " << c.y;
  }
}

TEST_F(Particles, SmokeCellsFollowAgeAndTheBossTimerCapsItsAlpha) {
  struct Case {
    int age;
    double boss_timer;
    float u, v;
    unsigned alpha;
  } const cases[] = {{0, 10, 0.25f, 0.75f, 253},    {24, 10, 0.375f, 0.75f, 205}, {49, 10, 0.25f, 0.875f, 155},
                     {74, 10, 0.375f, 0.875f, 105}, {0, 0, 0.25f, 0.75f, 128},    {70, -1, 0.25f, 0.875f, 113}};
  for (const Case& c : cases) {
    SetUp();
    BossTimer = c.boss_timer;
    Smoke[0] = {1, 0, 0, 100, 100, 0, 0, c.age};
    update_draw_smoke();
    EXPECT_FLOAT_EQ(QuadBatch[0].tu, c.u + 0.004f) << c.age;
    EXPECT_FLOAT_EQ(QuadBatch[0].tv, c.v + 0.004f) << c.age;
    EXPECT_EQ(QuadBatch[0].color, c.alpha << 24 | 0xFFFFFFu) << c.age << " " << c.boss_timer;
  }
  Smoke[0].age = 99;
  update_draw_smoke();
  EXPECT_EQ(Smoke[0].active, 0);
}

TEST(SpriteClipping, EdgesTrimTheSourceNotTheDestination) {
  struct Case {
    const char* name;
    Rect dst, src, clipped_dst, clipped_src;
  } const cases[] = {
      {"inside", {10, 10, 26, 26}, {0, 0, 16, 16}, {10, 10, 26, 26}, {0, 0, 16, 16}},
      {"left", {-6, 10, 10, 26}, {0, 0, 16, 16}, {0, 10, 10, 26}, {6, 0, 16, 16}},
      {"right", {310, 10, 326, 26}, {0, 0, 16, 16}, {310, 10, 320, 26}, {0, 0, 10, 16}},
      {"top", {10, -3, 26, 13}, {0, 0, 16, 16}, {10, 0, 26, 13}, {0, 3, 16, 16}},
      {"bottom", {10, 470, 26, 486}, {0, 0, 16, 16}, {10, 470, 26, 480}, {0, 0, 16, 10}},
      {"corner", {-4, 476, 12, 492}, {8, 8, 24, 24}, {0, 476, 12, 480}, {12, 8, 24, 12}},
  };
  for (const Case& c : cases) {
    Rect dst = c.dst, src = c.src;
    clip_sprite_to_playfield(dst, src);
    EXPECT_EQ(dst.left, c.clipped_dst.left) << c.name;
    EXPECT_EQ(dst.top, c.clipped_dst.top) << c.name;
    EXPECT_EQ(dst.right, c.clipped_dst.right) << c.name;
    EXPECT_EQ(dst.bottom, c.clipped_dst.bottom) << c.name;
    EXPECT_EQ(src.left, c.clipped_src.left) << c.name;
    EXPECT_EQ(src.top, c.clipped_src.top) << c.name;
    EXPECT_EQ(src.right, c.clipped_src.right) << c.name;
    EXPECT_EQ(src.bottom, c.clipped_src.bottom) << c.name;
  }
}

// A debris bit half off the left edge shows its right half in place; one far outside draws
// nothing.
TEST_F(Particles, DebrisAtTheLeftEdgeIsCutNotShifted) {
  Display.back_buffer.emplace(640, 480);
  Display.pictures[SPRITE_PICTURE].emplace(320, 480);
  Surface& sheet = *Display.pictures[SPRITE_PICTURE];
  // Each column gets its own value, so a pixel read from the back buffer tells which source column
  // it came from.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) sheet.at(208 + x, y) = static_cast<std::uint16_t>(100 + x);
  Debris[0] = {1, 0, 0, 2, 100, 0};    // left edge at trunc(-6) = -6
  Debris[1] = {1, 0, 0, -40, 200, 0};  // wholly outside
  update_draw_debris();
  const Surface& bb = *Display.back_buffer;
  // The bit is centred on (2, 100), so its cell starts at (-6, 92). Six columns are cut and column
  // 6, value 106, lands at x = 0; the last column, 115, lands at x = 9.
  EXPECT_EQ(bb.at(0, 92), 106);
  EXPECT_EQ(bb.at(9, 107), 115);
  EXPECT_EQ(bb.at(10, 92), 0);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(bb.at(x, 200), 0);
}

TEST_F(Particles, NewGameEmptiesTheParticlePoolsButNotTheSmoke) {
  spawn_spark_fan(0);
  spawn_debris(1, 1, 5);
  spawn_shot_spark(1, 1);
  spawn_item_burst(1, 1);
  spawn_boss_spark(1, 1, 1);
  spawn_smoke(1, 1, 1);
  start_new_game();
  EXPECT_EQ(active_count(Spark) + active_count(Debris) + active_count(ShotSpark) + active_count(ItemBurst) +
                active_count(BossSpark),
            0);
  EXPECT_EQ(active_count(Smoke), 1);
}

}  // namespace
}  // namespace nova
