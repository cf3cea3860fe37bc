// Replay recording and playback (the log and its files arrive with the replay issue).
#include "input/replay.h"

namespace nova {

void replay_step() {}
void save_replay() {}
void load_replay() {}
void load_demo_replay() {}
void set_demo_replay_path(const char*) {}
void save_replay_to(const char*) {}

}  // namespace nova
