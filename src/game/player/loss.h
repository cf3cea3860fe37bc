// Damage, loss of the ship and the game-over screen.
#pragma once

namespace nova {

// Frames of the loss sequence; 0 during play, reset by every new game.
extern int LossTimer;

}  // namespace nova
