// The headless stand-in: no window, no device, no waiting; keys come from a frame script.
#include <algorithm>

#include "platform/platform.h"
#include "platform/stop_signals.h"

namespace nova::platform {

namespace {

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(std::vector<KeyScriptLine> script) : script_(std::move(script)) {
    // The sort must be stable: of several lines for one frame, the last in the script decides,
    // because begin_frame applies them in turn.
    std::stable_sort(script_.begin(), script_.end(),
                     [](const KeyScriptLine& a, const KeyScriptLine& b) { return a.frame < b.frame; });
  }

  bool open_window(const WindowConfig&) override { return true; }
  const std::string& error() const override { return error_; }

  bool poll_event(Event& event) override {
    // A stop request goes ahead of the queued events, which stay in the queue.
    if (take_stop_request()) {
      event = Event{Event::Quit, Key::Count};
      return true;
    }
    if (pending_.empty()) return false;
    event = pending_.front();
    pending_.erase(pending_.begin());
    return true;
  }
  void post_event(const Event& event) override { pending_.push_back(event); }
  void set_display(bool, int) override {}
  void window_position(int& x, int& y) override { x = y = 0; }
  void move_window(int, int) override {}
  void show(const std::uint16_t*, int) override {}

  // There is no latch: a key pressed and released by lines that fall due in the same begin_frame
  // is never seen as held.
  bool key_state(Key key) override { return held_[static_cast<int>(key)]; }
  void clear_key_latches() override {}

  bool open_joystick() override { return false; }
  bool read_joystick(JoystickState&) override { return false; }
  void close_joystick() override {}

  // Time moves only with begin_frame, so waiting for this value to change within a frame would
  // never end. At 160 frames a second, frame 320 reads 320000 ticks, which is 2 seconds.
  std::int64_t counter() override { return frame_ * kTicksPerFrame; }
  std::int64_t frequency() override { return kTicksPerFrame * 160; }
  void sleep_ticks(std::int64_t) override {}
  bool headless() const override { return true; }

  void begin_frame(long frame) override {
    frame_ = frame;
    bool before[KEY_COUNT];
    std::copy(std::begin(held_), std::end(held_), before);
    while (next_ < script_.size() && script_[next_].frame <= frame) {
      std::copy(std::begin(script_[next_].held), std::end(script_[next_].held), held_);
      ++next_;
    }
    for (int i = 0; i < KEY_COUNT; ++i)
      if (held_[i] && !before[i] && key_sends_event(static_cast<Key>(i)))
        pending_.push_back(Event{Event::KeyDown, static_cast<Key>(i)});
    // The 2-second timer, counted in frames at the start rate.
    if (frame > 0 && frame % 320 == 0) pending_.push_back(Event{Event::Timer, Key::Count});
  }

 private:
  static constexpr std::int64_t kTicksPerFrame = 1000;
  std::vector<KeyScriptLine> script_;
  // Only moves forward: lines already applied are not replayed if a later call passes a smaller
  // frame number.
  std::size_t next_ = 0;
  bool held_[KEY_COUNT] = {};
  std::vector<Event> pending_;
  long frame_ = 0;
  std::string error_;
};

}  // namespace

std::unique_ptr<Backend> make_headless_backend(std::vector<KeyScriptLine> script) {
  return std::make_unique<HeadlessBackend>(std::move(script));
}

}  // namespace nova::platform
