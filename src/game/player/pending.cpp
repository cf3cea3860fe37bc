// Player operations of the frame order that are not built yet: they do nothing.
// Each arrives with its own file; remove its line here when it does.
#include "game/player/player_ops.h"

namespace nova {

void update_hand() {}
void aim_hand() {}
void hand_strike_enemies() {}
void hand_grab_items() {}
void play_preboss_cutscene() {}

}  // namespace nova
