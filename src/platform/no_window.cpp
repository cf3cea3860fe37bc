// The window, key bindings and audio device of a build without SDL (NOVA_HEADLESS_ONLY): a
// verifier on a server has no display and no sound card, so only headless runs work, and a
// run that asks for a window fails as it does without a display.
#include <memory>
#include <string>

#include "platform/audio_device.h"
#include "platform/key_bindings.h"
#include "platform/platform.h"

namespace nova::platform {

namespace {

class NoWindowBackend final : public Backend {
 public:
  bool open_window(const WindowConfig&) override { return false; }
  const std::string& error() const override { return error_; }
  bool poll_event(Event&) override { return false; }
  void post_event(const Event&) override {}
  void set_display(bool, int) override {}
  void window_position(int& x, int& y) override { x = y = 0; }
  void move_window(int, int) override {}
  void show(const std::uint16_t*, int) override {}
  bool key_state(Key) override { return false; }
  void clear_key_latches() override {}
  bool open_joystick() override { return false; }
  bool read_joystick(JoystickState&) override { return false; }
  void close_joystick() override {}
  std::int64_t counter() override { return 0; }
  std::int64_t frequency() override { return 1; }
  void sleep_ticks(std::int64_t) override {}
  bool headless() const override { return false; }
  void begin_frame(long) override {}

 private:
  std::string error_ = "nova: this build has no window (built headless only); use --headless";
};

}  // namespace

std::unique_ptr<Backend> make_sdl_backend() { return std::make_unique<NoWindowBackend>(); }

BindResult bind_key(Key, const std::string&) { return BindResult::UNKNOWN_KEY; }
void reset_key_bindings() {}
int bound_key_code(Key) { return 0; }
bool window_key_from_code(int, Key&) { return false; }

bool open_audio_device(AudioCallback, void*) { return false; }
void close_audio_device() {}
bool audio_device_open() { return false; }
void lock_audio_device() {}
void unlock_audio_device() {}

}  // namespace nova::platform
