// Score and panel: the digits and their cap, the high score, the life gauge's shades, the row of
// delivered items with its jitter draws, the chain bonus and the eat flash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/practice.h"
#include "game/panel/panel_ops.h"
#include "game/player/player_world.h"

namespace nova {
namespace {

class Panel : public ::testing::Test {
 protected:
  void SetUp() override { test::reset_player_world(); }
  void TearDown() override {
    test::drop_play_surfaces();
    colour_option = 1;
  }
};

std::vector<int> digits_of(int value) {
  int d[8];
  score_digits(value, d);
  return std::vector<int>(d, d + 8);
}

TEST(ScoreDigits, EightDigitsMostSignificantFirst) {
  EXPECT_EQ(digits_of(0), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(digits_of(12345678), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(digits_of(90000009), (std::vector<int>{9, 0, 0, 0, 0, 0, 0, 9}));
  EXPECT_EQ(digits_of(99999999), (std::vector<int>{9, 9, 9, 9, 9, 9, 9, 9}));
  // A value above the cap (a high score taken before the cap applied) shows as all nines.
  EXPECT_EQ(digits_of(100000500), (std::vector<int>{9, 9, 9, 9, 9, 9, 9, 9}));
}

TEST_F(Panel, DigitsLandOnTheirPlacesAndTheScoreIsCapped) {
  test::make_play_surfaces();
  HighScore = 0;
  Score = 123456789;
  draw_hud();
  EXPECT_EQ(Score, SCORE_CAP);
  EXPECT_EQ(HighScore, 123456789);  // taken before the cap, as the panel does it

  Score = 12345678;
  HighScore = 87654321;
  Display.back_buffer.emplace(PLAYFIELD_W, PLAYFIELD_H);
  draw_hud();
  const Surface& back = *Display.back_buffer;
  const std::vector<int> high = digits_of(HighScore), score = digits_of(Score);
  for (int i = 0; i < 8; ++i) {
    // Each digit's first 8 columns stay visible; the next digit covers its last two.
    EXPECT_EQ(back.at(48 + 8 * i, 1), test::sheet_pixel(10 * high[i], 32)) << i;
    EXPECT_EQ(back.at(200 + 8 * i + 7, 16), test::sheet_pixel(10 * score[i] + 7, 47)) << i;
  }
  EXPECT_EQ(back.at(15, 0), test::sheet_pixel(0, 48));    // label A
  EXPECT_EQ(back.at(167, 1), test::sheet_pixel(32, 48));  // label B
}

TEST_F(Panel, HighScoreFollowsTheScoreExceptInTheDemo) {
  struct Case {
    int demo, score, high, want_high;
  } cases[] = {{0, 5000, 3000, 5000}, {0, 3000, 5000, 5000}, {1, 5000, 3000, 3000}};
  for (const Case& c : cases) {
    attract_demo = c.demo;
    Score = c.score;
    HighScore = c.high;
    draw_hud();
    EXPECT_EQ(HighScore, c.want_high);
  }
}

TEST(LifeGauge, EachIconStandsForThreeUnits) {
  constexpr int P = 100;  // the pulse value of a full icon
  struct Case {
    int life;
    int icon[3];
  } cases[] = {
      {10, {P, P, P}},  {9, {P, P, 172}},   {8, {P, P, 86}},   {7, {P, P, -1}},   {6, {P, 172, -1}}, {5, {P, 86, -1}},
      {4, {P, -1, -1}}, {3, {172, -1, -1}}, {2, {86, -1, -1}}, {1, {-1, -1, -1}}, {0, {-1, -1, -1}}, {-2, {-1, -1, -1}},
  };
  for (const Case& c : cases)
    for (int l = 1; l <= 3; ++l)
      EXPECT_EQ(life_icon_colour(c.life, l, P), c.icon[l - 1]) << "life " << c.life << " icon " << l;
}

// The jitter decision draws once per item; a jittering item (only while the ship lives) draws
// its two offsets as well.
int expected_item_draws(std::uint32_t seed, int items, int life) {
  seed_random(seed);
  int draws = 0;
  for (int j = 0; j < items; ++j) {
    ++draws;
    if (next_random() % 41 == 0 && life > 0) {
      next_random();
      next_random();
      draws += 2;
    }
  }
  return draws;
}

TEST_F(Panel, DeliveredItemsDrawForTheirJitterUpToTheFirstEmptyEntry) {
  for (int life : {10, 0}) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
      DeliveredItems = {};
      for (int j = 0; j < 45; ++j) DeliveredItems[j] = 1 + j % 3;
      DeliveredItems[47] = 2;  // after the gap at 45: not part of the row
      Player.life = life;
      EXPECT_EQ(test::draws_made(draw_hud, seed, 200), expected_item_draws(seed, 45, life))
          << "life " << life << " seed " << seed;
    }
  }
}

TEST_F(Panel, DeliveredItemsFillRowsOfFifteen) {
  test::make_play_surfaces();
  Player.life = 0;  // no jitter
  for (int j = 0; j < 31; ++j) DeliveredItems[j] = 1;
  DeliveredItems[14] = 2;
  DeliveredItems[30] = 3;
  draw_hud();
  const Surface& back = *Display.back_buffer;
  struct Place {
    int x, y, cell_x, cell_y;
  } places[] = {
      {2, 427, 160, 32},    // j 0 at (10, 435), cargo 1
      {170, 427, 160, 48},  // j 14 at (178, 435), cargo 2
      {2, 439, 160, 32},    // j 15 at (10, 447)
      {2, 460, 176, 41},    // j 30 at (10, 459), cargo 3, below the second row's reach
  };
  for (const Place& p : places)
    EXPECT_EQ(back.at(p.x, p.y), test::sheet_pixel(p.cell_x, p.cell_y)) << p.x << "," << p.y;
  EXPECT_EQ(back.at(26, 460), 0);  // nothing after the last item of the third row
}

// Relative luminance of an RGB565 pixel, as the contrast ratio (L1 + 0.05) / (L2 + 0.05) uses it.
double luminance(std::uint16_t p) {
  auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin((p >> 11) / 31.0) + 0.7152 * lin(((p >> 5) & 63) / 63.0) + 0.0722 * lin((p & 31) / 31.0);
}

TEST_F(Panel, PracticeMarkIsOutlinedOverAnyGround) {
  // Over a white, an orange (a hull's) and a black ground, every letter pixel meets only
  // letter or outline pixels, and letters and outline differ by at least 4.5:1.
  test::make_play_surfaces();
  Practice.immune = 1;
  for (std::uint16_t ground : {rgb565(255, 255, 255), rgb565(255, 150, 40), rgb565(0, 0, 0)}) {
    SCOPED_TRACE(ground);
    Display.back_buffer.emplace(PLAYFIELD_W, PLAYFIELD_H);
    std::fill(Display.back_buffer->pixels.begin(), Display.back_buffer->pixels.end(), ground);
    draw_hud();
    const Surface& back = *Display.back_buffer;
    const std::uint16_t letter = back.at(220 + 0, 426 + 3);  // the left stroke of the P
    int letters = 0, weak = 0;                               // letter pixels, and their neighbours under 4.5:1
    for (int y = 424; y < 444; ++y)
      for (int x = 218; x < 318; ++x) {
        if (back.at(x, y) != letter) continue;
        ++letters;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const std::uint16_t n = back.at(x + dx, y + dy);
          if (n == letter) continue;
          const double a = luminance(letter), b = luminance(n);
          weak += (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) < 4.5;
        }
      }
    EXPECT_GT(letters, 100);
    EXPECT_EQ(weak, 0);
  }
  Practice.immune = 0;
}

TEST(ChainDigits, TwoPlacesAndAChainAbove99ShowsAs99) {
  struct Case {
    int n, tens, units;
  } cases[] = {{2, -1, 2}, {9, -1, 9}, {10, 1, 0}, {57, 5, 7}, {99, 9, 9}, {100, 9, 9}, {250, 9, 9}};
  for (const Case& c : cases) {
    const ChainDigits d = chain_digits(c.n);
    EXPECT_EQ(d.tens, c.tens) << c.n;
    EXPECT_EQ(d.units, c.units) << c.n;
  }
}

TEST_F(Panel, ChainBonusIsPaidOnTheDisplaysFirstFrame) {
  struct Case {
    int kills, kill_value, score_after;
  } cases[] = {{3, 600, 1000 + 1200}, {2, 1000, 1000 + 1000}, {12, 50, 1000 + 550}, {5, 0, 1000}};
  for (const Case& c : cases) {
    Score = 1000;
    Hand.kills = c.kills;
    Hand.kill_value = c.kill_value;
    chain_display_timer = 300;
    draw_chain_bonus();
    EXPECT_EQ(Score, c.score_after) << c.kills;
    EXPECT_EQ(Hand.kill_value, 0);
    EXPECT_EQ(chain_display_timer, 299);
    draw_chain_bonus();
    EXPECT_EQ(Score, c.score_after) << "paid once";
  }
  chain_display_timer = 0;
  Hand.kill_value = 400;
  draw_chain_bonus();
  EXPECT_EQ(chain_display_timer, 0);
  EXPECT_EQ(Hand.kill_value, 400);  // no display, no award: it waits for the next chain
}

TEST_F(Panel, EatFlashFillsTwoFramesOfThreeInTheOptionsColour) {
  test::make_play_surfaces();
  struct Case {
    int option;
    int cycle3;
    std::uint16_t previous, want_fill;
    bool filled;
  } cases[] = {
      {0, 0, 0, 0xF800, true},
      {1, 1, 0, 0x00F0, true},
      {1, 2, 0, 0x00F0, false},
      {7, 0, 0xF800, 0xF800, true},  // another option value keeps the previous colour
  };
  for (const Case& c : cases) {
    Display.back_buffer.emplace(PLAYFIELD_W, PLAYFIELD_H);
    colour_option = c.option;
    flash_fill_colour = c.previous;
    FrameCounters.cycle3 = c.cycle3;
    flash_timer = 10;
    flash_screen();
    EXPECT_EQ(flash_timer, 9);
    EXPECT_EQ(flash_fill_colour, c.want_fill);
    const std::uint16_t want = c.filled ? c.want_fill : 0;
    EXPECT_EQ(Display.back_buffer->at(0, 0), want);
    EXPECT_EQ(Display.back_buffer->at(319, 479), want);
  }
  flash_timer = 0;
  flash_screen();
  EXPECT_EQ(flash_timer, 0);
}

}  // namespace
}  // namespace nova
