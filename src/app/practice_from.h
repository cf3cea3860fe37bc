// Practice from any point of the stage (--practice-from T): a new game run on without showing
// to StageClock T, as a real game of an immune ship whose player touches nothing.
#pragma once

namespace nova {

// The latest clock a practice can start at: the next frame enters the boss phase.
constexpr long PRACTICE_FROM_LAST = 41150;

// Called after every frame: in the first frame of a game begun with a start clock asked for,
// runs the play frames up to that clock, nothing drawn, no key read, no sound played.
void run_practice_start();

}  // namespace nova
