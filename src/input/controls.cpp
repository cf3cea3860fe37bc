// The control word from the keyboard and the first joystick.
#include "input/controls.h"

#include "core/modes.h"
#include "input/replay.h"
#include "platform/platform.h"

namespace nova {

ControlState ControlWord;
int joystick_present = 0;
int joystick_used = 0;

namespace {

using platform::Key;

bool key_down(Key key) { return platform::has_backend() && platform::backend().key_state(key); }

// Keyboard first, else the joystick; a joystick that sets a field in a real game marks it.
void control(Key key, bool joystick_active, int& field, int value) {
  if (key_down(key)) {
    field = value;
  } else if (joystick_active) {
    field = value;
    if (GameMode == MODE_PLAY && !attract_demo) joystick_used = 1;
  }
}

}  // namespace

int init_joystick() {
  if (!platform::has_backend()) return 0;
  return platform::backend().open_joystick() ? 1 : 0;
}

void release_joystick() {
  if (platform::has_backend() && joystick_present) platform::backend().close_joystick();
}

void read_controls() {
  platform::JoystickState joy;
  if (joystick_present) {
    // A failed read freezes the whole control word for this frame, replay step included.
    if (!platform::backend().read_joystick(joy)) return;
  }
  const bool pad = joystick_present != 0;
  ControlWord = ControlState{};
  control(Key::C, pad && joy.buttons[0], ControlWord.fire, 1);
  control(Key::X, pad && joy.buttons[7], ControlWord.hand, 1);
  control(Key::S, pad && joy.buttons[6], ControlWord.hand_down, 1);
  control(Key::Z, pad && joy.buttons[1], ControlWord.bomb, 1);
  // A later test overwrites an earlier one: Right wins over Left, Up over Down.
  control(Key::Left, pad && joy.x < -500, ControlWord.stick_x, -1);
  control(Key::Right, pad && joy.x > 500, ControlWord.stick_x, 1);
  control(Key::Down, pad && joy.y > 500, ControlWord.stick_y, 1);
  control(Key::Up, pad && joy.y < -500, ControlWord.stick_y, -1);
  if (GameMode == MODE_TITLE) return;
  replay_step();
}

void clear_controls() {
  if (platform::has_backend()) platform::backend().clear_key_latches();
  ControlWord = ControlState{};
}

}  // namespace nova
