// Operations of the effects subsystem called by the play frame.
#pragma once

namespace nova {

void update_draw_items();
void update_draw_item_bursts();
void update_draw_homing_missiles();
void update_draw_debris();
void update_draw_sparks();
void update_draw_explosions();
void update_draw_large_explosions();
void update_draw_smoke();
void update_draw_boss_sparks();

}  // namespace nova
