// Practice starts: a ship nothing can harm, a game begun at the boss phase's entry, and one
// begun at any point of the stage.
#pragma once

namespace nova {

class RecordList;

struct PracticeSettings {
  int immune = 0;  // the ship's hit operations do nothing
  int boss = 0;    // the game begins at the boss phase's entry
  int from = 0;    // the game begins at this StageClock of the stage (0: at its start)
};

// What the command line asked for; set once at program start.
extern PracticeSettings PracticeRequest;
// In force for the running game: taken from PracticeRequest by every new game, and never in
// the attract demo (a recorded game is always a real one). A practice game writes neither the
// score file nor a replay, and raises no high score.
extern PracticeSettings Practice;

inline bool practice_game() { return Practice.immune != 0 || Practice.boss != 0 || Practice.from != 0; }

// Its records, in the list of the world (each back to its program-start value).
void list_practice_records(RecordList& list);

}  // namespace nova
