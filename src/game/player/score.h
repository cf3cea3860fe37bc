// Score, high score, the chain bonus and the panel.
#pragma once

namespace nova {

extern int Score;      // reset by every new game
extern int HighScore;  // loaded from and saved to the score file

}  // namespace nova
