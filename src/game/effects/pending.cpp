// Effect operations of the frame order that are not built yet: they do nothing.
// Each arrives with its own file; remove its line here when it does.
#include "game/effects/effects_ops.h"

namespace nova {

void update_draw_items() {}
void update_draw_item_bursts() {}
void update_draw_homing_missiles() {}
void update_draw_debris() {}
void update_draw_sparks() {}
void update_draw_explosions() {}
void update_draw_large_explosions() {}
void update_draw_smoke() {}
void update_draw_boss_sparks() {}

}  // namespace nova
