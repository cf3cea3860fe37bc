// Operations of the score panel and the screen-wide overlays called by the play frame.
#pragma once

namespace nova {

void flash_screen();
void draw_chain_bonus();
void draw_hud();
void draw_demo_overlay();

}  // namespace nova
