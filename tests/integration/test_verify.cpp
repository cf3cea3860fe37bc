// --verify: replays saved by scripted games play to their game over and report the recorded
// score, frame and world hash; damaged files are refused; nothing is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_game.h"

namespace nova {
namespace {

namespace fs = std::filesystem;

using test::GameFolder;
using test::GameRun;
using test::read_text;
using test::run_game_shell;
using test::write_text;

// The key=value fields of the one line --verify prints (its first word under "result").
std::map<std::string, std::string> verify_line(const std::string& out) {
  std::map<std::string, std::string> fields;
  const std::size_t at = out.find("verified score=");
  if (at == std::string::npos) return fields;
  const std::size_t begin = out.rfind('\n', at) == std::string::npos ? 0 : out.rfind('\n', at) + 1;
  std::istringstream line(out.substr(begin, out.find('\n', at) - begin));
  std::string word;
  line >> word;
  fields["result"] = word;
  while (line >> word) {
    const std::size_t eq = word.find('=');
    if (eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
  }
  return fields;
}

// The hash-every line of a frame: "frame stage_clock hash".
std::string hash_of_frame(const fs::path& file, long frame) {
  std::ifstream in(file);
  long f = 0;
  std::string clock, hash;
  while (in >> f >> clock >> hash)
    if (f == frame) return hash;
  return "";
}

std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

struct Recorded {
  std::string score;  // of the --hash line at the end (the world frozen at the prompt)
};

// Records the script's game until well past its game over, saving its replay as r.dat.
Recorded record(const GameFolder& folder, int seed, const std::string& keys, long frames) {
  write_text(folder / "keys.txt", keys);
  const GameRun r = run_game_shell(folder.path(), "--headless --play --seed " + std::to_string(seed) +
                                                      " --inputs keys.txt --frames " + std::to_string(frames) +
                                                      " --hash --save-replay r.dat --hash-every recorded.txt");
  EXPECT_EQ(r.status, 0) << r.out;
  Recorded rec;
  const std::size_t at = r.out.find("score=");
  if (at != std::string::npos) rec.score = r.out.substr(at + 6, r.out.find(' ', at) - at - 6);
  return rec;
}

GameRun verify(const GameFolder& folder, const std::string& extra = "") {
  return run_game_shell(folder.path(), "--verify r.dat " + extra + " 2>/dev/null");
}

constexpr int kSeed = 24680;
// Fire held from the first play frame until the stage's bullets take the still ship (the
// loss is near frame 3860, the game over near 4240), let go before the freeze.
const std::string kFireThenIdle = "2 c\n3900 -\n";

TEST(Verify, ASavedGamePlaysToItsRecordedGameOver) {
  struct Case {
    const char* name;
    int seed;
    std::string keys;
    long frames;
  } cases[] = {
      {"fire, then idle", kSeed, kFireThenIdle, 4400},
      {"every button, nine-digit seed", 987654321, "2 s\n3 -\n4 z\n5 c,x\n500 left\n700 -\n", 3300},
      {"flying about", 12345,
       "2 up,c\n60 up,left,c\n200 left,c,x\n201 left,c\n400 right,x\n401 right\n600 down,z\n"
       "601 down\n800 c,s\n900 -\n901 c\n902 -\n903 c\n1200 up,right,c,x,z,s\n1500 c\n2500 -\n",
       4200},
  };
  for (const Case& c : cases) {
    GameFolder folder{"nova-verify"};
    const Recorded rec = record(folder, c.seed, c.keys, c.frames);
    const std::vector<std::string> before = entries(folder.path());
    const GameRun v = verify(folder);
    EXPECT_EQ(v.status, 0) << c.name << "\n" << v.out;
    auto line = verify_line(v.out);
    EXPECT_EQ(line["result"], "verified") << c.name;
    EXPECT_EQ(line["score"], rec.score) << c.name;
    EXPECT_EQ(line["game_over"], "1") << c.name;
    EXPECT_EQ(line["log_ran_out"], "0") << c.name;
    // The frame the world froze in, with the recording's world in that frame.
    const long frame = std::stol(line["frames"]);
    EXPECT_LT(frame, c.frames) << c.name;
    EXPECT_EQ(line["hash"], hash_of_frame(folder / "recorded.txt", frame)) << c.name;
    EXPECT_EQ(entries(folder.path()), before) << c.name << ": the verification wrote a file";
  }
}

TEST(Verify, APromptAnsweredByTheHeldButtonIsLeftUnanswered) {
  // Fire held to the end: the recorded game answered its prompt in the frame the world froze,
  // saving the score file. Its verification stops at the same prompt and writes nothing.
  GameFolder held{"nova-verify"}, released{"nova-verify"};
  record(held, kSeed, "2 c\n", 4400);
  record(released, kSeed, kFireThenIdle, 4400);
  ASSERT_TRUE(fs::exists(held / "gamedata.dat"));
  fs::remove(held / "gamedata.dat");
  const GameRun a = verify(held), b = verify(released);
  EXPECT_EQ(a.status, 0) << a.out;
  const auto la = verify_line(a.out), lb = verify_line(b.out);
  EXPECT_EQ(la.at("score"), lb.at("score"));
  EXPECT_EQ(la.at("frames"), lb.at("frames"));
  EXPECT_FALSE(fs::exists(held / "gamedata.dat"));
  EXPECT_FALSE(fs::exists(held / "rd2.dat"));
}

TEST(Verify, UnfinishedGamesAreNotVerified) {
  GameFolder folder{"nova-verify"};
  record(folder, kSeed, kFireThenIdle, 600);
  // Stopped by --frames before its game over.
  const GameRun cut = verify(folder, "--frames 500");
  EXPECT_EQ(cut.status, 1) << cut.out;
  EXPECT_EQ(verify_line(cut.out)["result"], "unverified");
  EXPECT_EQ(verify_line(cut.out)["game_over"], "0");
  EXPECT_EQ(verify_line(cut.out)["frames"], "500");

  // A change in every frame: the 4000 records are used up in frame 4001, and what the game did
  // after them is unknown. The ship keeps to the bottom edge, where it lives.
  std::string keys;
  for (long f = 2; f <= 4010; ++f) keys += std::to_string(f) + (f % 2 == 0 ? " c,down\n" : " down\n");
  GameFolder busy{"nova-verify"};
  record(busy, 4242, keys, 4010);
  const GameRun full = verify(busy, "--frames 4100");
  EXPECT_EQ(full.status, 1) << full.out;
  EXPECT_EQ(verify_line(full.out)["log_ran_out"], "1");
}

TEST(Verify, AFileThatIsNotAWholeReplayIsRefused) {
  GameFolder folder{"nova-verify"};
  record(folder, kSeed, kFireThenIdle, 100);
  const std::string whole = read_text(folder / "r.dat");
  const std::size_t first_record = whole.find("24680") + 5;
  std::string bad_code = whole;
  bad_code[first_record + 1] = 'A';  // the first record's direction code
  std::string bad_marks = whole;
  bad_marks[0] = bad_marks[0] == '9' ? '1' : static_cast<char>(bad_marks[0] + 1);
  const std::string plus = whole.substr(0, first_record) + "+" + whole.substr(first_record);
  // A game of three records (times 0, 48, 58), the third's time put below the second's.
  GameFolder moves{"nova-verify-moves"};
  record(moves, kSeed, "2 c\n50 c,left\n60 c\n", 100);
  std::string back = read_text(moves / "r.dat");
  ASSERT_NE(back.find("58", first_record), std::string::npos);
  back.replace(back.find("58", first_record), 2, "47");
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "no header"},
      {"text", "not a replay", "no header"},
      {"header only", whole.substr(0, first_record), "ends before its 4000th record"},
      {"last byte cut off", whole.substr(0, whole.size() - 1), "ends before"},
      {"cut in the middle", whole.substr(0, whole.size() / 2), "ends before"},
      {"bad direction code", bad_code, "control code"},
      {"marks of no device", bad_marks, "name no device"},
      {"a byte after the last record", whole + "0", "goes on after"},
      {"a time of +T", plus, "record 1 not written as the game writes it"},
      {"a time going back", back, "record 3 with a time going back"},
  };
  for (const Case& c : cases) {
    test::write_bytes(folder / "r.dat", c.bytes);
    const GameRun v = run_game_shell(folder.path(), "--verify r.dat");
    EXPECT_EQ(v.status, 2) << c.name << "\n" << v.out;
    EXPECT_NE(v.out.find("cannot be verified"), std::string::npos) << c.name << "\n" << v.out;
    EXPECT_NE(v.out.find(c.reason), std::string::npos) << c.name << "\n" << v.out;
    EXPECT_TRUE(verify_line(v.out).empty()) << c.name;
  }
  // The demo player refuses what no game wrote in the same words, before anything starts.
  test::write_bytes(folder / "r.dat", back);
  const GameRun demo = run_game_shell(folder.path(), "--headless --demo r.dat --frames 5");
  EXPECT_EQ(demo.status, 2) << demo.out;
  EXPECT_NE(demo.out.find("record 3 with a time going back: it is not played"), std::string::npos) << demo.out;
  const GameRun missing = run_game_shell(folder.path(), "--verify nothing.dat");
  EXPECT_EQ(missing.status, 2) << missing.out;
}

}  // namespace
}  // namespace nova
