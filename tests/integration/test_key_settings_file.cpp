// The key settings file as the game itself meets it: written at the first start in a window,
// a damaged one reported in one line and left as it is, and no part of headless runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;

using nova::test::GameFolder;
using nova::test::GameRun;
using nova::test::read_text;
using nova::test::run_game_shell;
using nova::test::write_text;

// A window on SDL's dummy driver: the real start-up, with no display and no sound card.
const char kWindowEnv[] = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";

TEST(KeySettingsFile, WrittenAtTheFirstStartAndReportedWhenDamaged) {
  GameFolder folder("nova-keys-run");
  ASSERT_TRUE(folder.made());
  GameRun r = run_game_shell(folder.path(), "--window --frames 3", kWindowEnv);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
  const std::string written = read_text(folder / "keys.cfg");
  EXPECT_NE(written.find("\nfire = C\nhand = X\nhand_down = S\nbomb = Z\n"), std::string::npos) << written;

  const std::string damaged = "fire = J\nhand = F1\nbomb\n";
  write_text(folder / "keys.cfg", damaged);
  r = run_game_shell(folder.path(), "--window --frames 3", kWindowEnv);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "nova: keys.cfg line 2: 'F1' is a window key (hand keeps its default key); "
            "1 more bad line\n");
  EXPECT_EQ(read_text(folder / "keys.cfg"), damaged);
}

// A player started from the launcher has no terminal: the same line is kept in the log beside
// the score file (and shown over the picture for a few seconds, which the world never sees).
TEST(KeySettingsFile, ItsWarningsAreKeptInTheStartupLogAndLeaveTheGameAlone) {
  GameFolder folder("nova-keys-log");
  ASSERT_TRUE(folder.made());
  const std::string run = "--window --play --seed 7 --frames 40 --hash";
  write_text(folder / "keys.cfg", "fire = C\n");
  const GameRun quiet = run_game_shell(folder.path(), run, kWindowEnv);
  ASSERT_EQ(quiet.status, 0) << quiet.out;
  EXPECT_FALSE(fs::exists(folder / "startup.log"));

  write_text(folder / "keys.cfg", "fire = Nothing\n");
  const GameRun warned = run_game_shell(folder.path(), run, kWindowEnv);
  ASSERT_EQ(warned.status, 0) << warned.out;
  const std::string line = warned.out.substr(0, warned.out.find('\n') + 1);
  EXPECT_EQ(line.rfind("nova: keys.cfg line 1: ", 0), 0u) << warned.out;
  EXPECT_EQ(read_text(folder / "startup.log"), line);
  EXPECT_EQ(warned.out.substr(line.size()), quiet.out) << "the same world, frame for frame";

  // The next start without a warning leaves no old log behind.
  write_text(folder / "keys.cfg", "fire = C\n");
  ASSERT_EQ(run_game_shell(folder.path(), run, kWindowEnv).status, 0);
  EXPECT_FALSE(fs::exists(folder / "startup.log"));
}

TEST(KeySettingsFile, HeadlessRunsNeitherReadNorWriteIt) {
  GameFolder folder("nova-keys-headless");
  ASSERT_TRUE(folder.made());
  write_text(folder / "inputs.txt", "2 c,left\n200 x\n260 -\n300 z\n");
  const std::string run = "--headless --play --frames 400 --inputs inputs.txt --hash";
  const GameRun plain = run_game_shell(folder.path(), run);
  ASSERT_EQ(plain.status, 0) << plain.out;
  EXPECT_FALSE(fs::exists(folder / "keys.cfg"));
  // The script names the controls, so moving them to other keys changes nothing.
  write_text(folder / "keys.cfg", "fire = J\nhand = K\nbomb = nonsense\nleft = D\n");
  EXPECT_EQ(run_game_shell(folder.path(), run).out, plain.out);
}

}  // namespace
