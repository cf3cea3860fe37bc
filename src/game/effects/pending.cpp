// Effect operations of the frame order that are not built yet: they do nothing.
// Each arrives with its own file; remove its line here when it does.
#include "game/effects/effects_ops.h"
#include "game/effects/homing_missiles.h"

namespace nova {

void update_draw_items() {}
void update_draw_homing_missiles() {}
void spawn_homing_missile(float, float, float, float, int, int, int, float) {}

}  // namespace nova
