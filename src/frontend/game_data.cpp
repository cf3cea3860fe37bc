// The score and collection file (arrives with the score-file issue).
#include "frontend/game_data.h"

namespace nova {

void load_game_data() {}
void save_game_data() {}

}  // namespace nova
