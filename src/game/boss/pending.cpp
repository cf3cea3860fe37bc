// Boss-phase operations of the frame order that are not built yet: they do nothing.
// Each arrives with its own file; remove its line here when it does.
#include "game/boss/boss_ops.h"

namespace nova {

void enter_boss_phase() {}
void update_boss() {}
void scroll_boss_background() {}
void release_delivered_items(int) {}
void draw_arm_trails() {}
void draw_boss() {}
void run_rescue_sequence() {}
void draw_boss_phase_fade() {}
void draw_boss_timer() {}

}  // namespace nova
