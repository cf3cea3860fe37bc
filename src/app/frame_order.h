// The mode machine on top of every layer: the program-start reset, one frame of each mode, and
// the transitions into and out of play.
#pragma once

namespace nova {

void init_globals();

// One frame of each mode, and the transitions of play.
void run_title_frame();
void run_play_frame();
void begin_play();
void end_play();

}  // namespace nova
