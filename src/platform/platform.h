// The Linux layer: window and its events, keys, the first joystick, the clock and the
// presentation of the picture. Two implementations: SDL2 and headless.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nova::platform {

// The game's controls, the window keys, then the keys of the replay viewer (which only a
// watched replay listens to; the arrows double as its 10-second jumps).
enum class Key {
  Left,
  Right,
  Up,
  Down,
  C,
  X,
  S,
  Z,
  Esc,
  F1,
  F2,
  F5,
  F6,
  F11,
  F12,
  Space,
  Period,
  Plus,
  Minus,
  PageUp,
  PageDown,
  Home,
  End,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  H,
  I,
  B,
  Count
};
constexpr int KEY_COUNT = static_cast<int>(Key::Count);

struct Event {
  enum Type { None, KeyDown, Quit, Timer, MusicDone } type = None;
  Key key = Key::Count;
};

// The buttons of a game controller's standard layout that the game reads.
enum PadButton {
  PAD_A,
  PAD_B,
  PAD_X,
  PAD_Y,
  PAD_RIGHT_SHOULDER,
  PAD_DPAD_UP,
  PAD_DPAD_DOWN,
  PAD_DPAD_LEFT,
  PAD_DPAD_RIGHT,
  PAD_BUTTON_COUNT
};

struct JoystickState {
  int x = 0, y = 0;         // -1000..+1000: axes 0 and 1, or a game controller's left stick
  bool buttons[8] = {};     // raw buttons 0..7 of a joystick whose layout SDL does not know
  bool controller = false;  // read by the standard layout: pad[] holds its buttons
  bool pad[PAD_BUTTON_COUNT] = {};
};

// How the picture is shown: a window of the client size times the scale, or full screen
// (a 640 x 480 logical screen letterboxed on the desktop).
struct WindowConfig {
  bool fullscreen = true;
  int scale = 0;  // 0: the largest integer scale that fits the desktop
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Window and events. open_window fails (returns false, with a message in error()) when
  // there is no display.
  virtual bool open_window(const WindowConfig& config) = 0;
  virtual const std::string& error() const = 0;
  virtual bool poll_event(Event& event) = 0;
  // Queue an event for the main loop; safe from any thread (the audio thread reports a piece's end).
  virtual void post_event(const Event& event) = 0;
  // Switch between window and full screen; client_width is 320, or 640 on the picture pages.
  virtual void set_display(bool fullscreen, int client_width) = 0;
  virtual void window_position(int& x, int& y) = 0;
  virtual void move_window(int x, int y) = 0;
  // Show the left visible_width x 480 of a 640 x 480 RGB565 picture (the whole picture in
  // full screen).
  virtual void show(const std::uint16_t* pixels, int visible_width) = 0;

  // Keys: true when down now or pressed since the previous query of that key.
  virtual bool key_state(Key key) = 0;
  virtual void clear_key_latches() = 0;

  // The first attached joystick. open_joystick is asked again while none is open, so a pad
  // plugged in later is taken up; read_joystick fails when it was pulled out.
  virtual bool open_joystick() = 0;
  virtual bool read_joystick(JoystickState& state) = 0;
  virtual void close_joystick() = 0;

  // Monotonic clock.
  virtual std::int64_t counter() = 0;
  virtual std::int64_t frequency() = 0;
  virtual void sleep_ticks(std::int64_t ticks) = 0;
  virtual bool headless() const = 0;
  // Called once per main-loop frame (headless scripts count frames).
  virtual void begin_frame(long frame) = 0;
};

std::unique_ptr<Backend> make_sdl_backend();
// Headless: keys come from a script of "FRAME KEY[,KEY...]" lines; the clock is the frame count.
struct KeyScriptLine {
  long frame = 0;
  bool held[KEY_COUNT] = {};
};
std::unique_ptr<Backend> make_headless_backend(std::vector<KeyScriptLine> script);

// A key that reaches the window procedure as a key-down event: the window keys, the viewer's
// keys and the two arrows the viewer jumps with.
bool key_sends_event(Key key);

// The backend in use; set once at start.
Backend& backend();
void set_backend(std::unique_ptr<Backend> b);
bool has_backend();

// Key names of the input script: left right up down c x s z esc f1 f2 f5 f6 f11 f12, and the
// viewer's space period plus minus pageup pagedown home end 1..9 h i b.
bool key_from_name(const std::string& name, Key& key);
const char* key_name(Key key);

}  // namespace nova::platform
