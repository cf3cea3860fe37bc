// The band across the middle of the screen that marks the attract demo.
#include "core/modes.h"
#include "game/panel/panel_ops.h"
#include "game/player/player_draw.h"
#include "input/controls.h"
#include "input/replay.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

constexpr std::uint32_t BAND = 0x5A000000u;  // black at alpha 90
constexpr std::uint32_t CLEAR = 0x00000000u;

// A full-width flat quad with one colour along its top edge and one along its bottom edge.
void put_gradient(float top, float bottom, std::uint32_t top_colour, std::uint32_t bottom_colour) {
  put_quad(0, top, 320, bottom, top_colour, 0, 0, 0, 0);
  QuadBatch[2].color = bottom_colour;
  QuadBatch[3].color = bottom_colour;
}

}  // namespace

void draw_demo_overlay() {
  set_render_preset(PRESET_ALPHA_FLAT);
  put_gradient(200, 240, BAND, BAND);
  draw_quad();
  put_gradient(170, 200, CLEAR, BAND);
  draw_quad();
  put_gradient(240, 270, BAND, CLEAR);
  draw_quad();

  select_texture(TEX_SPRITE05);
  set_render_preset(PRESET_ADD);
  const float label_v0 = replay_source == 0 ? 0.5f : 0.625f;
  put_quad(79, 200, 271, 232, 0xC8FFFFFFu, 0.0f, label_v0, 0.75f, label_v0 + 0.125f);
  draw_quad();
  put_quad(79, 200, 271, 232, white_alpha(255 - FrameCounters.pulse), 0.0f, label_v0, 0.75f, label_v0 + 0.125f);
  draw_quad();

  // The device the replay was played with.
  const float icon_u0 = joystick_used == 0 ? 0.0f : 0.25f;
  put_quad(143, 221, 207, 253, WHITE_ARGB, icon_u0, 0.75f, icon_u0 + 0.25f, 0.875f);
  draw_quad();
}

}  // namespace nova
