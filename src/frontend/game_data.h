// The score and collection file "gamedata.dat".
#pragma once

namespace nova {

void load_game_data();
void save_game_data();

}  // namespace nova
