// Replay recording and playback, and the replay files "rd2.dat" and "nrd.dat".
#include "input/replay.h"
#include "core/record_list.h"
#include "core/stage_clock.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "common/text_scan.h"
#include "core/modes.h"
#include "core/random.h"
#include "core/state_dump.h"
#include "input/device_marks.h"
#include "platform/read_file.h"
#include "platform/replace_file.h"

namespace nova {

ReplayLogState ReplayLog;
int replay_source = 0;

namespace {

std::string demo_replay_path;  // --demo: read in place of "rd2.dat"

std::int8_t direction_code(const ControlState& c) {
  int code = c.stick_x == -1 ? 10 : c.stick_x == 1 ? 20 : 0;
  if (c.stick_y == -1) code += 2;
  if (c.stick_y == 1) code += 1;
  return static_cast<std::int8_t>(code);
}

std::int8_t button_bits(const ControlState& c) {
  return static_cast<std::int8_t>((c.fire ? 8 : 0) + (c.hand ? 4 : 0) + (c.bomb ? 2 : 0) + (c.hand_down ? 1 : 0));
}

// Fields the record does not set stay as they are (the caller starts from a clear word).
void decode_record(const ReplayRecord& r, ControlState& c) {
  int bits = r.ButtonBits;
  if (bits >= 8) {
    c.fire = 1;
    bits -= 8;
  }
  if (bits >= 4) {
    c.hand = 1;
    bits -= 4;
  }
  if (bits >= 2) {
    c.bomb = 1;
    bits -= 2;
  }
  if (bits >= 1) c.hand_down = 1;
  int direction = r.DirectionCode;
  if (direction >= 20) {
    c.stick_x = 1;
    direction -= 20;
  } else if (direction >= 10 && direction <= 12) {
    c.stick_x = -1;
    direction -= 10;
  }
  if (direction == 2) c.stick_y = -1;
  if (direction == 1) c.stick_y = 1;
}

bool any_control(const ControlState& c) { return c.stick_x || c.stick_y || c.fire || c.hand || c.bomb || c.hand_down; }

void play_back_step() {
  if (any_control(ControlWord)) {
    ControlWord = ControlState{};
    demo_interrupted = 1;
  }
  const double clock = replay_frame_time();
  // At most one record per frame; a log played to its end keeps its last state.
  if (ReplayLog.replay_index < REPLAY_CAPACITY &&
      static_cast<double>(ReplayLog.records[ReplayLog.replay_index].time) == clock) {
    decode_record(ReplayLog.records[ReplayLog.replay_index], ControlWord);
    ReplayLog.held_controls = ControlWord;
    ReplayLog.replay_index += 1;
  } else {
    ControlWord = ReplayLog.held_controls;
  }
}

void record_step() {
  ControlState& held = ReplayLog.held_controls;
  const ControlState& now = ControlWord;
  const bool changed = now.stick_x != held.stick_x || now.stick_y != held.stick_y || now.fire != held.fire ||
                       now.hand != held.hand || now.bomb != held.bomb || now.hand_down != held.hand_down;
  if (!changed) return;
  held = now;
  // A full log records nothing more; the held values still follow the controls.
  if (ReplayLog.replay_index >= REPLAY_CAPACITY) return;
  ReplayLog.records[ReplayLog.replay_index] =
      ReplayRecord{replay_frame_time(), direction_code(held), button_bits(held)};
  ReplayLog.replay_index += 1;
}

// "%d,%d,%9d", then the records as "%ld%c%c". The seed's field is read as the 9 characters
// the writer gives it, blanks included: that is what keeps a short seed (seed 0 is eight
// blanks and "0") apart from the first record's digits.
template <class Bytes>
void parse_replay_from(Bytes bytes, ReplayFile& out) {
  out = ReplayFile{};
  TextScanner<Bytes> in(bytes);
  long long a = 0, b = 0, seed = 0;
  out.marks_read =
      in.number(INT_MIN, INT_MAX, 0, a) && in.literal(',') && in.number(INT_MIN, INT_MAX, 0, b) && in.literal(',');
  if (out.marks_read) {
    out.DeviceMarkA = static_cast<long>(a);
    out.DeviceMarkB = static_cast<long>(b);
    out.seed_read = in.padded_number(INT32_MIN, INT32_MAX, 9, seed);
    if (out.seed_read) out.seed = static_cast<std::int32_t>(seed);
  }
  // The first record that cannot be read ends the log: it and every later slot stay clear.
  for (ReplayRecord& record : out.records) {
    long long time = 0;
    int direction = 0, buttons = 0;
    if (!in.number(INT32_MIN, INT32_MAX, 0, time) || !in.byte(direction) || !in.byte(buttons)) break;
    record.time = static_cast<std::int32_t>(time);
    record.DirectionCode = static_cast<std::int8_t>(static_cast<std::uint8_t>(direction));
    record.ButtonBits = static_cast<std::int8_t>(static_cast<std::uint8_t>(buttons));
    out.records_read += 1;
  }
  int extra = 0;
  out.bytes_after = out.records_read == REPLAY_CAPACITY && in.byte(extra);
}

bool recordable(const ReplayRecord& r) {
  const int d = r.DirectionCode;
  const bool direction = d == 0 || d == 1 || d == 2 || d == 10 || d == 11 || d == 12 || d == 20 || d == 21 || d == 22;
  return direction && r.ButtonBits >= 0 && r.ButtonBits <= 15;
}

// Steps 2-4 of a load: the seed and the log are taken whatever the marks say; the marks decide
// whether the demo may play it.
void load_replay_file(std::FILE* file, int source) {
  static ReplayFile loaded;  // 48 KB: kept off the stack
  parse_replay(file, loaded);
  ReplaySeed = loaded.seed;
  ReplayLog.records = loaded.records;
  const ReplayDevice device =
      loaded.marks_read ? device_from_marks(loaded.DeviceMarkA, loaded.DeviceMarkB) : ReplayDevice::Unknown;
  if (device == ReplayDevice::Unknown) {
    replay_available = 0;
    return;
  }
  joystick_used = device == ReplayDevice::Pad ? 1 : 0;
  replay_available = 1;
  replay_source = source;
}

bool save_replay_file(const char* path) {
  const int r = rand_int(-DEVICE_MARK_SPREAD, DEVICE_MARK_SPREAD);
  const std::string bytes =
      format_replay(device_mark_a(r, joystick_used), device_mark_b(r), ReplaySeed, ReplayLog.records);
  return platform::replace_file(path, bytes.data(), bytes.size());
}

}  // namespace

int replay_frame_time() {
  return StageClock <= REPLAY_STAGE_TIME_LAST ? static_cast<int>(StageClock) : static_cast<int>(BossPhaseCounter);
}

void replay_step() {
  if (attract_demo) {
    play_back_step();
  } else {
    record_step();
  }
}

void start_replay_log() {
  ReplayLog.replay_index = 0;
  if (!attract_demo) {
    for (ReplayRecord& r : ReplayLog.records) r = ReplayRecord{REPLAY_UNWRITTEN_TIME, 0, 0};
  }
  // Recording compares with the held values and playback repeats them until the first record,
  // so both must start from the same clear state, not from whatever the last game left.
  ReplayLog.held_controls = ControlState{};
}

void parse_replay(std::FILE* file, ReplayFile& out) { parse_replay_from(FileBytes{file}, out); }

void parse_replay(const std::uint8_t* data, std::size_t size, ReplayFile& out) {
  parse_replay_from(MemoryBytes{data, size}, out);
}

std::string format_replay(long DeviceMarkA, long DeviceMarkB, std::int32_t seed,
                          const std::array<ReplayRecord, REPLAY_CAPACITY>& records) {
  std::string bytes;
  bytes.reserve(64 + records.size() * 13);
  char text[64];
  const int header = std::snprintf(text, sizeof text, "%ld,%ld,%9d", DeviceMarkA, DeviceMarkB, seed);
  bytes.append(text, static_cast<std::size_t>(header));
  for (const ReplayRecord& r : records) {
    bytes.append(text, static_cast<std::size_t>(std::snprintf(text, sizeof text, "%ld", static_cast<long>(r.time))));
    bytes.push_back(static_cast<char>(r.DirectionCode));
    bytes.push_back(static_cast<char>(r.ButtonBits));
  }
  return bytes;
}

// The game goes on without a word on screen; the line on standard error is for the player who
// wonders why the replay is not there.
void save_replay() {
  if (!save_replay_file("rd2.dat"))
    std::fprintf(stderr, "nova: cannot save the replay rd2.dat: %s\n", std::strerror(errno));
}

bool save_replay_to(const char* path) { return save_replay_file(path); }

void set_demo_replay_path(const char* path) { demo_replay_path = path ? path : ""; }

void load_replay() {
  const char* path = demo_replay_path.empty() ? "rd2.dat" : demo_replay_path.c_str();
  std::string why;
  std::FILE* file = platform::open_regular_file(path, REPLAY_FILE_LIMIT, &why);
  if (!file) {
    if (errno != ENOENT) std::fprintf(stderr, "nova: cannot read the replay '%s': %s\n", path, why.c_str());
    replay_available = 0;
    return;
  }
  load_replay_file(file, 0);
  std::fclose(file);
}

void load_demo_replay() {
  std::string why;
  std::FILE* file = platform::open_regular_file("nrd.dat", REPLAY_FILE_LIMIT, &why);
  if (!file) {
    if (errno != ENOENT) std::fprintf(stderr, "nova: cannot read the replay 'nrd.dat': %s\n", why.c_str());
    replay_source = 0;  // replay_available stays as it was
    return;
  }
  load_replay_file(file, 1);
  std::fclose(file);
}

ReplayFault check_replay_file(const char* path, std::string* why) {
  std::FILE* file = platform::open_regular_file(path, REPLAY_FILE_LIMIT, why);
  if (!file) return ReplayFault::UNREADABLE;
  static ReplayFile read;  // 48 KB: kept off the stack
  parse_replay(file, read);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  auto mark = [](long m) { return m >= INT16_MIN && m <= INT16_MAX; };
  if (failed) return ReplayFault::UNREADABLE;
  if (!read.marks_read || !mark(read.DeviceMarkA) || !mark(read.DeviceMarkB) || !read.seed_read)
    return ReplayFault::HEADER;
  if (device_from_marks(read.DeviceMarkA, read.DeviceMarkB) == ReplayDevice::Unknown) return ReplayFault::DEVICE;
  if (read.records_read < REPLAY_CAPACITY) return ReplayFault::TRUNCATED;
  for (const ReplayRecord& r : read.records)
    if (!recordable(r)) return ReplayFault::CODE;
  return read.bytes_after ? ReplayFault::BYTES_AFTER : ReplayFault::NONE;
}

const char* replay_fault_text(ReplayFault fault) {
  switch (fault) {
    case ReplayFault::NONE:
      return "a whole replay";
    case ReplayFault::UNREADABLE:
      return "cannot be read";
    case ReplayFault::HEADER:
      return "has no header of two device marks and a seed";
    case ReplayFault::DEVICE:
      return "has device marks that name no device";
    case ReplayFault::TRUNCATED:
      return "ends before its 4000th record";
    case ReplayFault::CODE:
      return "holds a record with a control code no game records";
    case ReplayFault::BYTES_AFTER:
      return "goes on after its 4000th record";
  }
  return "is damaged";
}

void dump_replay_state(StateWriter& w) {
  const ControlState& h = ReplayLog.held_controls;
  w.begin_object("ReplayLog");
  w.field("replay_index", ReplayLog.replay_index);
  w.begin_object("held_controls");
  w.field("stick_x", h.stick_x);
  w.field("stick_y", h.stick_y);
  w.field("fire", h.fire);
  w.field("hand", h.hand);
  w.field("bomb", h.bomb);
  w.field("hand_down", h.hand_down);
  w.end_object();
  w.end_object();
}

void dump_replay_session(StateWriter& w) { w.field("replay_source", replay_source); }

void list_replay_records(RecordList& list) {
  list.add("ReplayLog", ReplayLog);
  list.add("replay_source", replay_source);
}

}  // namespace nova
