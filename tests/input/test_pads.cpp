// Game controllers and raw joysticks through the real SDL layer: every button and stick
// position in the control word, plugging in and out, and the device marks of a recorded game.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "core/modes.h"
#include "input/device_marks.h"
#include "input/replay.h"
#include "support/sdl_devices.h"
#include "support/temp_folder.h"

namespace nova {
namespace {

using test::expect_word;
using test::word;

// One position of the pad's controls and the control word it gives.
struct PadCase {
  const char* what;
  // At -1, set_pad leaves the buttons alone, so a row can work the stick or the hat by itself.
  int button;  // raw button index, or -1
  int axis;    // raw axis index, or -1
  // Used only while the position is held; letting go writes 0, the stick's centre.
  Sint16 axis_value;
  // SDL_HAT_CENTERED means the row does not touch the hat at all.
  Uint8 hat;
  ControlState expected;
};

// Moves only the controls the row names, so one row can hold two at once, such as stick left with
// d-pad right. The call with on false must get the same row, since it puts back just those
// controls.
void set_pad(SDL_Joystick* pad, const PadCase& c, bool on) {
  if (c.button >= 0) SDL_JoystickSetVirtualButton(pad, c.button, on ? SDL_PRESSED : SDL_RELEASED);
  if (c.axis >= 0) SDL_JoystickSetVirtualAxis(pad, c.axis, on ? c.axis_value : 0);
  if (c.hat != SDL_HAT_CENTERED) SDL_JoystickSetVirtualHat(pad, 0, on ? c.hat : SDL_HAT_CENTERED);
}

// 16384 scales to exactly 500 (centred), 16417 to 501.
constexpr Sint16 kEdge = 16384, kPast = 16417;

// Shared by the mapped and the raw pad tests, which differ only in the flag given to attach_pad
// and in their tables.
class Pads : public test::SdlDevices {
 protected:
  // Each position alone, then everything released again.
  void run_cases(SDL_Joystick* pad, const PadCase* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const PadCase& c = cases[i];
      set_pad(pad, c, true);
      // The virtual pad only changes SDL's own state; a frame has to run before ControlWord
      // follows it.
      frame();
      expect_word(ControlWord, c.expected, c.what);
      set_pad(pad, c, false);
      frame();
      // The idle word is checked after every row, so a control that stays held is reported under
      // its own label instead of spoiling the next row.
      expect_word(ControlWord, ControlState{}, c.what);
    }
  }
};

TEST_F(Pads, AMappedPadIsReadByItsStandardLayout) {
  SDL_Joystick* pad = attach_pad(true);
  // joystick_present is updated by a frame, not by attaching the pad, so one frame runs before the
  // check.
  frame();
  ASSERT_EQ(joystick_present, 1);
  // The arguments of word are stick x, stick y, fire, hand, bomb and hand down, with left and up
  // negative. The stick rows meet the threshold from both sides: 500 still counts as centred and
  // 501 is a full step, because the control word knows only -1, 0 and 1.
  const PadCase cases[] = {
      {"A fires", 0, -1, 0, SDL_HAT_CENTERED, word(0, 0, 1, 0, 0, 0)},
      {"B aims the hand down", 1, -1, 0, SDL_HAT_CENTERED, word(0, 0, 0, 0, 0, 1)},
      {"X throws the hand", 2, -1, 0, SDL_HAT_CENTERED, word(0, 0, 0, 1, 0, 0)},
      {"Y bombs", 3, -1, 0, SDL_HAT_CENTERED, word(0, 0, 0, 0, 1, 0)},
      {"right shoulder bombs", 5, -1, 0, SDL_HAT_CENTERED, word(0, 0, 0, 0, 1, 0)},
      {"left shoulder: nothing", 4, -1, 0, SDL_HAT_CENTERED, ControlState{}},
      {"Back (raw 6): nothing", 6, -1, 0, SDL_HAT_CENTERED, ControlState{}},
      {"Start (raw 7): nothing", 7, -1, 0, SDL_HAT_CENTERED, ControlState{}},
      {"stick left", -1, 0, -32768, SDL_HAT_CENTERED, word(-1, 0, 0, 0, 0, 0)},
      {"stick right", -1, 0, 32767, SDL_HAT_CENTERED, word(1, 0, 0, 0, 0, 0)},
      {"stick up", -1, 1, -32768, SDL_HAT_CENTERED, word(0, -1, 0, 0, 0, 0)},
      {"stick down", -1, 1, 32767, SDL_HAT_CENTERED, word(0, 1, 0, 0, 0, 0)},
      {"stick at +500", -1, 0, kEdge, SDL_HAT_CENTERED, ControlState{}},
      {"stick at -500", -1, 1, -kEdge, SDL_HAT_CENTERED, ControlState{}},
      {"stick at +501", -1, 0, kPast, SDL_HAT_CENTERED, word(1, 0, 0, 0, 0, 0)},
      {"stick at -501", -1, 1, -kPast, SDL_HAT_CENTERED, word(0, -1, 0, 0, 0, 0)},
      {"right stick: nothing", -1, 3, 32767, SDL_HAT_CENTERED, ControlState{}},
      {"d-pad left", -1, -1, 0, SDL_HAT_LEFT, word(-1, 0, 0, 0, 0, 0)},
      {"d-pad right", -1, -1, 0, SDL_HAT_RIGHT, word(1, 0, 0, 0, 0, 0)},
      {"d-pad up", -1, -1, 0, SDL_HAT_UP, word(0, -1, 0, 0, 0, 0)},
      {"d-pad down", -1, -1, 0, SDL_HAT_DOWN, word(0, 1, 0, 0, 0, 0)},
      {"d-pad down-left", -1, -1, 0, SDL_HAT_LEFTDOWN, word(-1, 1, 0, 0, 0, 0)},
      {"stick left, d-pad right: right wins", -1, 0, -32768, SDL_HAT_RIGHT, word(1, 0, 0, 0, 0, 0)},
  };
  run_cases(pad, cases, std::size(cases));
}

TEST_F(Pads, AJoystickWithoutAMappingKeepsItsRawButtons) {
  SDL_Joystick* pad = attach_pad(false);
  frame();
  ASSERT_EQ(joystick_present, 1);
  // The same raw indexes as in the mapped table, with other meanings: button 1 bombs here but aims
  // the hand down there, and the hat, which steers a mapped pad, does nothing. Only the two stick
  // axes behave alike.
  const PadCase cases[] = {
      {"button 0 fires", 0, -1, 0, SDL_HAT_CENTERED, word(0, 0, 1, 0, 0, 0)},
      {"button 1 bombs", 1, -1, 0, SDL_HAT_CENTERED, word(0, 0, 0, 0, 1, 0)},
      {"button 6 aims the hand down", 6, -1, 0, SDL_HAT_CENTERED, word(0, 0, 0, 0, 0, 1)},
      {"button 7 throws the hand", 7, -1, 0, SDL_HAT_CENTERED, word(0, 0, 0, 1, 0, 0)},
      {"button 2: nothing", 2, -1, 0, SDL_HAT_CENTERED, ControlState{}},
      {"button 5: nothing", 5, -1, 0, SDL_HAT_CENTERED, ControlState{}},
      {"button 8: nothing", 8, -1, 0, SDL_HAT_CENTERED, ControlState{}},
      {"hat: nothing", -1, -1, 0, SDL_HAT_LEFT, ControlState{}},
      {"X axis left", -1, 0, -32768, SDL_HAT_CENTERED, word(-1, 0, 0, 0, 0, 0)},
      {"X axis right", -1, 0, 32767, SDL_HAT_CENTERED, word(1, 0, 0, 0, 0, 0)},
      {"Y axis up", -1, 1, -32768, SDL_HAT_CENTERED, word(0, -1, 0, 0, 0, 0)},
      {"Y axis down", -1, 1, 32767, SDL_HAT_CENTERED, word(0, 1, 0, 0, 0, 0)},
      {"X axis at +500", -1, 0, kEdge, SDL_HAT_CENTERED, ControlState{}},
      {"X axis at +501", -1, 0, kPast, SDL_HAT_CENTERED, word(1, 0, 0, 0, 0, 0)},
      {"axis 3: nothing", -1, 3, 32767, SDL_HAT_CENTERED, ControlState{}},
  };
  run_cases(pad, cases, std::size(cases));
}

TEST_F(Pads, PadsPluggedInAndOutDuringTheGame) {
  frame();
  EXPECT_EQ(joystick_present, 0);
  SDL_Joystick* pad = attach_pad(true);
  // Pressed before any frame has seen the pad, so the next frame must both take the pad up and
  // read its button.
  SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
  frame();  // taken up by the next frame
  EXPECT_EQ(joystick_present, 1);
  EXPECT_EQ(ControlWord.fire, 1);

  // Pulled out: that frame keeps the last control word, then the keys work alone.
  detach(pad);
  // Held from the frame in which the pad disappears. That frame still shows the pad's fire and not
  // yet the key's hand throw; the next one shows the reverse.
  key(SDLK_x, true);
  frame();
  EXPECT_EQ(ControlWord.fire, 1);
  EXPECT_EQ(ControlWord.hand, 0);
  EXPECT_EQ(joystick_present, 0);
  frame();
  EXPECT_EQ(ControlWord.fire, 0);
  EXPECT_EQ(ControlWord.hand, 1);
  // Without this release the key would throw the hand below and hide whether the raw pad is read.
  key(SDLK_x, false);

  // A pad without a mapping plugged in next is read by its raw buttons.
  SDL_Joystick* raw = attach_pad(false);
  // Button 7 does nothing on a mapped pad, so a hand throw here shows that the raw layout is in
  // use.
  SDL_JoystickSetVirtualButton(raw, 7, SDL_PRESSED);
  frame();
  EXPECT_EQ(joystick_present, 1);
  EXPECT_EQ(ControlWord.hand, 1);
}

TEST_F(Pads, AGameRecordedWithThePadCarriesItsMarks) {
  test::WorkInTempFolder folder("nova-pad-replay");
  ASSERT_TRUE(folder.made());
  SDL_Joystick* pad = attach_pad(true);
  // The pad stays attached in both passes, so the marks have to follow the device that was used
  // and not the one that is present.
  for (const bool use_pad : {true, false}) {
    test::reset_world(7);
    GameMode = MODE_PLAY;
    start_replay_log();
    // Fire for a few frames and steer right, from the pad or from the keys.
    for (int f = 0; f < 12; ++f) {
      // Held in frames 2 to 7 and released in frame 8, which gives two changes and so two records.
      const bool down = f >= 2 && f < 8;
      if (use_pad) {
        SDL_JoystickSetVirtualButton(pad, 0, down ? SDL_PRESSED : SDL_RELEASED);
        SDL_JoystickSetVirtualHat(pad, 0, down ? SDL_HAT_RIGHT : SDL_HAT_CENTERED);
      } else if (f == 2 || f == 8) {
        // Keys are sent only when they change, at frames 2 and 8, while the pad's state is simply
        // set again in every frame.
        key(SDLK_c, down);
        key(SDLK_RIGHT, down);
      }
      frame();
      // The test moves the clock itself, after the frame, so the records carry the loop's frame
      // numbers 2 and 8.
      StageClock += 1;
    }
    EXPECT_EQ(joystick_used, use_pad ? 1 : 0);
    ASSERT_EQ(ReplayLog.replay_index, 2);
    EXPECT_EQ(ReplayLog.records[0].time, 2);
    // 20 is right with no vertical part, and 8 in the next check is fire alone. Both began in the
    // same frame and share one record.
    EXPECT_EQ(ReplayLog.records[0].DirectionCode, 20);
    EXPECT_EQ(ReplayLog.records[0].ButtonBits, 8);
    EXPECT_EQ(ReplayLog.records[1].time, 8);

    save_replay();
    ReplayFile file;
    const std::string bytes = test::read_bytes("rd2.dat");
    parse_replay(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), file);
    ASSERT_TRUE(file.marks_read);
    EXPECT_EQ(device_from_marks(file.DeviceMarkA, file.DeviceMarkB),
              use_pad ? ReplayDevice::Pad : ReplayDevice::Keyboard);
  }
}

}  // namespace
}  // namespace nova
