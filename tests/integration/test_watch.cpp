// --watch: replays saved by scripted games, watched headless. A seek shows the very picture a
// straight play shows at that frame; the viewer's keys move through the game without touching
// it (the world's hash of every frame shown is the straight play's); a file that cannot be
// played is refused as --verify refuses it. --practice-from starts where an untouched immune
// game stands at that clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/dump_entries.h"
#include "support/run_game.h"

namespace nova {
namespace {

namespace fs = std::filesystem;

using test::GameFolder;
using test::GameRun;
using test::read_text;
using test::run_game_shell;
using test::write_text;

struct Script {
  const char* name;
  int seed;
  const char* keys;
  long frames;  // enough to reach the game over
};

// Three short games, each lost to the stage's bullets.
const Script kGames[] = {
    {"fire, then idle", 24680, "2 c\n3900 -\n", 4400},
    {"every button", 987654321, "2 s\n3 -\n4 z\n5 c,x\n500 left\n700 -\n", 3300},
    {"flying about", 12345,
     "2 up,c\n60 up,left,c\n200 left,c,x\n201 left,c\n400 right,x\n401 right\n600 down,z\n"
     "601 down\n800 c,s\n900 -\n901 c\n902 -\n903 c\n1200 up,right,c,x,z,s\n1500 c\n2500 -\n",
     4200},
};

// Saves the script's game as r.dat in the folder.
void record(const GameFolder& folder, const Script& s) {
  write_text(folder / "keys.txt", s.keys);
  const GameRun r = run_game_shell(folder.path(), "--headless --play --seed " + std::to_string(s.seed) +
                                                      " --inputs keys.txt --frames " + std::to_string(s.frames) +
                                                      " --save-replay r.dat");
  ASSERT_EQ(r.status, 0) << r.out;
}

// Frame and hash of every line of a --hash-every file.
std::vector<std::pair<long, std::string>> frame_hashes(const fs::path& file) {
  std::vector<std::pair<long, std::string>> lines;
  std::ifstream in(file);
  long frame = 0;
  std::string clock, hash;
  while (in >> frame >> clock >> hash) lines.emplace_back(frame, hash);
  return lines;
}

// The straight play of r.dat to its game over (the demo's frames, played on past the demo's own
// end): the hash of every frame, and the game-over frame.
struct Straight {
  std::map<long, std::string> hash;
  long game_over = 0;
};

Straight straight_play(const GameFolder& folder) {
  const GameRun v = run_game_shell(folder.path(), "--verify r.dat --hash-every straight.txt");
  EXPECT_EQ(v.status, 0) << v.out;
  Straight s;
  for (const auto& [frame, hash] : frame_hashes(folder / "straight.txt")) s.hash[frame] = hash;
  const std::size_t at = v.out.find("frames=");
  if (at != std::string::npos) s.game_over = std::stol(v.out.substr(at + 7));
  return s;
}

std::string png(long frame, const char* kind) { return kind + std::to_string(frame) + ".png"; }

TEST(Watch, ASeekShowsThePictureOfAStraightPlay) {
  for (const Script& game : kGames) {
    GameFolder folder{"nova-watch"};
    record(folder, game);
    const Straight straight = straight_play(folder);
    ASSERT_GT(straight.game_over, 2000) << game.name;
    const long end = straight.game_over;
    // The first play frame, the first frames' clears, two moments of play, and the game over
    // (which the demo itself never shows: it ends before, so a straight watch shows it).
    const std::vector<long> frames = {2, 5, end / 3, 2 * end / 3, end};
    std::string shots;
    for (long f : frames)
      if (f != end) shots += " --screenshot " + std::to_string(f) + ":" + png(f, "d");
    ASSERT_EQ(
        run_game_shell(folder.path(), "--demo r.dat --headless --frames " + std::to_string(2 * end / 3) + shots).status,
        0);
    // The game over, from a watch played straight from its start, every frame drawn.
    ASSERT_EQ(run_game_shell(folder.path(),
                             "--watch r.dat --headless --screenshot " + std::to_string(end) + ":" + png(end, "d"))
                  .status,
              0);
    for (long f : frames) {
      const GameRun w =
          run_game_shell(folder.path(), "--watch r.dat --headless --frames 1 --seek " + std::to_string(f) +
                                            " --screenshot " + std::to_string(f) + ":" + png(f, "s") + " --hash");
      ASSERT_EQ(w.status, 0) << game.name << " " << f << "\n" << w.out;
      EXPECT_NE(w.out.find("hash=" + straight.hash.at(f)), std::string::npos) << game.name << " " << f << w.out;
      EXPECT_EQ(read_text(folder / png(f, "s")), read_text(folder / png(f, "d"))) << game.name << " frame " << f;
    }
  }
}

// A recorded game through the whole stage into the boss phase (pinned with the recordings of
// the verifier's tests, when they are there): seeks into the boss phase and to the game over
// show the pictures of a straight play, and of the boss's entry.
TEST(Watch, ASeekIntoTheBossPhaseShowsThePictureOfAStraightPlay) {
  const fs::path pinned = fs::path(NOVA_SOURCE_DIR) / "tests/integration/pinned/boss_loss.dat";
  if (!fs::exists(pinned)) GTEST_SKIP() << "no recording through the boss phase";
  GameFolder folder{"nova-watch"};
  fs::copy_file(pinned, folder / "r.dat");
  const GameRun v = run_game_shell(folder.path(), "--verify r.dat --hash-every straight.txt");
  ASSERT_EQ(v.status, 0) << v.out;
  const long end = std::stol(v.out.substr(v.out.find("frames=") + 7));
  long entry = 0;  // the frame that enters the boss phase
  {
    std::ifstream in(folder / "straight.txt");
    long frame = 0;
    double clock = 0;
    std::string hash;
    while (in >> frame >> clock >> hash && !entry)
      if (clock == 41151) entry = frame;
  }
  ASSERT_GT(entry, 0);
  const std::vector<long> frames = {entry + 1, entry + 2000, end};
  std::string shots;
  for (long f : frames) shots += " --screenshot " + std::to_string(f) + ":" + png(f, "d");
  ASSERT_EQ(run_game_shell(folder.path(), "--watch r.dat --headless" + shots).status, 0);
  for (long f : frames) {
    ASSERT_EQ(run_game_shell(folder.path(), "--watch r.dat --headless --frames 1 --seek " + std::to_string(f) +
                                                " --screenshot " + std::to_string(f) + ":" + png(f, "s"))
                  .status,
              0);
    EXPECT_EQ(read_text(folder / png(f, "s")), read_text(folder / png(f, "d"))) << "frame " << f;
  }
}

// Each case starts at a frame and presses keys at ticks of the viewer; the frames shown are
// listed by --hash-every, each with the straight play's hash. E stands for the game-over frame.
TEST(Watch, EveryKeyMovesThroughTheGameWithoutTouchingIt) {
  GameFolder folder{"nova-watch"};
  record(folder, kGames[0]);
  const Straight straight = straight_play(folder);
  const long e = straight.game_over;
  ASSERT_GT(e, 3000);
  const long fifth = 2 + (e - 2) * 5 / 10;
  struct Case {
    const char* name;
    long seek;
    const char* keys;
    long ticks;
    std::vector<long> shown;
  } cases[] = {
      {"plays on", 100, "", 3, {100, 101, 102}},
      {"space pauses, '.' steps",
       100,
       "2 space\n3 -\n4 period\n5 -\n6 period\n7 space\n",
       8,
       {100, 101, 102, 103, 104}},
      {"'+' doubles the speed", 100, "2 plus\n3 -\n4 plus\n", 4, {100, 101, 102, 103, 104, 105, 106, 107, 108}},
      {"'-' halves it", 100, "2 minus\n", 5, {100, 101, 102}},
      {"'-' down to a quarter", 100, "2 minus\n3 -\n4 minus\n5 -\n6 minus\n", 10, {100, 101, 102}},
      {"right: 10 s on", 100, "2 right\n", 2, {100, 1700, 1701}},
      {"left: 10 s back", 2000, "2 left\n", 2, {2000, 400, 401}},
      {"page down: 60 s on, to the game over", 100, "2 pagedown\n", 3, {100, e}},
      {"page up: 60 s back, to the start", 3000, "2 pageup\n", 2, {3000, 2, 3}},
      {"home", 1000, "2 home\n", 2, {1000, 2, 3}},
      {"end", 100, "2 end\n", 3, {100, e}},
      {"5: the middle of the game", 100, "2 5\n", 2, {100, fifth, fifth + 1}},
      {"1 and 9",
       100,
       "2 1\n3 9\n",
       3,
       {100, 2 + (e - 2) / 10, 2 + (e - 2) / 10 + 1, 2 + (e - 2) * 9 / 10, 2 + (e - 2) * 9 / 10 + 1}},
      {"h, i, b: the overlays", 100, "2 h\n3 i\n4 b\n", 4, {100, 101, 102, 103}},
      {"the game's controls do nothing", 100, "2 c,x,s,z,up,down\n", 4, {100, 101, 102, 103}},
      {"the other window keys do nothing", 100, "2 f2,f5,f6,f11,f12\n", 3, {100, 101, 102}},
      {"esc ends the watch", 100, "2 esc\n", 5, {100}},
  };
  for (const Case& c : cases) {
    write_text(folder / "viewer.txt", c.keys);
    fs::remove(folder / "shown.txt");
    const GameRun w = run_game_shell(
        folder.path(), "--watch r.dat --headless --inputs viewer.txt --hash-every shown.txt" + std::string(" --seek ") +
                           std::to_string(c.seek) + " --frames " + std::to_string(c.ticks));
    EXPECT_EQ(w.status, 0) << c.name << "\n" << w.out;
    const auto shown = frame_hashes(folder / "shown.txt");
    std::vector<long> frames;
    for (const auto& [frame, hash] : shown) {
      frames.push_back(frame);
      EXPECT_EQ(hash, straight.hash.at(frame)) << c.name << ": frame " << frame;
    }
    EXPECT_EQ(frames, c.shown) << c.name;
  }
}

TEST(Watch, EveryOverlayOnLeavesTheWorldAsTheDemoHasIt) {
  GameFolder folder{"nova-watch"};
  record(folder, kGames[2]);
  const Straight straight = straight_play(folder);
  write_text(folder / "overlays.txt", "1 h,i,b\n");
  const long middle = straight.game_over / 2;
  const GameRun w = run_game_shell(folder.path(),
                                   "--watch r.dat --headless --inputs overlays.txt --hash-every w.txt "
                                   "--screenshot " +
                                       std::to_string(middle) + ":o.png --state " + std::to_string(middle) + ":o.json");
  ASSERT_EQ(w.status, 0) << w.out;
  ASSERT_EQ(
      run_game_shell(folder.path(), "--demo r.dat --headless --frames " + std::to_string(middle) +
                                        " --hash-every demo.txt --screenshot " + std::to_string(middle) + ":d.png")
          .status,
      0);
  const auto watched = frame_hashes(folder / "w.txt");
  const auto demo = frame_hashes(folder / "demo.txt");
  ASSERT_EQ(watched.size(), static_cast<std::size_t>(straight.game_over));
  // The demo's frames, then on to the game over as --verify plays it.
  for (std::size_t i = 0; i < demo.size(); ++i) EXPECT_EQ(watched[i], demo[i]) << "frame " << i + 1;
  EXPECT_EQ(watched.back().second, straight.hash.at(straight.game_over));
  // The overlays were on and drawn: the picture of the watch is not the demo's.
  const std::string watch = test::dump_entries(read_text(folder / "o.json")).at("watch");
  for (const char* overlay : {"bar", "inputs", "hit_boxes"}) EXPECT_EQ(test::dump_number(watch, overlay), 1) << overlay;
  EXPECT_EQ(test::dump_number(watch, "frame"), middle);
  EXPECT_NE(read_text(folder / "o.png"), read_text(folder / "d.png"));
}

TEST(Watch, AFileThatCannotBePlayedIsRefusedAsVerifyRefusesIt) {
  GameFolder folder{"nova-watch"};
  record(folder, kGames[1]);
  const std::string whole = read_text(folder / "r.dat");
  std::string bad_marks = whole;
  bad_marks[0] = bad_marks[0] == '9' ? '1' : static_cast<char>(bad_marks[0] + 1);
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"text", "not a replay"},
      {"cut in the middle", whole.substr(0, whole.size() / 2)},
      {"marks of no device", bad_marks},
  };
  for (const auto& [name, bytes] : cases) {
    test::write_bytes(folder / "r.dat", bytes);
    const GameRun v = run_game_shell(folder.path(), "--verify r.dat");
    const GameRun w = run_game_shell(folder.path(), "--watch r.dat --headless");
    EXPECT_EQ(w.status, 2) << name << "\n" << w.out;
    EXPECT_EQ(w.status, v.status) << name;
    EXPECT_EQ(w.out, v.out) << name;
  }
  const GameRun missing = run_game_shell(folder.path(), "--watch nothing.dat --headless");
  EXPECT_EQ(missing.status, 2) << missing.out;
  EXPECT_EQ(missing.out, run_game_shell(folder.path(), "--verify nothing.dat").out);
}

TEST(Watch, OptionsThatDoNotGoTogetherAreRefused) {
  const char* const cases[] = {
      "--watch r.dat --play",
      "--watch r.dat --demo r.dat",
      "--watch r.dat --verify r.dat",
      "--watch r.dat --practice-immune",
      "--watch r.dat --save-replay x.dat",
      "--seek 10",
      "--watch r.dat --seek 0",
      "--practice-from 41151",
      "--practice-from 1",
      "--practice-from 100 --practice-boss",
      "--practice-from 100 --save-replay x.dat",
  };
  GameFolder folder{"nova-watch"};
  for (const char* args : cases) {
    const GameRun r = run_game_shell(folder.path(), std::string("--headless ") + args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
  }
}

// A practice from a clock and a whole immune game of the same seed, untouched by the player,
// compared entry by entry and picture for picture; only the practice's mark differs. The last
// case is a few frames into the boss phase, whose pictures the run-up loaded without drawing.
TEST(PracticeFrom, StartsWhereAnUntouchedImmuneGameStandsAtThatClock) {
  GameFolder folder{"nova-practice-from"};
  struct Case {
    long clock;
    long frame;  // of the practice run; the real game's frame is clock + frame - 1
  } cases[] = {{20000, 2}, {36000, 2}, {41150, 6}};
  std::vector<std::string> real_args = {"--headless", "--play", "--practice-immune", "--seed", "77",
                                        "--frames",   "41160"};
  for (const Case& c : cases) {
    const std::string f = std::to_string(c.clock + c.frame - 1);
    for (const char* option : {"--state", "--screenshot"}) {
      real_args.push_back(option);
      real_args.push_back(f + ":real" + f + (std::string(option) == "--state" ? ".json" : ".png"));
    }
  }
  ASSERT_EQ(test::run_game(folder, real_args), 0);
  for (const Case& c : cases) {
    const std::string t = std::to_string(c.clock), f = std::to_string(c.frame);
    const std::string real = "real" + std::to_string(c.clock + c.frame - 1);
    ASSERT_EQ(test::run_game(folder, {"--headless", "--play", "--practice-from", t, "--seed", "77", "--frames", f,
                                      "--state", f + ":from" + t + ".json", "--screenshot", f + ":from" + t + ".png"}),
              0);
    auto expected = test::dump_entries(read_text(folder / (real + ".json")));
    auto from = test::dump_entries(read_text(folder / ("from" + t + ".json")));
    ASSERT_GT(expected.size(), 40u);
    EXPECT_EQ(test::dump_number(from.at("practice"), "from"), c.clock);
    EXPECT_EQ(test::dump_number(from.at("practice"), "immune"), 0);  // the practice itself is not immune
    for (const auto& [name, text] : expected) {
      if (name == "practice") continue;
      EXPECT_EQ(from[name], text) << "at " << c.clock << ": " << name;
    }
    EXPECT_EQ(from.size(), expected.size());
    EXPECT_EQ(read_text(folder / ("from" + t + ".png")), read_text(folder / (real + ".png"))) << "at " << c.clock;
  }
  EXPECT_FALSE(fs::exists(folder / "gamedata.dat"));
}

}  // namespace
}  // namespace nova
