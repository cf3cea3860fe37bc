// The control word from the keyboard and the first joystick or game controller.
#include "input/controls.h"
#include "core/record_list.h"

#include "core/modes.h"
#include "input/replay.h"
#include "platform/platform.h"

namespace nova {

ControlState ControlWord;
int joystick_present = 0;
int joystick_used = 0;

namespace {

using platform::Key;

bool device_input = true;

bool key_down(Key key) { return device_input && platform::has_backend() && platform::backend().key_state(key); }

// What the joystick asks for, one flag per test of read_controls.
struct JoystickControls {
  bool fire = false, hand = false, hand_down = false, bomb = false;
  bool left = false, right = false, down = false, up = false;
};

bool axis_low(int v) { return v < -500; }  // strict: exactly -500 is centred
bool axis_high(int v) { return v > 500; }

// A joystick whose layout SDL does not know: buttons 0, 7, 6, 1 and the X and Y axes.
JoystickControls raw_joystick_controls(const platform::JoystickState& j) {
  JoystickControls c;
  c.fire = j.buttons[0];
  c.hand = j.buttons[7];
  c.hand_down = j.buttons[6];
  c.bomb = j.buttons[1];
  c.left = axis_low(j.x);
  c.right = axis_high(j.x);
  c.down = axis_high(j.y);
  c.up = axis_low(j.y);
  return c;
}

// A game controller by its standard layout: A fires, X throws the hand, B aims it down, the
// right shoulder or Y bombs; the left stick or the d-pad steers.
JoystickControls controller_controls(const platform::JoystickState& j) {
  using namespace platform;
  JoystickControls c;
  c.fire = j.pad[PAD_A];
  c.hand = j.pad[PAD_X];
  c.hand_down = j.pad[PAD_B];
  c.bomb = j.pad[PAD_RIGHT_SHOULDER] || j.pad[PAD_Y];
  c.left = axis_low(j.x) || j.pad[PAD_DPAD_LEFT];
  c.right = axis_high(j.x) || j.pad[PAD_DPAD_RIGHT];
  c.down = axis_high(j.y) || j.pad[PAD_DPAD_DOWN];
  c.up = axis_low(j.y) || j.pad[PAD_DPAD_UP];
  return c;
}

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

void set_device_input(bool on) { device_input = on; }

void read_controls() {
  // A pad plugged in since the last frame is taken up at once.
  if (device_input && !joystick_present) joystick_present = init_joystick();
  JoystickControls pad;
  if (device_input && joystick_present) {
    platform::JoystickState joy;
    // A failed read (the pad was pulled out) freezes the whole control word for this frame,
    // replay step included; the pad is looked for again, so the keys work from the next frame.
    if (!platform::backend().read_joystick(joy)) {
      joystick_present = init_joystick();
      return;
    }
    pad = joy.controller ? controller_controls(joy) : raw_joystick_controls(joy);
  }
  ControlWord = ControlState{};
  control(Key::C, pad.fire, ControlWord.fire, 1);
  control(Key::X, pad.hand, ControlWord.hand, 1);
  control(Key::S, pad.hand_down, ControlWord.hand_down, 1);
  control(Key::Z, pad.bomb, ControlWord.bomb, 1);
  // A later test overwrites an earlier one: Right wins over Left, Up over Down.
  control(Key::Left, pad.left, ControlWord.stick_x, -1);
  control(Key::Right, pad.right, ControlWord.stick_x, 1);
  control(Key::Down, pad.down, ControlWord.stick_y, 1);
  control(Key::Up, pad.up, ControlWord.stick_y, -1);
  if (GameMode == MODE_TITLE) return;
  replay_step();
}

void clear_controls() {
  if (platform::has_backend()) platform::backend().clear_key_latches();
  ControlWord = ControlState{};
}

void list_control_records(RecordList& list) {
  list.add("ControlWord", ControlWord);
  list.add_not_dumped("joystick_present", joystick_present, "whether a device is attached, not game state");
  list.add("joystick_used", joystick_used);
}

}  // namespace nova
