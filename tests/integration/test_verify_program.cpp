// nova-verify, the verifier alone: for any replay it prints the line and ends with the status of
// `nova --verify`, with the same world hash in every frame, and needs no data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/run_game.h"

namespace nova {
namespace {

namespace fs = std::filesystem;

using test::GameFolder;
using test::GameRun;
using test::read_text;
using test::run_game_shell;
using test::TempFolder;
using test::write_text;

// Runs nova-verify (built beside the game) through the shell in dir; stdout only.
GameRun run_verifier(const fs::path& dir, const std::string& args) {
  const fs::path program = fs::path(NOVA_GAME_BINARY).parent_path() / "nova-verify";
  const std::string cmd = "cd '" + dir.string() + "' && '" + program.string() + "' " + args + " 2>/dev/null";
  GameRun r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  const int raw = ::pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// The game's output without its "nova: ..." messages (which nova-verify also writes, on stderr).
std::string without_messages(const std::string& out) {
  std::string kept;
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t end = std::min(out.find('\n', at), out.size() - 1) + 1;
    if (out.compare(at, 5, "nova:") != 0) kept += out.substr(at, end - at);
    at = end;
  }
  return kept;
}

TEST(VerifyProgram, SaysWhatTheGameSaysWithoutADataFolder) {
  GameFolder game{"nova-verify-program"};
  write_text(game / "keys.txt", "2 c\n300 c,left\n700 c,right,x\n1100 c,z\n1500 up,c\n3900 -\n");
  ASSERT_EQ(
      run_game_shell(game.path(), "--headless --play --seed 2468 --inputs keys.txt --frames 4400 --save-replay r.dat")
          .status,
      0);
  write_text(game / "junk.dat", "not a replay\n");
  TempFolder empty{"nova-verify-empty"};
  const fs::path replay = game / "r.dat";
  const fs::path junk = game / "junk.dat";
  struct Case {
    const char* what;
    std::string options;
    fs::path file;
    int status;
  } cases[] = {
      {"to its game over", "", replay, 0},
      {"stopped by --frames", "--frames 500", replay, 1},
      {"not a replay", "", junk, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = "'" + c.file.string() + "'";
    const GameRun by_game =
        run_game_shell(game.path(), "--hash-every game_hashes.txt " + c.options + " --verify " + file);
    const GameRun alone = run_verifier(empty.path(), "--hash-every verifier_hashes.txt " + c.options + " " + file);
    EXPECT_EQ(by_game.status, c.status) << by_game.out;
    EXPECT_EQ(alone.status, c.status) << alone.out;
    EXPECT_EQ(alone.out, without_messages(by_game.out));
    if (c.status != 2) {
      const std::string hashes = read_text(empty / "verifier_hashes.txt");
      EXPECT_FALSE(hashes.empty());
      EXPECT_TRUE(hashes == read_text(game / "game_hashes.txt")) << "the hashes of some frame differ";
    }
  }
}

TEST(VerifyProgram, RefusesWhatItDoesNotTake) {
  TempFolder empty{"nova-verify-empty"};
  for (const char* args : {"", "--play r.dat", "a.dat b.dat", "--frames", "--frames x r.dat"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(run_verifier(empty.path(), args).status, 2);
  }
  EXPECT_EQ(run_verifier(empty.path(), "--help").status, 0);
}

}  // namespace
}  // namespace nova
