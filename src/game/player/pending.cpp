// Player operations of the frame order that are not built yet: they do nothing.
// Each arrives with its own file; remove its line here when it does.
#include "game/player/player_ops.h"

namespace nova {

void bomb_strike() {}
void update_bomb() {}
void draw_blast_rings() {}

}  // namespace nova
