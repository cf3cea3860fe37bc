// Score and high score.
#include "game/player/score.h"

namespace nova {

int Score = 0;
int HighScore = 0;

}  // namespace nova
