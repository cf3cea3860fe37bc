// The game's command line end to end: headless runs, their state dumps, and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;

using nova::test::GameRun;
using nova::test::read_text;

fs::path scratch() {
  const fs::path dir = nova::test::process_folder("nova_cli_test");
  fs::create_directories(dir);
  return dir;
}

// Runs the game with a shell command line in the scratch folder.
GameRun run_game(const std::string& args, const std::string& env = "") {
  return nova::test::run_game_shell(scratch(), args, env);
}

TEST(CommandLine, HeadlessPlayIsRepeatable) {
  const GameRun a = run_game("--headless --play --frames 1000 --hash");
  const GameRun b = run_game("--headless --play --frames 1000 --hash");
  ASSERT_EQ(a.status, 0) << a.out;
  EXPECT_NE(a.out.find("frame=1000 stage_clock=999 "), std::string::npos) << a.out;
  EXPECT_EQ(a.out, b.out);
}

TEST(CommandLine, StateDumpAfterAFrame) {
  const fs::path file = scratch() / "s.json";
  fs::remove(file);
  const GameRun r = run_game("--headless --play --frames 600 --state 500:s.json");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string json = read_text(file);
  EXPECT_NE(json.find("\"StageClock\": 499"), std::string::npos);
  EXPECT_NE(json.find("\"GameMode\": 2"), std::string::npos);
  // Frame 1 is the title frame that confirms the start.
  const GameRun title = run_game("--headless --play --frames 1 --state 1:s.json");
  ASSERT_EQ(title.status, 0);
  EXPECT_NE(read_text(file).find("\"GameMode\": 2"), std::string::npos);
  EXPECT_NE(read_text(file).find("\"StageClock\": 0"), std::string::npos);
}

TEST(CommandLine, LimiterKeysFromAScript) {
  const fs::path dir = scratch();
  std::ofstream(dir / "keys.txt") << "2 f12\n3 -\n4 f12\n5 -\n6 f11\n7 -\n";
  const GameRun r = run_game("--headless --frames 8 --inputs keys.txt --state 8:s.json");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string json = read_text(dir / "s.json");
  EXPECT_NE(json.find("\"frame_rate\": 161"), std::string::npos) << json;
  EXPECT_NE(json.find("\"limiter_display\": 1"), std::string::npos);
}

TEST(CommandLine, RefusalsAndTheirStatus) {
  const GameRun unknown = run_game("--headless --bogus");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.out.find("--bogus"), std::string::npos);

  const fs::path dir = scratch();
  std::ofstream(dir / "bad.txt") << "1 c\n2 jump\n";
  const GameRun bad_script = run_game("--headless --inputs bad.txt");
  EXPECT_EQ(bad_script.status, 2);
  EXPECT_NE(bad_script.out.find("line 2"), std::string::npos) << bad_script.out;

  // Files that could never be written, and an input script that is a folder.
  const struct {
    const char* args;
    const char* named;
  } unwritable[] = {{"--headless --save-replay no-such-folder/r.dat", "no-such-folder"},
                    {"--headless --state 5:no-such-folder/s.json", "no-such-folder"},
                    {"--headless --hash-every .", "is a folder"},
                    {"--headless --inputs .", "a folder, not a file"}};
  for (const auto& c : unwritable) {
    const GameRun r = run_game(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.out.find(c.named), std::string::npos) << r.out;
  }

  const GameRun no_display = run_game("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(no_display.status, 1);
  EXPECT_NE(no_display.out.find("nova: no display"), std::string::npos) << no_display.out;
  EXPECT_NE(no_display.out.find("--headless"), std::string::npos);
}

TEST(CommandLine, FilesAskedForAreWrittenWholeOrTheRunFails) {
  struct Case {
    const char* args;
    const char* file;
  } cases[] = {{"--headless --play --frames 20 --state 10:s.json", "s.json"},
               {"--headless --play --frames 20 --screenshot 10:p.png", "p.png"},
               {"--headless --play --frames 400 --hash-every h.txt", "h.txt"},
               {"--headless --play --frames 20 --save-replay r.dat", "r.dat"}};
  for (const Case& c : cases) {
    const std::string args = c.args;
    EXPECT_EQ(run_game(args).status, 0) << c.args;
    GameRun full;
    {
      nova::test::FileSizeLimit disk_full(1000);  // every file above is larger
      full = run_game(args);
    }
    EXPECT_EQ(full.status, 1) << c.args;
    EXPECT_NE(full.out.find(std::string("cannot write")), std::string::npos) << full.out;
    EXPECT_NE(full.out.find(std::string("'") + c.file + "'"), std::string::npos) << full.out;
  }
  // A frame the run never reaches writes nothing either.
  const GameRun short_run = run_game("--headless --frames 5 --state 10:late.json");
  EXPECT_EQ(short_run.status, 1);
  EXPECT_NE(short_run.out.find("'late.json'"), std::string::npos) << short_run.out;
  EXPECT_NE(short_run.out.find("ended after frame 5"), std::string::npos) << short_run.out;
  EXPECT_EQ(run_game("--headless --frames 5 --hash > /dev/full").status, 1);
}

// Without its pictures the game would play blank: it says where it looked and does not start.
// Verifying draws nothing and needs none.
TEST(CommandLine, AMissingDataFolderOrMissingPicturesEndTheStart) {
  const fs::path empty = scratch() / "empty";
  fs::create_directories(empty);
  const fs::path replay = scratch() / "r.dat";
  ASSERT_EQ(run_game("--headless --play --seed 5 --frames 300 --save-replay r.dat").status, 0);
  struct Case {
    std::string args;
    int status;
    std::string named;
  } cases[] = {
      {"--headless --play --data /nonexistent/nova --frames 50", 2, "'/nonexistent/nova' (--data)"},
      {"--headless --play --data empty --frames 50", 2, "no pictures in " + empty.string() + "/graph"},
      {"--headless --play --data empty --frames 50", 2, "--data DIR"},
      {"--data empty --verify " + replay.string() + " --frames 2000", 1, "unverified score="},
  };
  for (const Case& c : cases) {
    const GameRun r = run_game(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.named), std::string::npos) << c.args << "\n" << r.out;
  }
}

}  // namespace
