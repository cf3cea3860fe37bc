// draw_boss_phase_fade: the white that washes over the opening of the boss phase and clears.
#include <algorithm>

#include "core/modes.h"
#include "game/boss/boss_ops.h"
#include "game/player/player_draw.h"
#include "render/draw.h"

namespace nova {

void draw_boss_phase_fade() {
  if (StageClock > 42400) return;
  const int c = std::clamp(static_cast<int>(255 - (StageClock - 41201) * 0.2), 0, 255);
  set_render_preset(PRESET_ADD_FLAT);
  put_quad(0, 0, 320, 480, grey4(c), 0, 0, 0, 0);
  draw_quad();
}

}  // namespace nova
