// The chain bonus of the hand: the award and the hopping chain count.
#include "core/modes.h"
#include "game/panel/panel_ops.h"
#include "game/panel/score.h"
#include "game/player/hand.h"
#include "game/player/player_draw.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

// Digit d of the chain font, 16 pixels wide, from `top` down to 444.
void put_chain_digit(int d, float left, float top, std::uint32_t colour) {
  put_quad(left, top, left + 16, 444, colour, 0.0625f * d, 0.0f, 0.0625f * (d + 1), 0.125f);
}

}  // namespace

void draw_chain_bonus() {
  if (chain_display_timer == 0) return;
  chain_display_timer -= 1;
  const int c = chain_display_timer;
  const int n = Hand.kills;

  // Paid on the first frame of the display: (kills - 1) times the kills' summed score values.
  if (Hand.kill_value > 0) {
    Score += (n - 1) * Hand.kill_value;
    Hand.kill_value = 0;
  }

  select_texture(TEX_SPRITE05);
  set_render_preset(PRESET_ADD);
  const std::uint32_t colour = white_alpha(2 * c < 255 ? 2 * c : 255);
  const bool hop = c > 130 && FrameCounters.cycle51 < 25;
  const bool doubled = c > 260 && FrameCounters.cycle51 < 50;
  const float top = hop ? 408.0f : 412.0f;
  const ChainDigits digits = chain_digits(n);

  auto draw = [&](int times) {
    for (int i = 0; i < times; ++i) draw_quad();
  };
  if (digits.tens >= 0) {
    put_chain_digit(digits.tens, 277, top, colour);
    draw(hop ? 2 : 1);
  }
  put_chain_digit(digits.units, 292, top, colour);
  draw(doubled ? 2 : 1);
  put_quad(270, 440, 318, 456, colour, 0.625f, 0.0f, 0.8125f, 0.0625f);
  draw(doubled ? 2 : 1);
}

}  // namespace nova
