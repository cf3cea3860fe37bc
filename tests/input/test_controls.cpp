// The control word from keys and joystick: precedence, thresholds, the joystick mark.
#include <gtest/gtest.h>

#include "core/modes.h"
#include "input/controls.h"
#include "platform/key_latch.h"
#include "platform/platform.h"
#include "support/world.h"

namespace nova {
namespace {

using platform::Key;

// Keys through the real latch, a joystick whose state the test sets.
class FakeBackend final : public platform::Backend {
 public:
  // The tests press and release keys here, and key_state answers from the same latch.
  platform::KeyLatch keys;
  platform::JoystickState joy;
  // When false, read_joystick reports a failure although it still fills in the state, so the
  // caller has to heed the result.
  bool joy_ok = true;
  bool attached = false;  // what open_joystick finds
  int joystick_reads = 0;

  bool open_window(const platform::WindowConfig&) override { return true; }
  const std::string& error() const override { return error_; }
  bool poll_event(platform::Event&) override { return false; }
  void post_event(const platform::Event&) override {}
  void set_display(bool, int) override {}
  void window_position(int& x, int& y) override { x = y = 0; }
  void move_window(int, int) override {}
  void show(const std::uint16_t*, int) override {}
  bool key_state(Key key) override { return keys.query(key); }
  void clear_key_latches() override { keys.clear_latches(); }
  bool open_joystick() override { return attached; }
  bool read_joystick(platform::JoystickState& s) override {
    ++joystick_reads;
    s = joy;
    return joy_ok;
  }
  void close_joystick() override {}
  std::int64_t counter() override { return 0; }
  std::int64_t frequency() override { return 1; }
  void sleep_ticks(std::int64_t) override {}
  bool headless() const override { return true; }
  void begin_frame(long) override {}

 private:
  std::string error_;
};

class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ownership goes to the platform layer; fake is only borrowed and must not be used once
    // TearDown has replaced the backend.
    auto b = std::make_unique<FakeBackend>();
    fake = b.get();
    platform::set_backend(std::move(b));
    test::reset_world(1);
    // Most tests need play mode, because the joystick is not marked as used in the title.
    GameMode = MODE_PLAY;
  }
  void TearDown() override {
    // These globals outlive the fixture, so they are put back for whatever test runs next.
    platform::set_backend(nullptr);
    GameMode = MODE_TITLE;
    joystick_present = 0;
  }
  FakeBackend* fake = nullptr;
};

// Opposite keys do not cancel out. With all four held the result is x = 1 and y = -1, up being
// negative.
TEST_F(Controls, RightWinsOverLeftAndUpOverDown) {
  for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down}) fake->keys.press(k);
  read_controls();
  EXPECT_EQ(ControlWord.stick_x, 1);
  EXPECT_EQ(ControlWord.stick_y, -1);
}

TEST_F(Controls, ButtonsMapToTheirFields) {
  fake->keys.press(Key::C);
  fake->keys.press(Key::S);
  read_controls();
  EXPECT_EQ(ControlWord.fire, 1);
  EXPECT_EQ(ControlWord.hand_down, 1);
  EXPECT_EQ(ControlWord.hand, 0);
  EXPECT_EQ(ControlWord.bomb, 0);
}

TEST_F(Controls, ATapBetweenFramesCountsOnce) {
  // Both happen before the first read, so the key is already up by then; only the latch still
  // knows of the tap, and the second read must find it used up.
  fake->keys.press(Key::Z);
  fake->keys.release(Key::Z);
  read_controls();
  EXPECT_EQ(ControlWord.bomb, 1);
  read_controls();
  EXPECT_EQ(ControlWord.bomb, 0);
}

TEST_F(Controls, JoystickAxisThresholdsAreStrict) {
  joystick_present = 1;
  // 500 is still neutral and 501 is the first value that counts, and likewise on the negative
  // side.
  struct Case {
    int x, y, stick_x, stick_y;
  } cases[] = {{500, -500, 0, 0}, {501, -501, 1, -1}, {-501, 501, -1, 1}, {-1000, 1000, -1, 1}};
  for (const Case& c : cases) {
    fake->joy = platform::JoystickState{};
    fake->joy.x = c.x;
    fake->joy.y = c.y;
    read_controls();
    EXPECT_EQ(ControlWord.stick_x, c.stick_x) << c.x;
    EXPECT_EQ(ControlWord.stick_y, c.stick_y) << c.y;
  }
}

TEST_F(Controls, JoystickButtonsAndTheMarkOfARealGame) {
  joystick_present = 1;
  fake->joy.buttons[0] = fake->joy.buttons[1] = fake->joy.buttons[6] = fake->joy.buttons[7] = true;
  GameMode = MODE_TITLE;
  read_controls();
  // A sum of 4 shows that the four buttons reach four fields, not which button drives which.
  EXPECT_EQ(ControlWord.fire + ControlWord.bomb + ControlWord.hand + ControlWord.hand_down, 4);
  EXPECT_EQ(joystick_used, 0);  // never in the title
  GameMode = MODE_PLAY;
  attract_demo = 1;
  // The same buttons stay down through all three reads, so only the mode and the demo flag decide
  // about the mark.
  read_controls();
  EXPECT_EQ(joystick_used, 0);  // nor in the demo
  attract_demo = 0;
  read_controls();
  EXPECT_EQ(joystick_used, 1);
}

TEST_F(Controls, KeyboardTakesPrecedenceWithoutMarkingTheJoystick) {
  joystick_present = 1;
  fake->joy.buttons[0] = true;
  fake->keys.press(Key::C);
  read_controls();
  EXPECT_EQ(ControlWord.fire, 1);
  // Key C sets fire in any case, so it is the mark staying at 0 that shows the keyboard came
  // first.
  EXPECT_EQ(joystick_used, 0);
}

TEST_F(Controls, AFailedJoystickReadFreezesTheControlWord) {
  joystick_present = 1;
  fake->keys.press(Key::C);
  read_controls();
  ASSERT_EQ(ControlWord.fire, 1);
  fake->keys.release(Key::C);
  fake->joy_ok = false;
  // C is up by now, so a fresh reading would give fire 0. The failed read leaves the word as the
  // last good one set it, keys included.
  read_controls();
  EXPECT_EQ(ControlWord.fire, 1);
}

}  // namespace
}  // namespace nova
