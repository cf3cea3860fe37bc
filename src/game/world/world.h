// The play world as a whole: the new game that sets it up, and the one list of its records that
// resets it, writes it into the state dump and lets tests check the two against each other.
#pragma once
#include "core/record_list.h"
#include "render/gfx.h"

namespace nova {

class StateWriter;

// The whole play world back to its starting state, in the fixed order whose last step seeds the
// random generator.
void start_new_game();
// The running game's practice settings; a boss practice begins at the frame before the entry.
void begin_practice_game();

// Every record of the game: the modes, the input and replays, the title and the score file, and
// the play world, each listed by the subsystem that owns it.
RecordList world_records();
// Every listed record back to its program-start value (the generator is not a record: seed it).
void reset_world_records();
// What a replay reproduces, in the order of the state dump: the world hashed frame by frame.
void dump_world_records(StateWriter& w);

// The pictures of the play set to load for the world as it stands (a new game, a display rebuilt).
PlayPictures play_pictures_now();

}  // namespace nova
