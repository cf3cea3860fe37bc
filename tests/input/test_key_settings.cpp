// The key settings file: its lines, damaged files, the first start, and rebound keys driving
// a recorded game through the real SDL layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/modes.h"
#include "input/key_settings.h"
#include "input/replay.h"
#include "support/sdl_devices.h"
#include "support/temp_folder.h"

namespace nova {
namespace {

using platform::Key;

constexpr Key kGameKeys[] = {Key::Left, Key::Right, Key::Up, Key::Down, Key::C, Key::X, Key::S, Key::Z};
constexpr SDL_Keycode kDefaults[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_c, SDLK_x, SDLK_s, SDLK_z};

// The key code of each control, in kGameKeys order.
std::vector<int> bindings() {
  std::vector<int> codes;
  for (Key k : kGameKeys) codes.push_back(platform::bound_key_code(k));
  return codes;
}

// Gives the codes expected when one control is rebound and the other seven keep their defaults.
std::vector<int> defaults_with(Key control, SDL_Keycode code) {
  std::vector<int> codes(std::begin(kDefaults), std::end(kDefaults));
  codes[static_cast<int>(control)] = code;
  return codes;
}

class KeySettings : public ::testing::Test {
 protected:
  void SetUp() override { platform::reset_key_bindings(); }
  void TearDown() override { platform::reset_key_bindings(); }
};

TEST_F(KeySettings, LinesGoodAndBad) {
  const std::vector<int> defaults(std::begin(kDefaults), std::end(kDefaults));
  struct Case {
    const char* what;
    std::string text;
    std::vector<int> bindings;
    std::string message;  // "" for none
  } cases[] = {
      {"the written defaults", default_key_settings(), defaults, ""},
      {"empty", "", defaults, ""},
      {"comments and blanks", "# fire = J\n\n   \t\n  # x\n", defaults, ""},
      {"spacing, case, CRLF, a UTF-8 mark", "\xEF\xBB\xBF  FIRE=j \r\nbomb   =   left shift\r\n",
       [] {
         auto b = defaults_with(Key::C, SDLK_j);
         b[static_cast<int>(Key::Z)] = SDLK_LSHIFT;
         return b;
       }(),
       ""},
      {"one key for two controls", "hand = C\n", defaults_with(Key::X, SDLK_c), ""},
      {"a window key", "fire = J\nhand = Escape\n", defaults_with(Key::C, SDLK_j),
       "nova: keys.cfg line 2: 'Escape' is a window key (hand keeps its default key)"},
      {"F12", "up = f12\n", defaults, "nova: keys.cfg line 1: 'f12' is a window key (up keeps its default key)"},
      {"no such key", "fire = Foo\n", defaults,
       "nova: keys.cfg line 1: no key named 'Foo' (fire keeps its default key)"},
      {"a stray byte", "fire = \x80\n", defaults,
       "nova: keys.cfg line 1: no key named '?' (fire keeps its default key)"},
      {"a key of another keyboard", "fire = \xC3\xA9\n", defaults_with(Key::C, 0xE9), ""},
      {"a zero byte in the name", std::string("fire = J\0K\n", 11), defaults,
       "nova: keys.cfg line 1: no key named 'J?K' (fire keeps its default key)"},
      {"no equals sign", "bomb Z\n", defaults, "nova: keys.cfg line 1: expected 'control = key' (line ignored)"},
      {"no key", "fire =\n", defaults, "nova: keys.cfg line 1: expected 'control = key' (line ignored)"},
      {"no control", " = J\n", defaults, "nova: keys.cfg line 1: expected 'control = key' (line ignored)"},
      {"unknown control", "jump = Space\n", defaults, "nova: keys.cfg line 1: unknown control 'jump' (line ignored)"},
      {"given twice", "fire = J\nfire = K\n", defaults_with(Key::C, SDLK_j),
       "nova: keys.cfg line 2: fire is given twice (the first line holds)"},
      {"several bad lines: one message", "x\nfire = J\ny\nz = 1\n", defaults_with(Key::C, SDLK_j),
       "nova: keys.cfg line 1: expected 'control = key' (line ignored); 2 more bad lines"},
      {"two bad lines", "x\ny\n", defaults,
       "nova: keys.cfg line 1: expected 'control = key' (line ignored); 1 more bad line"},
  };
  for (const Case& c : cases) {
    platform::reset_key_bindings();
    EXPECT_EQ(apply_key_settings(c.text, "keys.cfg"), c.message) << c.what;
    EXPECT_EQ(bindings(), c.bindings) << c.what;
  }
}

TEST_F(KeySettings, BinaryGarbageKeepsTheDefaultsWithOneShortLine) {
  std::string garbage;
  // 151 is odd, so the sequence 7, 158, 53 and so on visits each of the 256 byte values before it
  // repeats, line ends and zero bytes included. The text is the same on every run.
  for (int i = 0; i < 5000; ++i) garbage.push_back(static_cast<char>((i * 151 + 7) % 256));
  const std::string message = apply_key_settings(garbage, "keys.cfg");
  EXPECT_EQ(bindings(), std::vector<int>(std::begin(kDefaults), std::end(kDefaults)));
  EXPECT_EQ(message.find('\n'), std::string::npos);
  // rfind with position 0 can match only at the start, which makes it a test for a prefix.
  EXPECT_EQ(message.rfind("nova: keys.cfg line 1: ", 0), 0u) << message;
  // The message may quote the file, so bytes outside printable ASCII have to be replaced before
  // they reach the terminal.
  for (char ch : message) EXPECT_TRUE(ch >= ' ' && ch <= '~') << static_cast<int>(ch);
}

TEST_F(KeySettings, FirstStartWritesTheDefaultsAndLaterStartsOnlyRead) {
  test::WorkInTempFolder folder("nova-keys");
  ASSERT_TRUE(folder.made());
  testing::internal::CaptureStderr();
  // The folder is still empty, so this load has to write the default text, and without a message.
  load_key_settings();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(test::read_bytes(KEY_SETTINGS_FILE), default_key_settings());

  const std::string mine = "# mine\nfire = Space\n";
  test::write_bytes(KEY_SETTINGS_FILE, mine);
  testing::internal::CaptureStderr();
  load_key_settings();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(bindings(), defaults_with(Key::C, SDLK_SPACE));
  EXPECT_EQ(test::read_bytes(KEY_SETTINGS_FILE), mine);
  // The listing also shows that neither load left a temporary file beside the settings.
  EXPECT_EQ(test::folder_entries(), std::vector<std::string>{KEY_SETTINGS_FILE});
}

TEST_F(KeySettings, DamagedFilesFallBackWithOneMessageAndStayAsTheyWere) {
  test::WorkInTempFolder folder("nova-keys");
  ASSERT_TRUE(folder.made());
  const std::string bad = "fire = J\nfire = ???\nhand = Nothing\n\x01\x02\xff\n";
  const std::string huge = "fire = J\n" + std::string(70000, '#');
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> bindings;
    const char* message_start;
  } cases[] = {
      {"bad lines", bad, defaults_with(Key::C, SDLK_j), "nova: keys.cfg line 2: "},
      {"larger than 64 KiB", huge, std::vector<int>(std::begin(kDefaults), std::end(kDefaults)),
       "nova: cannot read keys.cfg (larger than 64 KiB)"},
  };
  for (const Case& c : cases) {
    test::write_bytes(KEY_SETTINGS_FILE, c.bytes);
    platform::bind_key(Key::Z, "Q");  // what an earlier reading left
    testing::internal::CaptureStderr();
    load_key_settings();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(bindings(), c.bindings) << c.what;
    EXPECT_EQ(err.rfind(c.message_start, 0), 0u) << c.what << ": " << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << c.what << ": one line";
    EXPECT_EQ(test::read_bytes(KEY_SETTINGS_FILE), c.bytes) << c.what;
  }

  // A folder in place of the file: one message, the defaults, nothing written.
  std::filesystem::remove(KEY_SETTINGS_FILE);
  std::filesystem::create_directory(KEY_SETTINGS_FILE);
  testing::internal::CaptureStderr();
  load_key_settings();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("nova: cannot read keys.cfg", 0), 0u) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1);
  EXPECT_TRUE(std::filesystem::is_directory(KEY_SETTINGS_FILE));
}

// A short game played on rebound keys: the key events go through the real SDL layer into the
// control word and the replay log, the old keys do nothing, the window keys stay.
class ReboundKeys : public test::SdlDevices {};

TEST_F(ReboundKeys, DriveARecordedGame) {
  test::WorkInTempFolder folder("nova-keys-game");
  ASSERT_TRUE(folder.made());
  test::write_bytes(KEY_SETTINGS_FILE,
                    "fire = J\nhand = Space\nhand_down = Left Shift\nbomb = B\n"
                    "left = A\nright = D\nup = W\ndown = S\n");
  testing::internal::CaptureStderr();
  load_key_settings();
  ASSERT_EQ(testing::internal::GetCapturedStderr(), "");

  // Keys stay down from step to step until released: J is pressed in step 0 and let go in step 2,
  // which is why step 1 still expects fire.
  struct Step {
    std::vector<SDL_Keycode> press, release;
    ControlState expected;
  };
  using test::word;
  const Step steps[] = {
      {{SDLK_j}, {}, word(0, 0, 1, 0, 0, 0)},
      {{SDLK_a, SDLK_w}, {}, word(-1, -1, 1, 0, 0, 0)},
      {{SDLK_SPACE}, {SDLK_j, SDLK_a, SDLK_w}, word(0, 0, 0, 1, 0, 0)},
      // The old keys are free now: C, X, Z and the arrows do nothing.
      {{SDLK_c, SDLK_x, SDLK_z, SDLK_LEFT, SDLK_UP}, {SDLK_SPACE}, ControlState{}},
      // S, once the hand's aim-down, now steers down.
      {{SDLK_s, SDLK_d}, {SDLK_c, SDLK_x, SDLK_z, SDLK_LEFT, SDLK_UP}, word(1, 1, 0, 0, 0, 0)},
      {{SDLK_LSHIFT, SDLK_b}, {SDLK_s, SDLK_d}, word(0, 0, 0, 0, 1, 1)},
      {{}, {SDLK_LSHIFT, SDLK_b}, ControlState{}},
  };
  GameMode = MODE_PLAY;
  // Started before the first step, so that the first press is recorded too.
  start_replay_log();
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    for (SDL_Keycode k : steps[i].release) key(k, false);
    for (SDL_Keycode k : steps[i].press) key(k, true);
    // Game keys show up in ControlWord and not in what frame returns; only the window keys at the
    // end come back from it.
    EXPECT_TRUE(frame().empty()) << i;
    test::expect_word(ControlWord, steps[i].expected, "step " + std::to_string(i));
    // Moves the clock one frame for each step, which is what gives record i the time i.
    StageClock += 1;
  }
  // Every step changed the control word, so each left one record, stamped with its frame.
  ASSERT_EQ(ReplayLog.replay_index, 7);
  // Fire alone gives 8, hand alone 4, and hand_down together with bomb 3. For the directions, left
  // with up gives 12 and right with down gives 21.
  const int bits[] = {8, 8, 4, 0, 0, 3, 0};
  const int directions[] = {0, 12, 0, 0, 21, 0, 0};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(ReplayLog.records[i].time, i) << i;
    EXPECT_EQ(ReplayLog.records[i].ButtonBits, bits[i]) << i;
    EXPECT_EQ(ReplayLog.records[i].DirectionCode, directions[i]) << i;
  }

  // The window keys keep their places whatever the file says.
  key(SDLK_ESCAPE, true);
  key(SDLK_F12, true);
  EXPECT_EQ(frame(), (std::vector<Key>{Key::Esc, Key::F12}));
}

// The replay viewer's keys reach the window procedure by the keys' own names (both "+" keys,
// the keypad's digits), beside whatever control a key is bound to; with the devices' input
// off, the control word stays empty whatever is held.
class ViewerKeys : public test::SdlDevices {};

TEST_F(ViewerKeys, ReachTheWindowProcedureAndLeaveTheGameAlone) {
  struct Case {
    SDL_Keycode code;
    Key key;
  };
  const Case cases[] = {{SDLK_SPACE, Key::Space},
                        {SDLK_PERIOD, Key::Period},
                        {SDLK_EQUALS, Key::Plus},
                        {SDLK_KP_PLUS, Key::Plus},
                        {SDLK_MINUS, Key::Minus},
                        {SDLK_PAGEUP, Key::PageUp},
                        {SDLK_PAGEDOWN, Key::PageDown},
                        {SDLK_HOME, Key::Home},
                        {SDLK_END, Key::End},
                        {SDLK_LEFT, Key::Left},
                        {SDLK_RIGHT, Key::Right},
                        {SDLK_1, Key::Digit1},
                        {SDLK_KP_9, Key::Digit9},
                        {SDLK_h, Key::H},
                        {SDLK_i, Key::I},
                        {SDLK_b, Key::B}};
  GameMode = MODE_PLAY;
  for (const Case& c : cases) {
    key(c.code, true);
    EXPECT_TRUE(frame().empty()) << SDL_GetKeyName(c.code);
    EXPECT_EQ(viewer_keys, std::vector<Key>{c.key}) << SDL_GetKeyName(c.code);
    key(c.code, false);
    frame();
  }
  // The left arrow is still the game's left, unless the devices are off.
  key(SDLK_LEFT, true);
  frame();
  EXPECT_EQ(ControlWord.stick_x, -1);
  set_device_input(false);
  key(SDLK_c, true);
  frame();
  set_device_input(true);
  test::expect_word(ControlWord, ControlState{}, "devices off");
}

}  // namespace
}  // namespace nova
