// draw_boss_timer: the countdown of the boss phase, sliding in at the bottom left, in eight
// digits that turn from green to yellow to red.
#include <cstdint>

#include "core/modes.h"
#include "game/boss/boss.h"
#include "game/boss/boss_ops.h"
#include "game/panel/score.h"
#include "game/player/player.h"
#include "game/player/player_draw.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

constexpr std::uint32_t TIMER_GREEN = 0xFF00FF1Eu;
constexpr std::uint32_t TIMER_YELLOW = 0xFFFFFF00u;
constexpr std::uint32_t TIMER_RED = 0xFFFF0000u;

std::uint32_t timer_colour() {
  if (BossTimer > 5000) return TIMER_GREEN;
  if (BossTimer > 2000) return TIMER_YELLOW;
  return TIMER_RED;
}

}  // namespace

void draw_boss_timer() {
  if (Player.life <= 0 || Boss.hit_points <= 0) return;
  BossSceneState& s = BossScene;
  // Off-screen for the first 1200 frames, then in from the left over 200.
  if (BossTimer < 16800 && s.timer_display_x < 0) s.timer_display_x += 0.8;

  select_texture(TEX_SPRITE05);
  set_render_preset(PRESET_ADD);
  // The panel's digit rule: each place takes the largest digit that fits, a negative value
  // (the countdown ends at -1) shows as zeros.
  int digits[8];
  score_digits(static_cast<int>(BossTimer), digits);
  const std::uint32_t colour = timer_colour();
  const double left = s.timer_display_x;
  for (int i = 0; i < 8; ++i) {
    const int d = digits[i];
    const float u = 0.25f + static_cast<float>(d < 6 ? d : d - 6) / 16;
    const float v = d < 6 ? 0.875f : 0.9375f;
    put_quad(static_cast<float>(left + 60 + 9 * i), 460, static_cast<float>(left + 75 + 9 * i), 477, colour, u, v,
             u + 0.0625f, v + 0.0625f);
    draw_quad();
  }
  put_quad(static_cast<float>(left), 453, static_cast<float>(left + 64), 485, WHITE_ARGB, 0, 0.875f, 0.25f, 1);
  draw_quad();
}

}  // namespace nova
