// Damage, loss of the ship and the game-over screen.
#include "game/player/loss.h"

namespace nova {

int LossTimer = 0;

}  // namespace nova
