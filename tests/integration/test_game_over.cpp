// A scripted headless game that loses the ship: the wreck, the game-over banner and prompt,
// and the return to the title, which writes the score file and, with hand_down, the replay.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/game_data.h"
#include "frontend/score_check.h"
#include "input/replay.h"
#include "support/run_game.h"

namespace nova {
namespace {

namespace fs = std::filesystem;

using test::GameFolder;
using test::read_text;
using test::run_game;

// The number after `"key": `, searched from the first `"within": ` when given.
long number(const std::string& json, const std::string& key, const std::string& within = "") {
  std::size_t from = 0;
  if (!within.empty()) {
    from = json.find("\"" + within + "\": ");
    if (from == std::string::npos) return -999999;
  }
  const std::size_t at = json.find("\"" + key + "\": ", from);
  if (at == std::string::npos) return -999999;
  return std::strtol(json.c_str() + at + key.size() + 4, nullptr, 10);
}

// Active slots in the dump's array `pool`.
int slots_in(const std::string& json, const std::string& pool) {
  const std::size_t begin = json.find("\"" + pool + "\": [");
  if (begin == std::string::npos) return -1;
  const std::size_t end = json.find(']', begin);
  int n = 0;
  for (std::size_t p = json.find("\"slot\"", begin); p < end; p = json.find("\"slot\"", p + 1)) ++n;
  return n;
}

constexpr int kSeed = 24680;
// Fire held from the first play frame, the ship never moving: the stage's bullets take it.
const std::string kFireOnly = "2 c\n";

// The frame in which the ship was lost: the last one whose stage clock advanced.
long loss_frame(const GameFolder& folder) {
  std::ifstream in(folder / "hashes.txt");
  long frame = 0, clock = 0, previous_clock = -1, previous_frame = 0;
  std::string hash;
  while (in >> frame >> clock >> hash) {
    if (frame > 2 && clock == previous_clock) return previous_frame;
    previous_clock = clock;
    previous_frame = frame;
  }
  return 0;
}

// The high score of a score file, read back by the game's own reader under a valid check.
long saved_high_score(const GameFolder& folder) {
  std::FILE* file = std::fopen((folder / "gamedata.dat").c_str(), "rb");
  if (!file) return -1;
  GameDataNumbers saved;
  const int read = parse_game_data(file, saved);
  std::fclose(file);
  EXPECT_EQ(read, 23);
  EXPECT_EQ(saved.check, score_check(saved.high_score, saved.salt));
  return saved.high_score;
}

TEST(GameOver, LostShipShowsTheScreenAndConfirmingReturnsToTheTitle) {
  // Fire held all along: it answers the prompt in the frame the world freezes, which leaves
  // the game without saving the replay.
  GameFolder held{"nova-game-over"};
  std::ofstream(held / "keys.txt") << kFireOnly;
  ASSERT_EQ(run_game(held, {"--headless", "--play", "--seed", std::to_string(kSeed), "--inputs", "keys.txt", "--frames",
                            "6000", "--hash-every", "hashes.txt"}),
            0);
  const long d = loss_frame(held);
  ASSERT_GT(d, 625);
  ASSERT_LT(d + 379, 6000) << "the ship was not lost in time";
  EXPECT_FALSE(fs::exists(held / "rd2.dat"));
  const long held_high_score = saved_high_score(held);

  // The same game, fire let go after the loss and hand_down pressed at the prompt.
  GameFolder run{"nova-game-over"};
  std::ofstream(run / "keys.txt") << kFireOnly << d + 5 << " -\n" << d + 390 << " s\n" << d + 391 << " -\n";
  std::vector<std::string> args = {"--headless", "--play",   "--seed",   std::to_string(kSeed),
                                   "--inputs",   "keys.txt", "--frames", std::to_string(d + 420)};
  const long dumps[] = {d, d + 40, d + 300, d + 379, d + 389, d + 390, d + 420};
  for (long f : dumps) {
    args.push_back("--state");
    args.push_back(std::to_string(f) + ":s" + std::to_string(f) + ".json");
  }
  ASSERT_EQ(run_game(run, args), 0);
  auto dump = [&](long f) { return read_text(run / ("s" + std::to_string(f) + ".json")); };

  const std::string lost = dump(d);
  EXPECT_LE(number(lost, "life", "Player"), 0);
  EXPECT_EQ(number(lost, "LossTimer"), 1);
  const long score = number(lost, "Score");
  EXPECT_GT(score, 0);  // the fire held shot something down first

  const std::string burning = dump(d + 40);
  EXPECT_EQ(number(burning, "LossTimer"), 41);
  EXPECT_EQ(slots_in(burning, "WreckDebris"), 20);
  EXPECT_GT(slots_in(burning, "WreckFire"), 0);
  EXPECT_EQ(number(burning, "shown", "GameOverBanner"), 0);

  const std::string fading = dump(d + 300);
  EXPECT_EQ(number(fading, "shown", "GameOverBanner"), 1);
  EXPECT_EQ(number(fading, "alpha", "GameOverBanner"), 3);
  EXPECT_EQ(number(fading, "world_frozen"), 0);

  for (long f : {d + 379, d + 389}) {
    const std::string waiting = dump(f);
    EXPECT_EQ(number(waiting, "GameMode"), 2) << f;
    EXPECT_EQ(number(waiting, "LossTimer"), 380) << f;
    EXPECT_EQ(number(waiting, "world_frozen"), 1) << f;
    EXPECT_EQ(number(waiting, "prompt", "GameOverBanner"), 1) << f;
    EXPECT_EQ(number(waiting, "Score"), score) << f;
  }

  const std::string title = dump(d + 390);
  EXPECT_EQ(number(title, "GameMode"), 0);
  EXPECT_EQ(number(title, "StageClock"), 0);
  EXPECT_EQ(number(title, "HighScore"), score);
  const std::string later = dump(d + 420);
  EXPECT_EQ(number(later, "GameMode"), 0);  // the title waits; no game starts by itself
  EXPECT_EQ(number(later, "title_counter"), 30);

  EXPECT_EQ(saved_high_score(run), score);
  EXPECT_EQ(held_high_score, score);

  std::FILE* replay = std::fopen((run / "rd2.dat").c_str(), "rb");
  ASSERT_NE(replay, nullptr);
  ReplayFile r;
  parse_replay(replay, r);
  std::fclose(replay);
  EXPECT_TRUE(r.marks_read);
  EXPECT_EQ(r.seed, kSeed);
  EXPECT_NE(r.records[0].ButtonBits, 0);  // the fire held from the first play frame
}

}  // namespace
}  // namespace nova
