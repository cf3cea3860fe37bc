// Boss-phase operations of the frame order that are not built yet: they do nothing.
// Each arrives with its own file; remove its line here when it does.
#include "game/boss/boss_ops.h"
#include "game/boss/boss_projectiles.h"

namespace nova {

void update_draw_drones() {}
void update_draw_boss_beams() {}
void update_draw_charge_flashes() {}
void update_draw_seekers() {}
void update_draw_cross_bullets() {}
void damage_drones_by_shots() {}
void damage_cross_bullets_by_shots() {}
void shots_strike_boss() {}
void bomb_strike_boss_phase() {}
void hand_strike_boss_phase() {}
void collide_player_with_boss() {}
void hand_grab_boss_item() {}
void spawn_boss_beam(float, float, float) {}
void spawn_charge_flash(float, float, float, float, int) {}
void spawn_cross_bullets(float, float, float) {}
void spawn_seeker(float, float, float, float, int, int, int, float) {}
void spawn_drone(float, float, float) {}

}  // namespace nova
