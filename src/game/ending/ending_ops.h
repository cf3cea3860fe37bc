// The game-over screen as the play frame runs it.
#pragma once

namespace nova {

void update_game_over();

}  // namespace nova
