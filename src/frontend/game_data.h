// The score and collection file "gamedata.dat".
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace nova {

class RecordList;

class StateWriter;

constexpr int COLLECTED_ITEM_COUNT = 20;

// Loaded at program start and saved when a game ends; kept for the whole run.
extern int CollectedItems[COLLECTED_ITEM_COUNT];  // item kinds ever brought home (0 / 1)
extern int HighScore;  // the best score: loaded from and saved to the file, raised by the panel
extern std::int32_t ScoreSalt;
extern std::int32_t ScoreCheck;

// Writes the start-up warnings of a start in a window into STARTUP_LOG_FILE beside the score
// file (found the same way), for the player who has no terminal; a start without warnings
// removes the log of an earlier one. A log that cannot be written is left out silently.
constexpr const char* STARTUP_LOG_FILE = "startup.log";
void write_startup_log(const std::vector<std::string>& warnings);

void load_game_data();
void save_game_data();

// The 23 numbers of the file. The reader fills them in order and stops at the first that
// cannot be read, so the ones after it keep the values they had on entry.
struct GameDataNumbers {
  std::int32_t high_score = 0;
  std::int32_t salt = 0;
  std::int32_t check = 0;
  int items[COLLECTED_ITEM_COUNT] = {};
};
// Returns how many numbers were read (0..23).
int parse_game_data(std::FILE* file, GameDataNumbers& numbers);
int parse_game_data(const std::uint8_t* data, std::size_t size, GameDataNumbers& numbers);
std::string format_game_data(const GameDataNumbers& numbers);

// The collection and the salt and check of the last load or save (HighScore is the score's).
void dump_game_data_state(StateWriter& w);

// Its records, in the list of the world (each back to its program-start value).
void list_game_data_records(RecordList& list);

}  // namespace nova
