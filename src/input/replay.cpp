// Replay recording and playback, and the replay files "rd2.dat" and "nrd.dat".
#include "input/replay.h"
#include "core/record_list.h"
#include "core/stage_clock.h"

#include <algorithm>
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
void load_replay_file(std::FILE* file, const char* path, int source) {
  static ReplayFile loaded;  // 48 KB: kept off the stack
  std::string bytes;
  char buffer[8192];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  // A file from outside that no game wrote is not played: it could only play as some other game.
  const ReplayCheck check = check_replay(data, bytes.size(), false);
  if (check.fault != ReplayFault::NONE) {
    std::fprintf(stderr, "nova: the replay '%s' %s: it is not played\n", path, check.text().c_str());
    replay_available = 0;
    return;
  }
  parse_replay(data, bytes.size(), loaded);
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
  load_replay_file(file, path, 0);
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
  load_replay_file(file, "nrd.dat", 1);
  std::fclose(file);
}

namespace {

// The clock a log follows: StageClock up to 42900, then the boss phase's counter, which starts
// at 0 on entering the boss phase at StageClock 41151 and so stands at 1750 or more by then;
// its attack cycle starts again from 4385 whenever it reaches 9000. Those are the only steps
// back a log's times can take, and the counter never passes 45000.
constexpr std::int32_t LAST_TIME = 45000;
constexpr std::int32_t STAGE_TIME_LAST = static_cast<std::int32_t>(REPLAY_STAGE_TIME_LAST);
constexpr std::int32_t BOSS_TIME_FIRST = static_cast<std::int32_t>(REPLAY_STAGE_TIME_LAST + 1 - BOSS_SWITCH_CLOCK);
constexpr std::int32_t CYCLE_RESTART = 4385;
constexpr std::int32_t CYCLE_END = 9000;

bool unused_slot(const ReplayRecord& r) { return r.time == 0 && r.DirectionCode == 0 && r.ButtonBits == 0; }
bool unwritten_slot(const ReplayRecord& r) { return r.time == REPLAY_UNWRITTEN_TIME; }

// The records as read against the rules of a recording; `end` slots were read.
ReplayCheck check_records(const std::array<ReplayRecord, REPLAY_CAPACITY>& records, int end) {
  bool tail = false;  // past the game's last record
  bool switched = false;
  for (int i = 0; i < end; ++i) {
    const ReplayRecord& r = records[i];
    auto fault = [i](ReplayFault f) { return ReplayCheck{f, i, {}}; };
    if (tail) {
      const ReplayRecord& first = records[i - 1];
      const bool same_kind =
          unwritten_slot(first) ? unwritten_slot(r) && !r.DirectionCode && !r.ButtonBits : unused_slot(r);
      if (!same_kind) return fault(ReplayFault::AFTER_UNWRITTEN);
      continue;
    }
    if (!recordable(r)) return fault(ReplayFault::CODE);
    if (unwritten_slot(r)) {
      if (r.DirectionCode || r.ButtonBits) return fault(ReplayFault::AFTER_UNWRITTEN);
      tail = true;
      continue;
    }
    // No recording writes an empty change: the held controls start clear.
    if (unused_slot(r)) {
      tail = true;
      continue;
    }
    if (r.time < 0 || r.time > LAST_TIME) return fault(ReplayFault::TIME_RANGE);
    const ReplayRecord before = i > 0 ? records[i - 1] : ReplayRecord{};
    if (r.DirectionCode == before.DirectionCode && r.ButtonBits == before.ButtonBits) return fault(ReplayFault::REPEAT);
    if (i > 0 && r.time < before.time) {
      const bool restart = before.time <= CYCLE_END && r.time >= CYCLE_RESTART;
      const bool boss_clock = !switched && before.time <= STAGE_TIME_LAST && r.time >= BOSS_TIME_FIRST;
      if (!restart && !boss_clock) return fault(ReplayFault::TIME_BACK);
      if (!restart) switched = true;
    }
  }
  return ReplayCheck{};
}

// The first byte at which data differs from what the game writes for what was read; -1 for
// none. Of the records, the first `end` are compared.
long first_foreign_byte(const std::uint8_t* data, std::size_t size, const ReplayFile& read, int end, int& record) {
  const std::array<ReplayRecord, REPLAY_CAPACITY>& records = read.records;
  char text[64];
  std::string written =
      std::string(text, static_cast<std::size_t>(std::snprintf(text, sizeof text, "%ld,%ld,%9d", read.DeviceMarkA,
                                                               read.DeviceMarkB, read.seed)));
  std::size_t at = 0;
  record = -1;
  for (int i = -1; i < end; ++i) {
    if (i >= 0) {
      written.assign(
          text, static_cast<std::size_t>(std::snprintf(text, sizeof text, "%ld", static_cast<long>(records[i].time))));
      written.push_back(static_cast<char>(records[i].DirectionCode));
      written.push_back(static_cast<char>(records[i].ButtonBits));
    }
    // A seed of ten digits (the original clock seed) leaves its last one before the first
    // record's time, where a 0 reads as a leading zero.
    if (i == 0 && read.seed >= 100000000 && at + 1 < size && data[at] == '0' && data[at + 1] >= '0' &&
        data[at + 1] <= '9')
      ++at;
    for (std::size_t k = 0; k < written.size(); ++k, ++at) {
      if (at >= size || data[at] != static_cast<std::uint8_t>(written[k])) {
        record = i;
        return static_cast<long>(at);
      }
    }
  }
  return -1;
}

}  // namespace

ReplayCheck check_replay(const std::uint8_t* data, std::size_t size, bool whole) {
  static ReplayFile read;  // 48 KB: kept off the stack
  parse_replay(data, size, read);
  auto mark = [](long m) { return m >= INT16_MIN && m <= INT16_MAX; };
  if (!read.marks_read || !mark(read.DeviceMarkA) || !mark(read.DeviceMarkB) || !read.seed_read) {
    if (whole) return ReplayCheck{ReplayFault::HEADER, -1, {}};
    return ReplayCheck{};  // the marks name no device: the demo refuses it on its own
  }
  if (whole && device_from_marks(read.DeviceMarkA, read.DeviceMarkB) == ReplayDevice::Unknown)
    return ReplayCheck{ReplayFault::DEVICE, -1, {}};
  if (whole && read.records_read < REPLAY_CAPACITY) return ReplayCheck{ReplayFault::TRUNCATED, read.records_read, {}};
  int record = -1;
  if (first_foreign_byte(data, size, read, read.records_read, record) >= 0)
    return ReplayCheck{ReplayFault::TEXT, record, {}};
  ReplayCheck records = check_records(read.records, read.records_read);
  if (records.fault != ReplayFault::NONE) return records;
  if (whole && read.bytes_after) return ReplayCheck{ReplayFault::BYTES_AFTER, -1, {}};
  return ReplayCheck{};
}

ReplayCheck check_replay_file(const char* path, bool whole) {
  std::string why;
  std::FILE* file = platform::open_regular_file(path, REPLAY_FILE_LIMIT, &why);
  if (!file) return ReplayCheck{ReplayFault::UNREADABLE, -1, why};
  // Within the limit: every replay the game writes, and a little more.
  std::string bytes;
  char buffer[8192];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return ReplayCheck{ReplayFault::UNREADABLE, -1, {}};
  return check_replay(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), whole);
}

std::string ReplayCheck::text() const {
  const std::string slot = "record " + std::to_string(record + 1);
  switch (fault) {
    case ReplayFault::NONE:
      return "is a whole replay";
    case ReplayFault::UNREADABLE:
      return reason.empty() ? "cannot be read" : "cannot be read (" + reason + ")";
    case ReplayFault::HEADER:
      return "has no header of two device marks and a seed";
    case ReplayFault::DEVICE:
      return "has device marks that name no device";
    case ReplayFault::TRUNCATED:
      return "ends before its 4000th record";
    case ReplayFault::CODE:
      return "has " + slot + " with a control code no game records";
    case ReplayFault::BYTES_AFTER:
      return "goes on after its 4000th record";
    case ReplayFault::TEXT:
      return (record < 0 ? std::string("has a header") : "has " + slot) +
             " not written as the game writes it (a sign, a blank or a leading zero the game never writes)";
    case ReplayFault::TIME_RANGE:
      return "has " + slot + " with a time no clock of a game shows";
    case ReplayFault::TIME_BACK:
      return "has " + slot + " with a time going back";
    case ReplayFault::REPEAT:
      return "has " + slot + " repeating the controls before it (a record is a change)";
    case ReplayFault::AFTER_UNWRITTEN:
      return "has " + slot + " written after the game's last record";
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
