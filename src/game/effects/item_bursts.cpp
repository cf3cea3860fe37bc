// Bursts of eaten or destroyed items: the pool, spawn_item_burst and update_draw_item_bursts.
#include <algorithm>

#include "core/modes.h"
#include "core/pools.h"
#include "game/effects/effects_ops.h"
#include "game/effects/explosions.h"
#include "game/effects/particles.h"
#include "game/effects/sprite_drawing.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

// Plays a short flash that grows and fades at a fixed point. A spawn claims the first free slot
// and is dropped when none is left; the per-frame update ages the slots in use, frees the finished
// ones, then draws the rest.
std::array<ItemBurstRecord, ITEM_BURST_SLOTS> ItemBurst;

void spawn_item_burst(float x, float y) {
  for (ItemBurstRecord& b : free_slots(ItemBurst)) {
    b.active = 1;
    b.x = x;
    b.y = y;
    b.frame = 0;
    return;
  }
}

void update_draw_item_bursts() {
  for (ItemBurstRecord& b : ItemBurst) {
    if (!b.active) continue;
    b.frame += 1;
    if (b.frame >= 80) b.active = 0;
  }
  select_texture(TEX_SPRITE02);
  set_render_preset(PRESET_ADD_LINEAR);
  // Violet with the colour option, red without; alpha, red, green, blue.
  const int base[4] = {255, colour_option == 1 ? 90 : 255, 0, colour_option == 1 ? 255 : 0};
  for (const ItemBurstRecord& b : ItemBurst) {
    if (!b.active) continue;
    const int f = b.frame;
    const int cell = static_cast<int>(f * 0.1);
    const float left = static_cast<float>(cell) / 8.0f;
    const float h = static_cast<float>(16 + f * 0.3);
    QuadBatch[0].sx = b.x - h;
    QuadBatch[0].sy = b.y - h;
    QuadBatch[1].sx = b.x + h;
    QuadBatch[1].sy = b.y - h;
    QuadBatch[2].sx = b.x + h;
    QuadBatch[2].sy = b.y + h;
    QuadBatch[3].sx = b.x - h;
    QuadBatch[3].sy = b.y + h;
    set_quad_cell(left + EXPLOSION_UV_INSET, 0.0f + EXPLOSION_UV_INSET, left + 0.125f - EXPLOSION_UV_INSET,
                  0.125f - EXPLOSION_UV_INSET);
    // Each burst fades by its own age only.
    unsigned colour = 0;
    for (int component : base) colour = (colour << 8) | static_cast<unsigned>(std::max(0, component - f));
    set_quad_colour(colour);
    draw_quad();
    draw_quad();
  }
}

}  // namespace nova
