// Scenery: the scroll speed schedule, the page scroll and its table, the far object and the
// clouds with their random draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>

#include "game/player/player_world.h"
#include "game/scenery/scenery_ops.h"

namespace nova {
namespace {

class Scenery : public ::testing::Test {
 protected:
  void SetUp() override { test::reset_player_world(); }
  void TearDown() override {
    Display.back_buffer.reset();
    for (auto& p : Display.pictures) p.reset();
  }
};

// The speed after each frame of a whole stage and boss fight, from a new game's 1.8.
std::map<int, float> speeds_at(std::initializer_list<int> frames, double boss_timer) {
  std::map<int, float> seen;
  ScrollSpeed = 1.8f;
  BossTimer = boss_timer;
  int last = 0;
  for (int f : frames) last = std::max(last, f);
  for (int t = 1; t <= last; ++t) {
    StageClock = t;
    update_scroll_speed();
    seen[t] = ScrollSpeed;
  }
  std::map<int, float> picked;
  for (int f : frames) picked[f] = seen[f];
  return picked;
}

TEST_F(Scenery, ScrollSpeedFollowsTheStagesSchedule) {
  const auto s = speeds_at({2750, 2751, 3248, 3249, 3250, 36250, 36251, 36825, 36826, 41150}, 0);
  EXPECT_EQ(s.at(2750), 1.8f);
  EXPECT_FLOAT_EQ(s.at(2751), 1.8f - 0.00395f);
  EXPECT_LE(s.at(3248), 0.1f);  // the decrements stop just below 0.1
  EXPECT_GT(s.at(3248), 0.1f - 0.00395f);
  EXPECT_EQ(s.at(3249), 0.098016f);  // exact, whatever the decrements produced
  EXPECT_EQ(s.at(3250), 0.098016f);
  EXPECT_EQ(s.at(36250), 0.098016f);
  EXPECT_FLOAT_EQ(s.at(36251), 0.098016f + 0.00395f);
  EXPECT_GE(s.at(36825), 1.6f);
  EXPECT_LT(s.at(36825), 1.6f + 0.004f);
  EXPECT_FLOAT_EQ(s.at(36826), s.at(36825) - 0.0185f);
  EXPECT_LE(s.at(41150), 0.014f);
  EXPECT_GT(s.at(41150), 0.014f - 0.0185f);
}

TEST_F(Scenery, ScrollSpeedRacesInTheBossFightAndEasesOffAfterIt) {
  struct Case {
    double clock;
    double boss_timer;
    float before, after;
  } cases[] = {
      {42300, 100, 2.0f, 2.0f},             // not yet
      {42301, 100, 2.0f, 2.0f + 0.00685f},  // racing
      {42999, 100, 4.5f, 4.5f},             // at the top speed
      {42500, 0, 3.0f, 3.0f},               // no fight running before 43000
      {43000, 0, 3.0f, 3.0f - 0.00385f},    // fight over: easing off
      {43000, 0, 2.0f, 2.0f},               // down to 2
  };
  for (const Case& c : cases) {
    StageClock = c.clock;
    BossTimer = c.boss_timer;
    ScrollSpeed = c.before;
    update_scroll_speed();
    EXPECT_FLOAT_EQ(ScrollSpeed, c.after) << c.clock;
  }
}

TEST(PageTable, PositionsToPictures) {
  struct Case {
    int page, picture;
  } cases[] = {{0, 0}, {1, 1}, {10, 1}, {11, 2}, {12, 3}, {19, 10}, {20, 11}, {21, 12}};
  for (const Case& c : cases) EXPECT_EQ(page_picture(c.page), c.picture) << c.page;
}

TEST_F(Scenery, TheAccumulatorScrollsWholePixels) {
  struct Case {
    float speed;
    int frames;
    int offset_after;
    float accumulator_after;
  } cases[] = {{0.25f, 3, 240, 0.75f}, {0.25f, 4, 241, 0}, {2.5f, 1, 242, 0.5f}, {1.8f, 4, 247, 0.2f}};
  for (const Case& c : cases) {
    Scroll = ScrollState{};
    ScrollSpeed = c.speed;
    for (int f = 0; f < c.frames; ++f) scroll_background();
    EXPECT_EQ(Scroll.offset, c.offset_after) << c.speed;
    EXPECT_NEAR(Scroll.accumulator, c.accumulator_after, 1e-5) << c.speed;
    EXPECT_EQ(Scroll.scrolled, c.offset_after > 240 ? 1 : 0) << c.speed;
  }
}

TEST_F(Scenery, PagesAdvanceUntilPosition21ThenScrollingStops) {
  Scroll.page = 20;
  Scroll.offset = 479;
  ScrollSpeed = 1.0f;
  scroll_background();
  EXPECT_EQ(Scroll.page, 21);
  EXPECT_EQ(Scroll.offset, 0);
  for (int f = 0; f < 100; ++f) scroll_background();
  EXPECT_EQ(Scroll.page, 21);
  EXPECT_EQ(Scroll.offset, 0);
  EXPECT_FLOAT_EQ(Scroll.accumulator, 0);
}

TEST_F(Scenery, NothingScrollsWhileTheShipIsLost) {
  Player.life = 0;
  FarObject.y = 0;
  scroll_background();
  EXPECT_EQ(Scroll.offset, 240);
  EXPECT_EQ(FarObject.y, 0.0f);
}

TEST_F(Scenery, FarObjectSinksWithTheScrollAndDriftsOnceInView) {
  struct Case {
    float y;
    float want_x, want_y;
  } cases[] = {
      {-5295, 0, -5293.2f},        {-157, 0, -155.2f},      // still short of -155
      {-156.5f, -0.02f, -154.69f},                          // passes -155 in this frame: drifts at once
      {499, -0.02f, 500.81f},      {500, -0.02f, 500.01f},  // no longer sinking, still drifting
  };
  for (const Case& c : cases) {
    FarObject = FarObjectState{0, c.y};
    scroll_background();
    EXPECT_NEAR(FarObject.x, c.want_x, 1e-4) << c.y;
    EXPECT_NEAR(FarObject.y, c.want_y, 1e-3) << c.y;
  }
}

// Picture k holds in every pixel of row r the value k * 512 + r + 1.
void make_pages() {
  Display.back_buffer.emplace(PLAYFIELD_W, PLAYFIELD_H);
  for (int k = 0; k < 13; ++k) {
    Surface& s = Display.pictures[k].emplace(PLAYFIELD_W, PLAYFIELD_H);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) s.at(x, y) = static_cast<std::uint16_t>(k * 512 + y + 1);
  }
}

TEST_F(Scenery, TheNewerPageSlidesInFromTheTop) {
  struct Case {
    int page, offset;
    int top_picture, bottom_picture;
  } cases[] = {{1, 240, 1, 0}, {11, 100, 2, 1}, {21, 0, 12, 11}};
  ScrollSpeed = 0;
  StageClock = 9000;  // the far object is no longer drawn
  for (const Case& c : cases) {
    make_pages();
    Scroll = ScrollState{0, c.offset, c.page, 0};
    scroll_background();
    const Surface& back = *Display.back_buffer;
    const int o = c.offset;
    if (o > 0) {
      EXPECT_EQ(back.at(5, 0), c.top_picture * 512 + (480 - o) + 1) << c.page;
      EXPECT_EQ(back.at(5, o - 1), c.top_picture * 512 + 479 + 1) << c.page;
    }
    EXPECT_EQ(back.at(5, o), c.bottom_picture * 512 + 0 + 1) << c.page;
    EXPECT_EQ(back.at(5, 479), c.bottom_picture * 512 + (479 - o) + 1) << c.page;
  }
}

std::uint32_t seed_with_cloud_chance(bool hit) {
  for (std::uint32_t s = 1;; ++s) {
    seed_random(s);
    if ((next_random() % 61 == 0) == hit) return s;
  }
}

TEST_F(Scenery, CloudsSpawnBeforeFrame1000AndDriveDownTheScreen) {
  const std::uint32_t hit = seed_with_cloud_chance(true), miss = seed_with_cloud_chance(false);
  struct Case {
    const char* what;
    double clock;
    int free_clouds;
    std::uint32_t seed;
    int draws;
  } cases[] = {
      {"no cloud this frame", 500, 10, miss, 1},       {"a cloud: the chance, x, w and h", 500, 10, hit, 4},
      {"every cloud in use", 500, 0, hit, 1},          {"from 1000 no new clouds", 1000, 10, hit, 0},
      {"after 1500 nothing at all", 1501, 10, hit, 0},
  };
  for (const Case& c : cases) {
    Cloud = {};
    for (int i = c.free_clouds; i < CLOUD_COUNT; ++i) Cloud[i] = CloudRecord{100, 0, 120, 150};
    StageClock = c.clock;
    EXPECT_EQ(test::draws_made(update_clouds, c.seed), c.draws) << c.what;
  }

  Cloud = {};
  StageClock = 500;
  seed_random(hit);
  update_clouds();
  const CloudRecord& c = Cloud[0];
  EXPECT_FLOAT_EQ(c.y, -140);  // placed at -150, then moved in the same frame
  EXPECT_GE(c.x, 0);
  EXPECT_LE(c.x, 320);
  EXPECT_GE(c.w, 100);
  EXPECT_LE(c.w, 180);
  EXPECT_GE(c.h, 120);
  EXPECT_LE(c.h, 200);

  StageClock = 1200;
  update_clouds();
  EXPECT_FLOAT_EQ(Cloud[0].y, -130);
  Player.life = 0;
  update_clouds();
  EXPECT_FLOAT_EQ(Cloud[0].y, -128);  // slow after the loss
  StageClock = 1501;
  update_clouds();
  EXPECT_FLOAT_EQ(Cloud[0].y, -128);
}

}  // namespace
}  // namespace nova
