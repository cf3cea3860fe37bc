// The game installed into a read-only tree: played from an unrelated folder it keeps every file
// it writes in the per-user folder; without one it can use it says why and writes nothing; in a
// folder that holds the data, or with --data, it plays portably as before.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/game_data.h"
#include "frontend/score_check.h"
#include "input/replay.h"
#include "support/installed_tree.h"
#include "support/run_game.h"

namespace nova {
namespace {

namespace fs = std::filesystem;

using test::GameRun;
using test::InstalledTree;
using test::listing;
using test::TempFolder;

constexpr int kSeed = 24680;
// Fire held from the first play frame, the ship never moving: the stage's bullets take it, and
// the fire still held answers the game-over prompt, which saves the score file.
const std::string kFireOnly = "2 c\n";

// Runs the installed game in dir through the shell with only the given settings (and PATH).
GameRun run_installed(const InstalledTree& tree, const fs::path& dir, const std::string& env, const std::string& args) {
  const std::string cmd = "cd '" + dir.string() + "' && env -i PATH=/usr/bin:/bin SDL_AUDIODRIVER=dummy " + env + " '" +
                          tree.program("nova").string() + "' " + args + " 2>&1";
  GameRun r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) r.out += buf;
  const int raw = ::pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// The frame in which the ship was lost: the last one whose stage clock advanced.
long loss_frame(const fs::path& hashes) {
  std::ifstream in(hashes);
  long frame = 0, clock = 0, previous_clock = -1, previous_frame = 0;
  std::string hash;
  while (in >> frame >> clock >> hash) {
    if (frame > 2 && clock == previous_clock) return previous_frame;
    previous_clock = clock;
    previous_frame = frame;
  }
  return 0;
}

// The high score of a score file that the game's reader accepts; -1 without one.
long saved_high_score(const fs::path& file) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return -1;
  GameDataNumbers saved;
  const int read = parse_game_data(f, saved);
  std::fclose(f);
  if (read != 23 || saved.check != score_check(saved.high_score, saved.salt)) return -1;
  return saved.high_score;
}

int mode_of(const fs::path& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

TEST(InstalledGame, PlayedFromAnyFolderItWritesOnlyInTheUserFolder) {
  InstalledTree tree;
  ASSERT_TRUE(tree.installed());
  for (const char* name :
       {"graph/title.gfx", "graph/anim.gfx", "graph/cap00.gfx", "SOUND/shot.wav", "manual/manual.html"})
    EXPECT_TRUE(fs::is_regular_file(tree.data() / name)) << name;
  EXPECT_FALSE(fs::exists(tree.data() / "graph/anim.gfz"));  // converted at build time, not shipped
  tree.set_writable(tree.root(), false);

  TempFolder scratch{"nova-installed-run"};
  const fs::path home = scratch / "home", here = scratch / "elsewhere";
  fs::create_directories(home);
  fs::create_directories(here);
  // An older portable game's score file in the folder the game is started from stays as it is.
  test::write_bytes(here / "gamedata.dat", "123,4,5, 0,0,0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0,0,0");
  test::write_bytes(here / "keys.txt", kFireOnly);
  const fs::path user = home / ".local/share/nova";
  const auto before = listing(scratch.path()), tree_before = listing(tree.root());

  // A relative XDG_DATA_HOME is ignored; the files named on the command line count from the
  // folder the game was started in.
  const std::string env = "HOME='" + home.string() + "' XDG_DATA_HOME=relative/data";
  const GameRun first = run_installed(
      tree, here, env,
      "--headless --play --seed " + std::to_string(kSeed) + " --inputs keys.txt --frames 6000 --hash-every hashes.txt");
  ASSERT_EQ(first.status, 0) << first.out;
  const long d = loss_frame(here / "hashes.txt");
  ASSERT_GT(d, 625);
  ASSERT_LT(d + 379, 6000) << "the ship was not lost in time";
  const long first_score = saved_high_score(user / "gamedata.dat");
  EXPECT_GT(first_score, 0);

  // The same game again, fire let go after the loss and hand_down pressed at the prompt: the
  // replay is saved too, and the start read the first game's score file back.
  test::write_bytes(here / "keys.txt", kFireOnly + std::to_string(d + 5) + " -\n" + std::to_string(d + 390) + " s\n" +
                                           std::to_string(d + 391) + " -\n");
  const GameRun second =
      run_installed(tree, here, env,
                    "--headless --play --seed " + std::to_string(kSeed) + " --inputs keys.txt --frames " +
                        std::to_string(d + 420) + " --state 1:start.json");
  ASSERT_EQ(second.status, 0) << second.out;
  EXPECT_NE(test::read_bytes(here / "start.json").find("\"HighScore\": " + std::to_string(first_score)),
            std::string::npos);
  EXPECT_EQ(saved_high_score(user / "gamedata.dat"), first_score);
  std::FILE* replay = std::fopen((user / "rd2.dat").c_str(), "rb");
  ASSERT_NE(replay, nullptr);
  ReplayFile r;
  parse_replay(replay, r);
  std::fclose(replay);
  EXPECT_EQ(r.seed, kSeed);

  EXPECT_EQ(mode_of(user), 0700);
  EXPECT_EQ(mode_of(home / ".local"), 0700);
  EXPECT_EQ(mode_of(home / ".local/share"), 0700);
  // Outside the user folder only the files the command line named are new.
  auto after = listing(scratch.path(), user);
  for (const char* named : {"elsewhere/hashes.txt", "elsewhere/start.json", "elsewhere/keys.txt"}) {
    EXPECT_EQ(after.erase(named), 1u) << named;
  }
  auto expected = before;
  expected.erase("elsewhere/keys.txt");
  expected["home/.local"] = after["home/.local"];
  expected["home/.local/share"] = after["home/.local/share"];
  EXPECT_EQ(after, expected);
  EXPECT_EQ(listing(tree.root()), tree_before);
}

// Where an installed game has no per-user folder it can use: one line saying why, status 1, and
// nothing is written or removed.
TEST(InstalledGame, WithoutAUsableUserFolderItSaysWhyAndChangesNothing) {
  InstalledTree tree;
  ASSERT_TRUE(tree.installed());
  TempFolder scratch{"nova-installed-bad"};
  fs::create_directories(scratch / "here");
  test::write_bytes(scratch / "here/gamedata.dat", "123,4,5");
  test::write_bytes(scratch / "a-file", "saves");
  fs::create_directories(scratch / "xdg-with-file");
  test::write_bytes(scratch / "xdg-with-file/nova", "not a folder");
  fs::create_directories(scratch / "locked/nova");
  fs::permissions(scratch / "locked/nova", fs::perms::owner_read | fs::perms::owner_exec);
  // Root writes in any folder whatever its mode.
  const bool locked_holds = ::access((scratch / "locked/nova").c_str(), W_OK) != 0;
  struct Case {
    const char* what;
    std::string env;
    std::string message;
  };
  const std::string s = scratch.path().string();
  const Case cases[] = {
      {"HOME unset", "", "HOME is not set"},
      {"HOME relative", "HOME=home", "HOME is not set"},
      {"a file where the data folder goes", "XDG_DATA_HOME='" + s + "/a-file'", "/a-file' is not a folder"},
      {"a file where the user folder goes", "XDG_DATA_HOME='" + s + "/xdg-with-file'",
       "/xdg-with-file/nova' is not a folder"},
      {"a folder without write permission", "XDG_DATA_HOME='" + s + "/locked'", "cannot write in the folder"},
  };
  for (const Case& c : cases) {
    if (std::string(c.what) == "a folder without write permission" && !locked_holds) continue;
    const auto before = listing(scratch.path());
    const GameRun run = run_installed(tree, scratch / "here", c.env, "--headless --play --frames 20");
    EXPECT_EQ(run.status, 1) << c.what << ": " << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << c.what << ": " << run.out;
    EXPECT_EQ(listing(scratch.path()), before) << c.what;
  }
  fs::permissions(scratch / "locked/nova", fs::perms::owner_all);
}

// A folder that holds the data, or --data, is played portably by the installed game too: the
// score file is written there and the per-user folder is not made.
TEST(InstalledGame, AFolderWithTheDataIsPlayedPortably) {
  InstalledTree tree;
  ASSERT_TRUE(tree.installed());
  TempFolder scratch{"nova-installed-portable"};
  const fs::path home = scratch / "home";
  fs::create_directories(home);
  test::GameFolder portable{"nova-installed-portable-data"};
  test::write_bytes(portable / "keys.txt", kFireOnly);
  const std::string env = "HOME='" + home.string() + "'";
  const std::string play = "--headless --play --seed " + std::to_string(kSeed) + " --frames 6000 --inputs ";
  struct Case {
    const char* what;
    fs::path start;
    std::string args;
  };
  const Case cases[] = {
      {"started in the folder", portable.path(), play + "keys.txt"},
      {"named by --data", scratch.path(),
       "--data '" + portable.path().string() + "' " + play + "'" + (portable / "keys.txt").string() + "'"},
  };
  for (const Case& c : cases) {
    fs::remove(portable / "gamedata.dat");
    const GameRun run = run_installed(tree, c.start, env, c.args);
    ASSERT_EQ(run.status, 0) << c.what << ": " << run.out;
    EXPECT_GT(saved_high_score(portable / "gamedata.dat"), 0) << c.what;
    EXPECT_FALSE(fs::exists(home / ".local")) << c.what;
  }
}

}  // namespace
}  // namespace nova
