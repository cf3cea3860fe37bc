// The score panel: labels, the two eight-digit scores, the life gauge and the delivered items.
#include "core/modes.h"
#include "core/practice.h"
#include "core/random.h"
#include "frontend/game_data.h"
#include "game/panel/panel_ops.h"
#include "game/panel/score.h"
#include "game/player/hand.h"
#include "game/player/player.h"
#include "game/player/player_draw.h"
#include "render/blit.h"
#include "render/display.h"
#include "render/draw.h"
#include "render/text.h"

namespace nova {

namespace {

constexpr Rect LABEL_A = {0, 48, 32, 64};
constexpr Rect LABEL_B = {32, 48, 64, 64};
constexpr Rect LABEL_C = {64, 48, 80, 64};
// Sprite-sheet cell of each cargo kind 1..3 (index 0 unused).
constexpr Rect CARGO_ICON[4] = {{0, 0, 0, 0}, {160, 32, 176, 48}, {160, 48, 176, 64}, {176, 32, 192, 48}};

void copy_from_sheet(int x, int y, const Rect& src) {
  blt_fast(back_buffer(), x, y, picture_surface(SPRITE_SHEET_PICTURE), src, true);
}

// 10-pixel-wide digits on an 8-pixel pitch: they overlap, and the colour key keeps both.
void draw_score_digits(int value, int left) {
  int digits[8];
  score_digits(value, digits);
  for (int i = 0; i < 8; ++i) {
    const int d = digits[i];
    copy_from_sheet(left + 8 * i, 1, Rect{10 * d, 32, 10 * d + 10, 48});
  }
}

void draw_life_gauge() {
  select_texture(TEX_BGTEX1);
  set_render_preset(PRESET_ADD);
  put_quad(220, 443, 316, 475, grey4(200), 0.625f, 0.5f, 1.0f, 0.625f);
  draw_quad();
  for (int l = 1; l <= 3; ++l) {
    const int c = life_icon_colour(Player.life, l, FrameCounters.pulse);
    if (c < 0) continue;
    const float left = static_cast<float>(231 + 19 * l);
    put_quad(left, 449, left + 32, 481, grey4(c), 0.625f, 0.625f, 0.75f, 0.75f);
    draw_quad();
  }
}

// Rows of 15 items at y 435, 447, 459 and 471; an item now and then jitters by a pixel.
void draw_delivered_items() {
  for (int j = 0; j < DELIVERED_ITEM_COUNT && DeliveredItems[j] != 0; ++j) {
    int jx = 0, jy = 0;
    if (rand_int(0, 40) == 0 && Player.life > 0) {
      jx = rand_int(-1, 1);
      jy = rand_int(-1, 1);
    }
    int x = 10 + 12 * j;
    int y = 435;
    for (int threshold : {14, 29, 44}) {
      if (j > threshold) {
        x -= 180;
        y += 12;
      }
    }
    const int kind = DeliveredItems[j];
    if (kind >= 1 && kind <= 3) copy_from_sheet(x + jx - 8, y + jy - 8, CARGO_ICON[kind]);
  }
}

constexpr std::uint16_t PRACTICE_LETTERS = rgb565(255, 220, 0);
constexpr std::uint16_t PRACTICE_OUTLINE = rgb565(24, 16, 0);

// A practice game says so above the life gauge, in letters with a dark outline: over the
// scenery, the hulls and the explosions that pass under it they stay readable.
void draw_practice_mark() {
  Surface* back = back_buffer();
  if (!back) return;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx || dy) draw_text(*back, 220 + dx, 426 + dy, "PRACTICE", PRACTICE_OUTLINE);
  draw_text(*back, 220, 426, "PRACTICE", PRACTICE_LETTERS);
}

}  // namespace

void draw_hud() {
  copy_from_sheet(15, 0, LABEL_A);
  copy_from_sheet(167, 1, LABEL_B);
  copy_from_sheet(113, 1, LABEL_C);
  copy_from_sheet(265, 1, LABEL_C);

  // The high score follows the score live, except in the attract demo and in practice.
  if (!attract_demo && !practice_game() && HighScore <= Score) HighScore = Score;
  if (Score >= SCORE_CAP) Score = SCORE_CAP;

  draw_score_digits(HighScore, 48);
  draw_score_digits(Score, 200);
  draw_life_gauge();
  draw_delivered_items();
  if (practice_game()) draw_practice_mark();
}

}  // namespace nova
