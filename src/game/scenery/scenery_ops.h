// Operations of the scenery called by the play frame.
#pragma once

namespace nova {

void update_scroll_speed();
void scroll_background();
// The scroll and the far object without drawing: what scroll_background moves in a frame.
void advance_scroll();
void update_clouds();
void draw_stage_intro();

}  // namespace nova
