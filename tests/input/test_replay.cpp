// Recording and playback of the control word, and the replay files with their device marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/modes.h"
#include "core/random.h"
#include "input/controls.h"
#include "input/device_marks.h"
#include "input/replay.h"
#include "support/temp_folder.h"
#include "support/world.h"

namespace nova {
namespace {

using test::read_bytes;
using test::write_bytes;

// Arguments are in the order of ControlState's fields; -1 is left or up and 1 is right or down.
ControlState controls(int sx, int sy, int fire, int hand, int bomb, int hand_down) {
  return ControlState{sx, sy, fire, hand, bomb, hand_down};
}

bool same(const ControlState& a, const ControlState& b) {
  return a.stick_x == b.stick_x && a.stick_y == b.stick_y && a.fire == b.fire && a.hand == b.hand && a.bomb == b.bomb &&
         a.hand_down == b.hand_down;
}

// One record as it stands in the file: the time in decimal digits, then direction and buttons as
// one raw byte each. Time 5, right and fire become the character '5' and the bytes 20 and 8. No
// separator is needed, because direction codes end at 22 and so are never digit characters.
std::string record_bytes(long time, int direction, int buttons) {
  return std::to_string(time) + static_cast<char>(direction) + static_cast<char>(buttons);
}

// The seed is passed as text so that a test can pad it to its nine characters or damage it. The
// first record follows it directly.
std::string header(long a, long b, const char* seed_field) {
  return std::to_string(a) + "," + std::to_string(b) + "," + seed_field;
}

// The tests drive replay_step through global state: frame sets the clock and the device input, and
// the results are read from ControlWord and ReplayLog.
class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    test::reset_world(1);
    GameMode = MODE_PLAY;
  }
  // Several tests end with attract_demo at 1. It is a global, so a later test would play back
  // instead of recording if it were not cleared here.
  void TearDown() override {
    GameMode = MODE_TITLE;
    attract_demo = 0;
  }

  // One play frame's replay step with the given devices' control word at the given clock.
  void frame(double clock, const ControlState& devices) {
    // The clock and the devices must be in place before replay_step. When recording, it logs the
    // change in ControlWord; in a demo, it replaces ControlWord with the recorded state.
    StageClock = clock;
    ControlWord = devices;
    replay_step();
  }

  // Being a member, it is made before SetUp and lasts until after TearDown, so each test finds
  // only the replay files it has written itself.
  test::WorkInTempFolder folder;
};

TEST_F(Replay, RecordingEncodesEveryDirectionAndButton) {
  struct Case {
    ControlState c;
    int direction, buttons;
  } cases[] = {
      {controls(0, 0, 1, 0, 0, 0), 0, 8},    {controls(0, 1, 0, 1, 0, 0), 1, 4},
      {controls(0, -1, 0, 0, 1, 0), 2, 2},   {controls(-1, 0, 0, 0, 0, 1), 10, 1},
      {controls(-1, 1, 1, 1, 0, 0), 11, 12}, {controls(-1, -1, 0, 0, 1, 1), 12, 3},
      {controls(1, 0, 1, 1, 1, 1), 20, 15},  {controls(1, 1, 0, 0, 0, 0), 21, 0},
      {controls(1, -1, 1, 0, 1, 0), 22, 10}, {controls(0, 0, 0, 0, 0, 0), 0, 0},
  };
  start_replay_log();
  double clock = 0;
  for (const Case& c : cases) frame(clock++, c.c);
  ASSERT_EQ(ReplayLog.replay_index, 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(ReplayLog.records[i].time, i);
    EXPECT_EQ(ReplayLog.records[i].DirectionCode, cases[i].direction) << i;
    EXPECT_EQ(ReplayLog.records[i].ButtonBits, cases[i].buttons) << i;
  }
  // Playing the log back gives the same control words, frame by frame.
  attract_demo = 1;
  start_replay_log();
  clock = 0;
  for (const Case& c : cases) {
    frame(clock++, ControlState{});
    EXPECT_TRUE(same(ControlWord, c.c)) << clock;
  }
  EXPECT_EQ(demo_interrupted, 0);
}

TEST_F(Replay, OnlyChangesAreRecordedWithTheFrameTime) {
  start_replay_log();
  frame(0, controls(0, 0, 0, 0, 0, 0));  // as held: nothing
  frame(1, controls(0, -1, 0, 0, 0, 0));
  // The same word as the frame before, so no record is added.
  frame(2, controls(0, -1, 0, 0, 0, 0));
  frame(3, controls(1, -1, 1, 0, 0, 0));  // two fields, one record
  ASSERT_EQ(ReplayLog.replay_index, 2);
  EXPECT_EQ(ReplayLog.records[0].time, 1);
  EXPECT_EQ(ReplayLog.records[1].time, 3);
  EXPECT_EQ(ReplayLog.records[1].DirectionCode, 22);
  EXPECT_EQ(ReplayLog.records[1].ButtonBits, 8);
}

// The stage clock is used up to and including 42900; above that the boss counter takes its place,
// even when it is the smaller number: clock 42901 with counter 7 gives 7.
TEST_F(Replay, FrameTimeSwitchesToTheBossCounterAbove42900) {
  struct Case {
    double stage_clock, boss_counter;
    int time;
  } cases[] = {{0, 0, 0}, {42900, 7, 42900}, {42901, 7, 7}, {43000, 1234, 1234}, {43000, 45000, 45000}};
  for (const Case& c : cases) {
    StageClock = c.stage_clock;
    BossPhaseCounter = c.boss_counter;
    EXPECT_EQ(replay_frame_time(), c.time) << c.stage_clock;
  }
  // Playback compares with the same clock.
  ReplayLog.records[0] = ReplayRecord{1234, 0, 8};
  attract_demo = 1;
  start_replay_log();
  BossPhaseCounter = 1234;
  // The stage clock reads 43000, but the frame time is the counter's 1234, which meets the
  // record's stamp.
  frame(43000, ControlState{});
  EXPECT_EQ(ControlWord.fire, 1);
}

TEST_F(Replay, EqualTimeStampsArePlayedOnePerFrame) {
  // While the clock stands still (no life left) changes some frames apart share one stamp.
  start_replay_log();
  const ControlState a = controls(-1, 0, 0, 0, 0, 0), b = controls(0, 0, 1, 0, 0, 0), c = controls(0, 1, 0, 0, 1, 0);
  frame(100, a);
  frame(100, a);
  frame(100, b);
  frame(100, b);
  frame(100, b);
  frame(100, c);
  ASSERT_EQ(ReplayLog.replay_index, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReplayLog.records[i].time, 100);

  attract_demo = 1;
  start_replay_log();
  frame(99, ControlState{});
  EXPECT_EQ(ReplayLog.replay_index, 0);
  const ControlState expected[] = {a, b, c, c, c};
  for (const ControlState& e : expected) {
    frame(100, ControlState{});
    EXPECT_TRUE(same(ControlWord, e));
  }
  EXPECT_EQ(ReplayLog.replay_index, 3);
}

TEST_F(Replay, AFullLogStopsRecordingAndPlaybackKeepsTheLastState) {
  start_replay_log();
  // Fire is on in even frames and off in odd ones, so every frame is a change and the log is full
  // five frames before the loop ends.
  for (int i = 0; i < REPLAY_CAPACITY + 5; ++i) frame(i, controls(0, 0, i % 2 == 0, 0, 0, 0));
  EXPECT_EQ(ReplayLog.replay_index, REPLAY_CAPACITY);
  EXPECT_EQ(ReplayLog.records[REPLAY_CAPACITY - 1].time, REPLAY_CAPACITY - 1);
  // The last frame, 4004, is even, so fire is held although that change was no longer recorded.
  EXPECT_EQ(ReplayLog.held_controls.fire, 1);  // the held values still follow

  attract_demo = 1;
  start_replay_log();
  for (int i = 0; i < REPLAY_CAPACITY + 5; ++i) frame(i, ControlState{});
  EXPECT_EQ(ReplayLog.replay_index, REPLAY_CAPACITY);
  EXPECT_EQ(ControlWord.fire, 0);  // the 4000th change (a release) is the last one played
}

TEST_F(Replay, InputDuringTheDemoInterruptsItAndIsDiscarded) {
  // Steers right from time 5 with no button, so the fire and hand given below can come only from
  // the devices.
  ReplayLog.records[0] = ReplayRecord{5, 20, 0};
  attract_demo = 1;
  start_replay_log();
  // The input is noticed and sets demo_interrupted, yet the control word holds only the recorded
  // step to the right.
  frame(5, controls(0, 0, 1, 1, 0, 0));
  EXPECT_EQ(demo_interrupted, 1);
  EXPECT_TRUE(same(ControlWord, controls(1, 0, 0, 0, 0, 0)));
}

TEST_F(Replay, EveryGameStartsFromAClearHeldState) {
  // The last game ended with fire held; the next one starts with fire held from its first frame.
  start_replay_log();
  // Leaves fire held when this game's log ends.
  frame(7, controls(0, 0, 1, 0, 0, 0));
  start_replay_log();
  // Had the held fire been carried over, this frame would show no change and the new game would
  // lose its first record.
  frame(0, controls(0, 0, 1, 0, 0, 0));
  ASSERT_EQ(ReplayLog.replay_index, 1);
  EXPECT_EQ(ReplayLog.records[0].time, 0);
  // A demo that follows another starts clear too, so frames before its first record are idle.
  attract_demo = 1;
  ReplayLog.records[0] = ReplayRecord{3, 0, 8};
  start_replay_log();
  // Clock 0 lies before the record's stamp of 3, so fire could only come from the state left by
  // the game before.
  frame(0, ControlState{});
  EXPECT_EQ(ControlWord.fire, 0);
}

TEST_F(Replay, HeaderAndRecordsSurviveARoundTrip) {
  const std::int32_t seeds[] = {0, 7, 150, 123456789, 999999999, -99999999, -1};
  int run = 0;
  for (const std::int32_t seed : seeds) {
    for (const int joystick : {0, 1}) {
      ReplayLog = ReplayLogState{};
      // Bytes 9..13 are white space to a text reader; a first record at time 0 or later meets
      // the seed's last digit directly. Every code a recording writes, each record a change.
      const std::int8_t directions[] = {0, 1, 2, 10, 11, 12, 20, 21, 22};
      for (int i = 0; i < REPLAY_CAPACITY; ++i)
        ReplayLog.records[i] =
            ReplayRecord{(run % 2 ? 150 : 0) + i * 11, directions[(i + 1) % 9], static_cast<std::int8_t>((i + 1) % 16)};
      const auto saved = ReplayLog.records;
      ReplaySeed = seed;
      joystick_used = joystick;
      seed_random(static_cast<std::uint32_t>(run++ * 7919));
      save_replay();

      const std::string bytes = read_bytes("rd2.dat");
      const auto first = bytes.find(','), second = bytes.find(',', first + 1);
      ASSERT_NE(second, std::string::npos);
      char field[16];
      std::snprintf(field, sizeof field, "%9d", seed);
      EXPECT_EQ(bytes.substr(second + 1, 9), field) << seed;  // seed 0: eight blanks and "0"
      EXPECT_LT(second, 16u);                                 // the launcher reads both marks from the first 16 bytes
      const long a = std::stol(bytes.substr(0, first));
      const long b = std::stol(bytes.substr(first + 1));
      EXPECT_EQ(a - b, joystick ? PAD_VALUE : KEY_VALUE);
      EXPECT_TRUE(a >= -32768 && a <= 32767 && b >= -32768 && b <= 32767);

      ReplayLog = ReplayLogState{};
      ReplaySeed = 4242;
      joystick_used = 1 - joystick;
      replay_source = 1;
      load_replay();
      EXPECT_EQ(replay_available, 1);
      EXPECT_EQ(replay_source, 0);
      EXPECT_EQ(ReplaySeed, seed);
      EXPECT_EQ(joystick_used, joystick);
      for (int i = 0; i < REPLAY_CAPACITY; ++i) {
        ASSERT_EQ(ReplayLog.records[i].time, saved[i].time) << seed << " slot " << i;
        ASSERT_EQ(ReplayLog.records[i].DirectionCode, saved[i].DirectionCode) << i;
        ASSERT_EQ(ReplayLog.records[i].ButtonBits, saved[i].ButtonBits) << i;
      }
    }
  }
}

TEST_F(Replay, MarksChangeFromSaveToSave) {
  std::vector<std::string> headers;
  // Seed and log stay the same between these saves, so a difference in the first 14 bytes comes
  // from the marks, which follow the random state.
  for (std::uint32_t state : {1u, 2u, 3u}) {
    seed_random(state);
    save_replay();
    headers.push_back(read_bytes("rd2.dat").substr(0, 14));
  }
  EXPECT_NE(headers[0], headers[1]);
  EXPECT_NE(headers[1], headers[2]);
}

TEST_F(Replay, DeviceMarksTellKeyboardFromJoystickAndRejectOthers) {
  struct Case {
    long a, b;
    int available, joystick;
  } cases[] = {
      {PAD_VALUE + 100, 100, 1, 1},
      {KEY_VALUE - 900, -900, 1, 0},
      {-16000 + PAD_MARK, -16000 - MARK_B_OFFSET, 1, 1},
      {KEY_VALUE + 1, 0, 0, -1},
      {0, 0, 0, -1},
      {PAD_VALUE, -PAD_VALUE, 0, -1},
      {-KEY_VALUE, 0, 0, -1},
  };
  for (const Case& c : cases) {
    write_bytes("rd2.dat", header(c.a, c.b, "       77") + record_bytes(5, 20, 8));
    replay_available = 1 - c.available;
    joystick_used = 7;
    ReplaySeed = 0;
    ReplayLog.records[0] = ReplayRecord{};
    load_replay();
    EXPECT_EQ(replay_available, c.available) << c.a << "," << c.b;
    if (c.joystick >= 0) {
      EXPECT_EQ(joystick_used, c.joystick);
    }
    // Rejected or not, the seed and the log are taken from the file.
    EXPECT_EQ(ReplaySeed, 77);
    EXPECT_EQ(ReplayLog.records[0].time, 5);
    EXPECT_EQ(ReplayLog.records[0].DirectionCode, 20);
  }
}

TEST_F(Replay, MissingFilesAndTheDemoFile) {
  // Set beforehand to show that a missing "rd2.dat" clears it, while a missing demo file below
  // does not.
  replay_available = 1;
  load_replay();
  EXPECT_EQ(replay_available, 0);

  replay_available = 1;
  replay_source = 1;
  load_demo_replay();  // no "nrd.dat": back to "rd2.dat", availability untouched
  EXPECT_EQ(replay_source, 0);
  EXPECT_EQ(replay_available, 1);

  write_bytes("nrd.dat", header(KEY_VALUE, 0, "        3") + record_bytes(0, 1, 0));
  replay_available = 0;
  load_demo_replay();
  EXPECT_EQ(replay_available, 1);
  EXPECT_EQ(replay_source, 1);
  EXPECT_EQ(ReplaySeed, 3);

  // --demo reads its own file where "rd2.dat" would be read.
  write_bytes("other.dat", header(PAD_VALUE, 0, "       11"));
  // No "rd2.dat" exists in this folder, so seed 11 can be read only from the file named here.
  set_demo_replay_path("other.dat");
  load_replay();
  EXPECT_EQ(replay_available, 1);
  EXPECT_EQ(ReplaySeed, 11);
  EXPECT_EQ(joystick_used, 1);
}

TEST_F(Replay, DamagedFilesNeverReadPastTheirEnd) {
  const std::string good = header(KEY_VALUE, 0, "     1234");
  std::string four_thousand;
  for (int i = 0; i < REPLAY_CAPACITY; ++i) four_thousand += record_bytes(i, i % 2, 8);
  std::string binary;
  for (int i = 0; i < 3000; ++i) binary.push_back(static_cast<char>(0x80 + (i * 37) % 128));
  struct Case {
    const char* what;
    std::string bytes;
    int available;
    std::int32_t seed;
    int records;  // slots read; every later slot is clear
  } cases[] = {
      {"empty", "", 0, 0, 0},
      {"one mark", std::to_string(PAD_VALUE), 0, 0, 0},
      {"no seed", std::to_string(KEY_VALUE) + ",0,", 1, 0, 0},
      {"header only", good, 1, 1234, 0},
      {"cut in a record", good + record_bytes(12, 0, 8) + "13" + std::string(1, '\x01'), 1, 1234, 1},
      {"letters", good + record_bytes(1, 0, 8) + "abc", 1, 1234, 1},
      {"huge time", good + "99999999999" + std::string(2, '\0'), 1, 1234, 0},
      {"huge mark", "99999999999,0,        1", 0, 0, 0},
      {"binary", binary, 0, 0, 0},
      {"nul in header",
       std::string("41\0"
                   "32,0,        1",
                   16),
       0, 0, 0},
      {"overlong", good + four_thousand + std::string(5000, '7'), 1, 1234, REPLAY_CAPACITY},
      // A 10-digit seed keeps 9 digits; the tenth begins the first record's time.
      {"ten digits", header(KEY_VALUE, 0, "1234567895") + record_bytes(5, 0, 8), 1, 123456789, 1},
  };
  for (const Case& c : cases) {
    write_bytes("rd2.dat", c.bytes);
    for (ReplayRecord& r : ReplayLog.records) r = ReplayRecord{999, 1, 1};
    ReplaySeed = 55;
    replay_available = 1 - c.available;
    load_replay();
    EXPECT_EQ(replay_available, c.available) << c.what;
    EXPECT_EQ(ReplaySeed, c.seed) << c.what;
    for (int i = 0; i < REPLAY_CAPACITY; ++i) {
      const ReplayRecord& r = ReplayLog.records[i];
      const bool clear = r.time == 0 && r.DirectionCode == 0 && r.ButtonBits == 0;
      const bool untouched = r.time == 999 && r.DirectionCode == 1 && r.ButtonBits == 1;
      ASSERT_FALSE(untouched) << c.what << " slot " << i;  // every slot is cleared first
      if (i >= c.records) {
        ASSERT_TRUE(clear) << c.what << " slot " << i;
      } else {
        ASSERT_EQ(r.ButtonBits, 8) << c.what << " slot " << i;
      }
    }
  }
  // The tenth digit of the seed went to the time: "5" + "5" reads as 55, and "0" + "5" as 5.
  write_bytes("rd2.dat", cases[11].bytes);
  load_replay();
  EXPECT_EQ(ReplayLog.records[0].time, 55);
  write_bytes("rd2.dat", header(KEY_VALUE, 0, "1234567890") + record_bytes(5, 0, 8));
  load_replay();
  EXPECT_EQ(replay_available, 1);
  EXPECT_EQ(ReplayLog.records[0].time, 5);
}

// A whole replay as the game writes it: the records given, every later slot unwritten (or, as
// in a file whose later slots no game used, all zero).
std::string whole_log(std::vector<ReplayRecord> records, std::int32_t seed = 4242,
                      ReplayRecord rest = ReplayRecord{REPLAY_UNWRITTEN_TIME, 0, 0}) {
  std::array<ReplayRecord, REPLAY_CAPACITY> all;
  all.fill(rest);
  std::copy(records.begin(), records.end(), all.begin());
  return format_replay(device_mark_a(-77, 0), device_mark_b(-77), seed, all);
}

TEST_F(Replay, OnlyLogsTheGameCanHaveWrittenPassTheCheck) {
  const std::vector<ReplayRecord> game = {{0, 0, 8}, {150, 20, 8}, {151, 22, 12}, {900, 0, 0}, {900, 1, 0}};
  const std::string good = whole_log(game);
  const std::size_t first = good.find("4242") + 4;  // where the first record's time begins
  auto with = [&](std::size_t at, std::size_t erase, const std::string& insert) {
    std::string bytes = good;
    return bytes.replace(at, erase, insert);
  };
  auto edited = [&](int slot, ReplayRecord r) {
    std::vector<ReplayRecord> records = game;
    if (slot >= static_cast<int>(records.size())) records.resize(slot + 1, ReplayRecord{REPLAY_UNWRITTEN_TIME, 0, 0});
    records[slot] = r;
    return whole_log(records);
  };
  const std::size_t second = first + 3;  // "0", then the two code bytes
  struct Case {
    const char* what;
    std::string bytes;
    ReplayFault fault;
    int record;  // from 1, as the message names it
  } cases[] = {
      {"as the game writes it", good, ReplayFault::NONE, 0},
      {"unused slots of the original game", whole_log(game, 4242, ReplayRecord{}), ReplayFault::NONE, 0},
      {"the boss clock after 42900, its cycle again from 4385",
       whole_log({{5, 20, 0}, {42900, 0, 0}, {1750, 10, 0}, {9000, 0, 8}, {4385, 0, 0}}), ReplayFault::NONE, 0},
      {"a ten-digit seed ending in 0 (original)", with(first - 9, 9, "1700000000"), ReplayFault::NONE, 0},
      {"seed 0 as eight blanks and 0", whole_log(game, 0), ReplayFault::NONE, 0},
      {"a time of +150", with(second, 0, "+"), ReplayFault::TEXT, 2},
      {"a blank before a time", with(second, 0, " "), ReplayFault::TEXT, 2},
      {"a leading zero", with(second, 0, "0"), ReplayFault::TEXT, 2},
      {"a mark with a plus", "+" + good, ReplayFault::TEXT, 0},
      {"a time going back", edited(2, {149, 22, 12}), ReplayFault::TIME_BACK, 3},
      {"a second switch of clocks", whole_log({{5, 20, 0}, {42900, 0, 0}, {1750, 10, 0}, {4000, 0, 0}, {1800, 1, 0}}),
       ReplayFault::TIME_BACK, 5},
      {"a time past every clock", edited(4, {45001, 1, 0}), ReplayFault::TIME_RANGE, 5},
      {"a negative time", edited(4, {-5, 1, 0}), ReplayFault::TIME_RANGE, 5},
      {"direction code 3", edited(1, {150, 3, 8}), ReplayFault::CODE, 2},
      {"button bits 16", edited(1, {150, 20, 16}), ReplayFault::CODE, 2},
      {"a record that changes nothing", edited(1, {150, 0, 8}), ReplayFault::REPEAT, 2},
      {"a record after the last one", edited(7, {1000, 2, 0}), ReplayFault::AFTER_UNWRITTEN, 8},
      {"an unwritten slot with codes", edited(5, {REPLAY_UNWRITTEN_TIME, 0, 8}), ReplayFault::AFTER_UNWRITTEN, 6},
  };
  for (const Case& c : cases) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
    const ReplayCheck check = check_replay(data, c.bytes.size(), true);
    EXPECT_EQ(check.fault, c.fault) << c.what << ": " << check.text();
    if (c.fault != ReplayFault::NONE && c.record > 0) {
      const std::string slot = "record " + std::to_string(c.record);
      const std::string text = check.text() + ".";
      const std::size_t at = text.find(slot);
      EXPECT_TRUE(at != std::string::npos && !std::isdigit(text[at + slot.size()])) << c.what << ": " << text;
    }
    // The demo's reader refuses the same logs (a shorter file is still its own matter).
    EXPECT_EQ(check_replay(data, c.bytes.size(), false).fault, c.fault) << c.what;
    write_bytes("rd2.dat", c.bytes);
    replay_available = 0;
    load_replay();
    EXPECT_EQ(replay_available, c.fault == ReplayFault::NONE ? 1 : 0) << c.what;
  }
}

TEST_F(Replay, AFailedSaveKeepsThePreviousFile) {
  ReplaySeed = 31;
  save_replay();
  const std::string before = read_bytes("rd2.dat");
  // Each of the 4000 records takes at least three bytes, a digit and two codes, so the file is far
  // above the limit of 1000 bytes set below.
  ASSERT_GT(before.size(), 4000u * 3);
  // A different seed, so that a file replaced after all would not equal the one kept in before.
  ReplaySeed = 32;
  {
    // The limit lasts only to the end of the block. The save has to fail under it without touching
    // the old file or leaving a partial one beside it.
    test::FileSizeLimit disk_full(1000);
    save_replay();
  }
  EXPECT_EQ(read_bytes("rd2.dat"), before);
  EXPECT_EQ(test::folder_entries(), std::vector<std::string>{"rd2.dat"});
  save_replay_to("no-such-folder/r.dat");  // silent
  EXPECT_EQ(test::folder_entries(), std::vector<std::string>{"rd2.dat"});
}

}  // namespace
}  // namespace nova
