// The pre-boss scene as the play frame runs it.
#pragma once

namespace nova {

void play_preboss_cutscene();

}  // namespace nova
