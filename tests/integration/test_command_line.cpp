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

  const GameRun no_display = run_game("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(no_display.status, 1);
  EXPECT_NE(no_display.out.find("nova: no display"), std::string::npos) << no_display.out;
  EXPECT_NE(no_display.out.find("--headless"), std::string::npos);
}

TEST(CommandLine, MissingDataFolderStillRuns) {
  const GameRun r = run_game("--headless --play --data /nonexistent/nova --frames 50 --hash");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("cannot change to data folder"), std::string::npos);
  EXPECT_NE(r.out.find("stage_clock=49"), std::string::npos);
}

}  // namespace
