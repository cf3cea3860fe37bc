// The control word, the only input the game logic reads, and the devices behind it.
#pragma once

namespace nova {

class RecordList;

struct ControlState {
  int stick_x = 0;  // -1 left, 0, +1 right
  int stick_y = 0;  // -1 up, 0, +1 down
  int fire = 0;
  int hand = 0;
  int bomb = 0;
  int hand_down = 0;
};

extern ControlState ControlWord;
extern int joystick_present;
extern int joystick_used;  // a joystick set a field during a real game; saved with the replay

int init_joystick();
void release_joystick();
void read_controls();
// While off, read_controls reads no key and no joystick: the control word is all zero before
// the replay step. A watched replay and a practice start's run-up turn it off, so the keys the
// viewer uses never reach the game (and never end the demo).
void set_device_input(bool on);
// Forget keys pressed between frames and clear the control word (a new game's reset).
void clear_controls();

// Its records, in the list of the world (each back to its program-start value).
void list_control_records(RecordList& list);

}  // namespace nova
