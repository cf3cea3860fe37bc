// Replay recording and playback of the control word, and the replay files.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/limits.h"
#include "input/controls.h"

namespace nova {

class RecordList;

class StateWriter;

// One change of the control word and the frame time at which it happened.
struct ReplayRecord {
  std::int32_t time = 0;
  std::int8_t DirectionCode = 0;  // 10 left / 20 right, plus 2 up / 1 down
  std::int8_t ButtonBits = 0;     // 8 fire, 4 hand, 2 bomb, 1 hand_down
};

// Above every replay the game writes (a 13-character record at most, and the header): a
// larger file is refused unread.
constexpr std::size_t REPLAY_FILE_LIMIT = 64 * 1024;
// The time of a slot the recorded game has not written: no clock is ever negative, so playback
// never applies it, and the file keeps its layout ("%ld" writes and reads it like any time).
constexpr std::int32_t REPLAY_UNWRITTEN_TIME = -1;

// Every recorded game starts with all its slots unwritten, so a saved game never carries the
// later records of a longer one before it (or of the file loaded at start); a demo start only
// sets replay_index and held_controls back.
struct ReplayLogState {
  std::array<ReplayRecord, REPLAY_CAPACITY> records{};
  int replay_index = 0;        // recording: records written; playback: the next one to apply
  ControlState held_controls;  // as last recorded or applied
};
extern ReplayLogState ReplayLog;
// Which file the attract demo reloads: 0 "rd2.dat", 1 "nrd.dat".
extern int replay_source;

// The play-mode step of read_controls: record the control word's changes, or, in the attract
// demo, notice an interruption and replace the control word from the log.
void replay_step();
// A new game or demo starts: the log is written or read from its first record again; a real
// game also marks every slot unwritten.
void start_replay_log();
// The clock a record is stamped with and compared against.
int replay_frame_time();

void save_replay();       // "rd2.dat"
void load_replay();       // "rd2.dat"
void load_demo_replay();  // "nrd.dat"

// The file the attract demo loads instead of "rd2.dat" (--demo), and one-off saves (--save-replay:
// false, with errno set, when the file could not be written).
void set_demo_replay_path(const char* path);
bool save_replay_to(const char* path);

// What a replay file holds once read; marks_read is false when the header's two marks and
// their commas could not be read.
struct ReplayFile {
  bool marks_read = false;
  long DeviceMarkA = 0;
  long DeviceMarkB = 0;
  std::int32_t seed = 0;
  std::array<ReplayRecord, REPLAY_CAPACITY> records{};
  bool seed_read = false;
  int records_read = 0;      // slots read before the first that could not be
  bool bytes_after = false;  // something follows the last slot
};
// The reader of the file format, for a file and for bytes in memory (tests, fuzzing).
void parse_replay(std::FILE* file, ReplayFile& out);
void parse_replay(const std::uint8_t* data, std::size_t size, ReplayFile& out);
// The bytes save_replay writes for the log, the seed and the marks.
std::string format_replay(long DeviceMarkA, long DeviceMarkB, std::int32_t seed,
                          const std::array<ReplayRecord, REPLAY_CAPACITY>& records);

// What keeps a replay file from being one the game wrote. Every log must be text the game
// writes (no sign, blank or leading zero it never writes), hold codes a recording can produce,
// times that only go back where the clock the log follows does, and no record repeating the
// one before it (a record is a change); after the game's last record only unwritten slots
// follow (time -1, or 0 with no codes where the slot was never used). A whole replay (the one
// a score is verified by) also needs both marks (16-bit numbers naming a device), the seed's
// field, all 4000 records and nothing after them; the attract demo plays a shorter file.
enum class ReplayFault {
  NONE,
  UNREADABLE,
  HEADER,
  DEVICE,
  TRUNCATED,
  CODE,
  BYTES_AFTER,
  TEXT,
  TIME_RANGE,
  TIME_BACK,
  REPEAT,
  AFTER_UNWRITTEN,
};
struct ReplayCheck {
  ReplayFault fault = ReplayFault::NONE;
  int record = -1;     // the slot at fault (-1: the header or the file as a whole)
  std::string reason;  // UNREADABLE: why, in words
  // "a whole replay", or why not, naming the slot ("record 12 ...").
  std::string text() const;
};
ReplayCheck check_replay(const std::uint8_t* data, std::size_t size, bool whole);
ReplayCheck check_replay_file(const char* path, bool whole = true);

// The world part of the log (index and held controls; the records themselves are not: a
// recorded game writes them while its playback has them loaded).
void dump_replay_state(StateWriter& w);
// The session part: replay_source.
void dump_replay_session(StateWriter& w);

// Its records, in the list of the world (each back to its program-start value).
void list_replay_records(RecordList& list);

}  // namespace nova
