// Stage operations of the frame order that are not built yet: they do nothing.
// Each arrives with its own file; remove its line here when it does.
#include "game/stage/stage_ops.h"

namespace nova {

void update_draw_spin_turrets() {}
void update_draw_drifters() {}
void update_draw_box_patrols() {}
void update_draw_missile_ships() {}
void update_draw_loopers() {}
void update_draw_gunships() {}
void update_draw_battleships() {}
void update_draw_weavers() {}
void update_draw_faders() {}
void update_draw_aiming_cruisers() {}

}  // namespace nova
