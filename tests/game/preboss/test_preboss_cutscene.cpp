// The pre-boss scene frame by frame: the skip window, the random draws and their order, the
// figure's schedule and its copies, the text lines, the large ship and picture, and the pools.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "game/player/player_world.h"
#include "game/preboss/preboss_cutscene.h"
#include "game/preboss/preboss_ops.h"
#include "render/display.h"

namespace nova {
namespace {

class PrebossCutsceneTest : public ::testing::Test {
 protected:
  void SetUp() override { test::reset_player_world(); }
  void TearDown() override {
    Display.back_buffer.reset();
    Display.pictures[14].reset();
  }

  // The counters as a stage run has them at clock t (they advance with the clock from 0).
  static void set_clock(double t) {
    StageClock = t;
    const int n = static_cast<int>(t);
    FrameCounterSet& c = FrameCounters;
    c.cycle2 = n % 2;
    c.cycle3 = n % 3;
    c.cycle6 = n % 6;
    c.cycle11 = n % 11;
    c.cycle16 = n % 16;
    c.cycle26 = n % 26;
    c.cycle51 = n % 51;
    c.cycle101 = n % 101;
  }

  // Frames of the scene alone, up to and including clock t.
  static void play_until(double t) {
    while (StageClock < t) {
      set_clock(StageClock + 1);
      play_preboss_cutscene();
    }
  }
};

TEST_F(PrebossCutsceneTest, HandSkipsToTheBossEntryOnlyAfter36750) {
  struct Case {
    double t;
    int hand, life;
    double clock_after;
    bool draws;  // the scene ran its random steps
  };
  const Case cases[] = {
      {36751, 1, 10, 41151, false}, {39800, 1, 10, 41151, false}, {41150, 1, 10, 41151, false},
      {36750, 1, 10, 36750, false}, {39800, 0, 10, 39800, true},  {39800, 1, 0, 39800, false},
  };
  for (const Case& c : cases) {
    test::reset_player_world();
    set_clock(c.t);
    ControlWord.hand = c.hand;
    Player.life = c.life;
    const int draws = test::draws_made(play_preboss_cutscene);
    EXPECT_EQ(StageClock, c.clock_after) << c.t;
    EXPECT_EQ(draws > 0, c.draws) << c.t;
  }
}

// Which random steps run at a clock value: the scan-line counter's start, the monitor flash's
// chances, the two coin flips and the stray line while the monitor is on, the engine glow's
// coin flip once the large ship rises.
TEST_F(PrebossCutsceneTest, RandomDrawsFollowTheScript) {
  struct Case {
    double t;
    int draws;
  };
  const Case cases[] = {
      {36000, 0}, {37000, 0}, {37001, 1}, {37624, 1}, {37625, 5}, {37700, 4}, {37875, 1},
      {37900, 5}, {39000, 4}, {39001, 5}, {39500, 4}, {39501, 5}, {40125, 1}, {41150, 1},
  };
  for (const Case& c : cases) {
    test::reset_player_world();
    set_clock(c.t);
    EXPECT_EQ(test::draws_made(play_preboss_cutscene), c.draws) << c.t;
  }
}

// A frame with a mote spawned: its chance, its two speeds, the flash chance, the coin flips,
// the stray line and the glow's flip, in this order.
TEST_F(PrebossCutsceneTest, RandomDrawsComeInStepOrder) {
  std::uint32_t seed = 1;
  for (;; ++seed) {  // the first seed whose first draw spawns a mote
    seed_random(seed);
    if (rand_int(0, 25) == 0) break;
  }
  seed_random(seed);
  rand_int(0, 25);
  const auto vx = static_cast<float>(rand_float(-0.6f, 0.6f));
  const auto vy = static_cast<float>(rand_float(-0.6f, 0.6f));
  const int flash = rand_int(0, 3) == 0 ? 1 : 0;
  rand_int(0, 1);
  rand_int(0, 1);
  rand_float(25, 215);
  rand_int(0, 1);
  const std::uint32_t after = random_state();

  set_clock(39800);
  seed_random(seed);
  play_preboss_cutscene();
  const CutsceneDrifterRecord& d = CutsceneDrifter[0];
  EXPECT_EQ(d.on, 1);
  EXPECT_EQ(d.x, 190 + d.vx);
  EXPECT_EQ(d.vx, vx);
  EXPECT_EQ(d.vy, vy);
  EXPECT_EQ(d.age, 1);
  EXPECT_EQ(PrebossCutscene.monitor_flash, flash);
  EXPECT_EQ(random_state(), after);
}

TEST_F(PrebossCutsceneTest, FigureDropsInAndPlaysItsAnimation) {
  set_clock(36499);
  play_until(36501);
  EXPECT_EQ(PrebossCutscene.figure_x, 123);
  EXPECT_EQ(PrebossCutscene.figure_y, -351);
  play_until(39000);
  EXPECT_EQ(PrebossCutscene.figure_y, -351);  // nothing scrolled
  EXPECT_EQ(PrebossCutscene.figure_frame, 0);
  play_until(39001);
  EXPECT_EQ(PrebossCutscene.figure_y, 222);
  play_until(39349);
  EXPECT_EQ(PrebossCutscene.figure_frame, 22);
  std::set<int> looped;
  while (StageClock < 40124) {
    play_until(StageClock + 1);
    looped.insert(PrebossCutscene.figure_frame);
  }
  EXPECT_EQ(looped, (std::set<int>{22, 23, 24, 25, 26, 27, 28}));
  play_until(40399);
  EXPECT_EQ(PrebossCutscene.figure_frame, 39);
  play_until(40500);
  EXPECT_EQ(PrebossCutscene.figure_frame, 39);
}

// It sinks one pixel in a frame in which the pages scrolled, and takes the scrolled flag.
TEST_F(PrebossCutsceneTest, FigureSinksWithTheScenery) {
  struct Case {
    int page, scrolled;
    float dy;
    int scrolled_after;
  };
  const Case cases[] = {{1, 1, 1, 0}, {20, 1, 1, 0}, {21, 1, 0, 1}, {5, 0, 0, 0}};
  for (const Case& c : cases) {
    test::reset_player_world();
    set_clock(36600);
    PrebossCutscene.figure_y = 0;
    Scroll.page = c.page;
    Scroll.scrolled = c.scrolled;
    play_preboss_cutscene();
    EXPECT_EQ(PrebossCutscene.figure_y, c.dy) << c.page;
    EXPECT_EQ(Scroll.scrolled, c.scrolled_after) << c.page;
  }
}

// Copied without the colour key from its cell of the anim picture; the larger frames are drawn
// further up and left. It shows only from y 220 on.
TEST_F(PrebossCutsceneTest, FigureIsCopiedFromItsCell) {
  struct Case {
    int frame;
    float y;
    int src_left, src_top;
    int dst_left, dst_top;  // -1: not drawn
  };
  const Case cases[] = {
      {0, 250, 0, 0, 123, 250},    {33, 250, 128, 2048, 123, 250}, {34, 250, 0, 2304, 90, 217},
      {36, 250, 0, 2816, 90, 217}, {37, 250, 0, 3072, 90, 153},    {39, 250, 0, 3584, 90, 153},
      {0, 219.5f, 0, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    test::reset_player_world();
    Display.back_buffer.emplace(PLAYFIELD_W, PLAYFIELD_H);
    Display.back_buffer->pixels.assign(Display.back_buffer->pixels.size(), 0xFFFF);
    Surface& anim = Display.pictures[14].emplace(256, 3840, true);
    for (int y = 0; y < anim.height; ++y)
      for (int x = 0; x < anim.width; ++x) anim.at(x, y) = static_cast<std::uint16_t>(x + 256 * y + 1);
    anim.at(c.src_left + 1, c.src_top + 1) = 0;  // black is copied too
    set_clock(40130);                            // nothing else draws near the figure
    PrebossCutscene.figure_x = 123;
    PrebossCutscene.figure_y = c.y;
    PrebossCutscene.figure_frame = c.frame;
    play_preboss_cutscene();
    const Surface& back = *Display.back_buffer;
    if (c.dst_left < 0) {
      EXPECT_EQ(back.at(123, 220), 0xFFFF);
      continue;
    }
    EXPECT_EQ(back.at(c.dst_left, c.dst_top), anim.at(c.src_left, c.src_top));
    EXPECT_EQ(back.at(c.dst_left + 1, c.dst_top + 1), 0);
    EXPECT_EQ(back.at(c.dst_left + 127, c.dst_top + 127), anim.at(c.src_left + 127, c.src_top + 127));
    EXPECT_EQ(back.at(c.dst_left - 1, c.dst_top), 0xFFFF);
  }
}

TEST_F(PrebossCutsceneTest, TextLinesTypeOutScrollAndGoOff) {
  const double on_at[TEXT_LINE_COUNT] = {37750, 37900, 38150, 38400, 38700, 38900};
  const float target[TEXT_LINE_COUNT] = {0.468f, 0.656f, 0.308f, 0.968f, 0.707f, 0.546f};
  set_clock(37749);
  for (int k = 0; k < TEXT_LINE_COUNT; ++k) {
    play_until(on_at[k] - 1);
    EXPECT_EQ(TextLineShown[k], 0) << k;
    play_until(on_at[k]);
    EXPECT_EQ(TextLineShown[k], 1) << k;
  }
  EXPECT_NEAR(PrebossCutscene.text_scroll, 65 - 0.06 * (38900 - 37750), 1e-2);
  play_until(39999);
  for (int k = 0; k < TEXT_LINE_COUNT; ++k) {
    // One step of 0.007812 on every other frame until the target is reached.
    EXPECT_GE(TextLineFill[k], target[k]) << k;
    EXPECT_LT(TextLineFill[k], target[k] + 0.007812f) << k;
  }
  play_until(40000);
  for (int k = 0; k < TEXT_LINE_COUNT; ++k) EXPECT_EQ(TextLineShown[k], 0) << k;
  const float scroll = PrebossCutscene.text_scroll;
  play_until(40010);
  EXPECT_EQ(PrebossCutscene.text_scroll, scroll);
}

TEST_F(PrebossCutsceneTest, LargeShipRisesSlowsAndDrawsAway) {
  set_clock(36999);
  play_until(37000);
  const PrebossCutsceneState& s = PrebossCutscene;
  EXPECT_EQ(s.ship_x, 64);
  EXPECT_EQ(s.ship_y, 550);
  EXPECT_EQ(s.ship_rise, 3);
  play_until(37001);
  EXPECT_EQ(s.ship_y, 547);
  play_until(37024);  // the first frame with cycle26 = 0
  EXPECT_FLOAT_EQ(s.ship_rise, 1.8f);
  play_until(40999);
  const float x = s.ship_x, y = s.ship_y;
  EXPECT_EQ(s.ship_size, 0);
  play_until(41150);
  EXPECT_NEAR(s.ship_size, -0.14 * 151, 1e-3);
  EXPECT_NEAR(s.ship_x, x + 0.4 * 151, 1e-3);
  EXPECT_NEAR(s.ship_y, y - 0.24 * 151, 1e-2);
}

TEST_F(PrebossCutsceneTest, LargePictureRisesAfterItFadesIn) {
  set_clock(40299);
  PrebossCutscene.figure_y = 238;
  play_until(40300);
  EXPECT_EQ(PrebossCutscene.picture_x, 95);
  EXPECT_EQ(PrebossCutscene.picture_y, 143);
  struct Mark {
    double t;
    double dy;  // from 143
  };
  const Mark marks[] = {{40425, 0},
                        {40649, 224 * 0.02},
                        {40799, 224 * 0.02},
                        {40999, 224 * 0.02 - 200 * 0.04},
                        {41074, 224 * 0.02 - 200 * 0.04 - 75 * 0.4},
                        {41149, 224 * 0.02 - 200 * 0.04 - 75 * 0.4 - 75 * 0.6},
                        {41150, 224 * 0.02 - 200 * 0.04 - 75 * 0.4 - 75 * 0.6}};
  for (const Mark& m : marks) {
    play_until(m.t);
    EXPECT_NEAR(PrebossCutscene.picture_y, 143 + m.dy, 1e-2) << m.t;  // float steps
  }
}

TEST_F(PrebossCutsceneTest, SparksAndMotesBurnOut) {
  set_clock(36100);  // a quiet frame of the scene
  spawn_cutscene_spark(50, 60);
  spawn_cutscene_drifter(70, 80);
  int spark_frames = 0, mote_frames = 0;
  for (int f = 0; f < 200; ++f) {
    play_until(StageClock + 1);
    spark_frames += CutsceneSpark[0].on;
    mote_frames += CutsceneDrifter[0].on;
  }
  EXPECT_EQ(spark_frames, 159);  // it goes when its size passes 128
  EXPECT_EQ(mote_frames, 127);   // and when its age passes 127

  for (CutsceneDrifterRecord& d : CutsceneDrifter) d.on = 1;
  EXPECT_EQ(test::draws_made([] { spawn_cutscene_drifter(1, 2); }), 0);  // a full pool: no draws
}

}  // namespace
}  // namespace nova
