// The score and collection file: the high score guarded by a salted check value, and the
// twenty flags of the item kinds ever brought home.
#include "frontend/game_data.h"
#include "core/record_list.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "common/text_scan.h"
#include "core/random.h"
#include "core/startup_warnings.h"
#include "core/state_dump.h"
#include "frontend/score_check.h"
#include "platform/read_file.h"
#include "platform/replace_file.h"

namespace nova {

int CollectedItems[COLLECTED_ITEM_COUNT] = {};
int HighScore = 0;
std::int32_t ScoreSalt = 0;
std::int32_t ScoreCheck = 0;

namespace {

const char kGameDataFile[] = "gamedata.dat";
// In the folder of kGameDataFile: whatever finds the one finds the other.
const char* const kStartupLogFile = STARTUP_LOG_FILE;
// The game writes a few hundred bytes; a larger file is not one of its score files.
constexpr std::size_t kGameDataLimit = 64 * 1024;

// Whether a save may replace the file: it was read at start, or was not there. A file the game
// could not read (another user's, say) is not a first run, and its high score must not be lost.
bool game_data_replaceable = true;

// "%10d,%10d,%10d, %d,%d,%d,%d,%d,%d,%d,%d,%d,%d, %d,%d,%d,%d,%d,%d,%d,%d,%d,%d": the first
// three numbers at most 10 characters each, a blank (any white space) after the third and the
// thirteenth number.
template <class Bytes>
int parse_from(Bytes bytes, GameDataNumbers& n) {
  TextScanner<Bytes> in(bytes);
  std::int32_t* heads[3] = {&n.high_score, &n.salt, &n.check};
  int count = 0;
  for (int i = 0; i < 23; ++i) {
    if (i > 0) {
      if (!in.literal(',')) return count;
      if (i == 3 || i == 13) in.skip_space();
    }
    long long v = 0;
    if (!in.number(INT_MIN, INT_MAX, i < 3 ? 10 : 0, v)) return count;
    if (i < 3) {
      *heads[i] = static_cast<std::int32_t>(v);
    } else {
      n.items[i - 3] = static_cast<int>(v);
    }
    ++count;
  }
  return count;
}

}  // namespace

int parse_game_data(std::FILE* file, GameDataNumbers& numbers) { return parse_from(FileBytes{file}, numbers); }

int parse_game_data(const std::uint8_t* data, std::size_t size, GameDataNumbers& numbers) {
  return parse_from(MemoryBytes{data, size}, numbers);
}

std::string format_game_data(const GameDataNumbers& n) {
  const int* i = n.items;
  char text[400];
  const int length =
      std::snprintf(text, sizeof text, "%d,%d,%d, %d,%d,%d,%d,%d,%d,%d,%d,%d,%d, %d,%d,%d,%d,%d,%d,%d,%d,%d,%d",
                    n.high_score, n.salt, n.check, i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7], i[8], i[9], i[10],
                    i[11], i[12], i[13], i[14], i[15], i[16], i[17], i[18], i[19]);
  return std::string(text, static_cast<std::size_t>(length));
}

void load_game_data() {
  platform::FileRead read = platform::read_regular_file(kGameDataFile, kGameDataLimit);
  // Something that is no score file of the game's (a FIFO, a folder, a huge file) reads as a
  // damaged one: nothing in it holds.
  if (read.unfit) {
    startup_warning(std::string("nova: ") + kGameDataFile + " is " + read.reason + "; it counts as damaged");
    read.ok = true;
    read.bytes.clear();
  }
  if (!read.ok) {
    game_data_replaceable = read.missing;  // absent: a first run
    if (!game_data_replaceable)
      startup_warning(std::string("nova: cannot read ") + kGameDataFile + ": " + read.reason + "; it is kept as it is");
    return;
  }
  // The high score goes through a local; salt, check and flags are read in place, so numbers
  // missing at the end keep their values.
  GameDataNumbers n;
  n.salt = ScoreSalt;
  n.check = ScoreCheck;
  for (int k = 0; k < COLLECTED_ITEM_COUNT; ++k) n.items[k] = CollectedItems[k];
  parse_game_data(reinterpret_cast<const std::uint8_t*>(read.bytes.data()), read.bytes.size(), n);
  game_data_replaceable = true;
  ScoreSalt = n.salt;
  ScoreCheck = n.check;
  for (int k = 0; k < COLLECTED_ITEM_COUNT; ++k) CollectedItems[k] = n.items[k];
  if (score_check(n.high_score, ScoreSalt) == ScoreCheck) {
    if (n.high_score >= HighScore) HighScore = n.high_score;
  } else {
    // A damaged or edited file loses the high score and the collection.
    HighScore = 0;
    for (int& flag : CollectedItems) flag = 0;
  }
}

// A failed save leaves the game silent, as a failed open always did; one line on standard error
// tells the player why the file did not change.
void save_game_data() {
  if (!game_data_replaceable) {
    std::fprintf(stderr, "nova: %s was not read at start; it is kept as it is\n", kGameDataFile);
    return;
  }
  platform::ReplacingFile file(kGameDataFile);
  if (!file.open()) {  // nothing drawn, nothing changed
    std::fprintf(stderr, "nova: cannot save %s: %s\n", kGameDataFile, std::strerror(errno));
    return;
  }
  ScoreSalt = rand_int(-SCORE_SALT_SMALL, SCORE_SALT_SMALL);
  ScoreCheck = score_check(HighScore, ScoreSalt);
  if (HighScore == 0) {
    ScoreSalt = rand_int(-SCORE_SALT_WIDE, SCORE_SALT_WIDE);
    ScoreCheck = 0;
  }
  GameDataNumbers n;
  n.high_score = HighScore;
  n.salt = ScoreSalt;
  n.check = ScoreCheck;
  for (int k = 0; k < COLLECTED_ITEM_COUNT; ++k) n.items[k] = CollectedItems[k];
  const std::string text = format_game_data(n);
  if (!file.commit(text.data(), text.size()))  // the previous file stays
    std::fprintf(stderr, "nova: cannot save %s: %s\n", kGameDataFile, std::strerror(errno));
}

void dump_game_data_state(StateWriter& w) {
  w.begin_array("CollectedItems");
  for (int flag : CollectedItems) w.value(static_cast<long long>(flag));
  w.end_array();
  w.field("ScoreSalt", ScoreSalt);
  w.field("ScoreCheck", ScoreCheck);
}

void list_game_data_records(RecordList& list) {
  list.add("CollectedItems", CollectedItems);
  list.add("HighScore", HighScore);
  list.add("ScoreSalt", ScoreSalt);
  list.add("ScoreCheck", ScoreCheck);
}

void write_startup_log(const std::vector<std::string>& warnings) {
  if (warnings.empty()) {
    ::unlink(kStartupLogFile);
    return;
  }
  std::string text;
  for (const std::string& w : warnings) text += w + "\n";
  platform::replace_file(kStartupLogFile, text.data(), text.size());
}

}  // namespace nova
