// The player's ship.
#include "game/player/player.h"

namespace nova {

PlayerState Player;

}  // namespace nova
