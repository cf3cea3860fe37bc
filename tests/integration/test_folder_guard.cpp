// One game per data folder, the stop signals of a headless run, and the temporary files that
// saves cut short leave behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/folder_lock.h"
#include "support/run_game.h"

namespace nova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::GameFolder;

// Starts the game in folder without waiting for it; what it prints goes to out.txt there.
pid_t start_game(const GameFolder& folder, std::vector<std::string> args) {
  args.insert(args.begin(), NOVA_GAME_BINARY);
  return test::start_process(folder.path(), args, folder / "out.txt");
}

// Waits until a game holds the folder's lock: it is then past its start and in its main loop
// a moment later.
bool wait_for_lock(const GameFolder& folder) {
  for (int i = 0; i < 2000 && !platform::folder_in_use(folder.path()); ++i) std::this_thread::sleep_for(5ms);
  return platform::folder_in_use(folder.path());
}

TEST(FolderLock, ASecondGameInTheSameFolderIsRefused) {
  GameFolder folder{"nova-lock"};
  test::RunningProcess first(start_game(folder, {"--headless", "--play", "--frames", "1000000000"}));
  ASSERT_TRUE(wait_for_lock(folder));
  const test::GameRun second = test::run_game_shell(folder.path(), "--headless --play --frames 10");
  EXPECT_EQ(second.status, 3);
  EXPECT_NE(second.out.find("another game is already running in " + folder.path().string()), std::string::npos)
      << second.out;
  first.signal(SIGTERM);
  EXPECT_EQ(first.wait(10s), 0);
  EXPECT_FALSE(platform::folder_in_use(folder.path()));
  EXPECT_EQ(test::run_game(folder, {"--headless", "--frames", "10"}), 0);
}

// A folder the players may write to but not read (mode 333) still holds one game only; one
// they may neither read nor write holds none. Root
// reads every folder, so as root the games run as the unprivileged user nobody.
TEST(FolderLock, AFolderThatCannotBeReadStillLetsOneGameIn) {
  std::vector<std::string> as_player;
  if (::geteuid() == 0) {
    if (::system("command -v setpriv >/dev/null && id nobody >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "running as root without setpriv or the user nobody: no unprivileged player to run as";
    as_player = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
  }
  GameFolder folder{"nova-lock-333"};
  ASSERT_TRUE(folder.made());
  fs::permissions(folder.path(), static_cast<fs::perms>(0333));
  auto game = [&](const std::string& frames, const std::string& log) {
    std::vector<std::string> argv = as_player;
    for (const std::string& a : {std::string(NOVA_GAME_BINARY), std::string("--headless"), std::string("--play"),
                                 std::string("--frames"), frames})
      argv.push_back(a);
    return test::start_process(folder.path(), argv, log);
  };
  // The folder cannot be read, so the logs go beside it.
  const fs::path first_log = folder.path().string() + "-first.txt";
  const fs::path second_log = folder.path().string() + "-second.txt";
  test::RunningProcess first(game("1000000000", first_log));
  ASSERT_TRUE(wait_for_lock(folder)) << test::read_text(first_log);
  test::RunningProcess second(game("10", second_log));
  EXPECT_EQ(second.wait(10s), 3);
  EXPECT_NE(test::read_text(second_log).find("another game is already running in"), std::string::npos)
      << test::read_text(second_log);
  first.signal(SIGTERM);
  EXPECT_EQ(first.wait(10s), 0) << test::read_text(first_log);

  // A folder that can be neither read nor written (mode 111) cannot be locked at all: no game
  // starts there, but a verification, which writes nothing, still runs.
  fs::permissions(folder.path(), fs::perms::owner_all);
  fs::remove(folder / platform::FOLDER_LOCK_FILE);
  fs::remove(second_log);
  fs::permissions(folder.path(), static_cast<fs::perms>(0111));
  test::RunningProcess unguarded(game("10", second_log));
  EXPECT_EQ(unguarded.wait(10s), 3);
  EXPECT_NE(test::read_text(second_log).find("cannot lock the data folder"), std::string::npos)
      << test::read_text(second_log);
  GameFolder recording{"nova-lock-replay"};
  const fs::path replay = folder.path().string() + "-r.dat";
  ASSERT_EQ(test::run_game(recording, {"--headless", "--play", "--frames", "50", "--save-replay", replay.string()}), 0);
  fs::permissions(replay, static_cast<fs::perms>(0644));
  std::vector<std::string> verify = as_player;
  for (const std::string& a : {std::string(NOVA_GAME_BINARY), std::string("--verify"), replay.string(),
                               std::string("--frames"), std::string("100")})
    verify.push_back(a);
  test::RunningProcess verifier(test::start_process(folder.path(), verify, second_log));
  EXPECT_EQ(verifier.wait(10s), 1) << test::read_text(second_log);  // played, and not to its game over
  EXPECT_NE(test::read_text(second_log).find("unverified score="), std::string::npos) << test::read_text(second_log);
  fs::remove(replay);

  fs::permissions(folder.path(), fs::perms::owner_all);
  fs::remove(first_log);
  fs::remove(second_log);
}

// A process that runs the game twice (a benchmark) is not refused by the lock it holds itself.
TEST(FolderLock, TheHolderMayLockItsFolderAgain) {
  GameFolder folder{"nova-relock"};
  EXPECT_EQ(platform::lock_folder(folder.path()), platform::FolderLock::Held);
  EXPECT_EQ(platform::lock_folder(folder.path()), platform::FolderLock::Held);
  EXPECT_FALSE(platform::folder_in_use(folder.path()));
}

TEST(StopSignals, EndAHeadlessRunAsClosingTheWindowDoes) {
  struct Case {
    int signal;
    std::vector<std::string> mode;
  } cases[] = {{SIGTERM, {"--play"}}, {SIGINT, {"--play"}}, {SIGTERM, {}}, {SIGINT, {}}};
  for (const Case& c : cases) {
    GameFolder folder{"nova-signal"};
    std::vector<std::string> args = {"--headless", "--frames", "1000000000", "--hash", "--save-replay", "r.dat"};
    args.insert(args.end(), c.mode.begin(), c.mode.end());
    test::RunningProcess game(start_game(folder, args));
    ASSERT_TRUE(wait_for_lock(folder));
    std::this_thread::sleep_for(100ms);
    game.signal(c.signal);
    // The loop ends after its pass and the run's end runs as usual: the hash line, the replay.
    EXPECT_EQ(game.wait(10s), 0) << strsignal(c.signal);
    EXPECT_NE(test::read_text(folder / "out.txt").find("frame="), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "r.dat"));
  }
}

TEST(StaleTemporaries, ThoseOfEndedSavesAreRemovedAtStart) {
  GameFolder folder{"nova-stale"};
  // A process id that is certainly free: a child that has ended.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone), alive = std::to_string(::getpid());
  const std::vector<std::string> removed = {"gamedata.dat.tmp" + dead, "rd2.dat.tmp" + dead};
  const std::vector<std::string> kept = {"gamedata.dat", "gamedata.dat.tmp" + alive, "rd2.dat.tmpx",
                                         "rd2.dat.tmp" + dead + "x", "nrd.dat.tmp" + dead};
  for (const auto* names : {&removed, &kept})
    for (const std::string& name : *names) test::write_text(folder / name, "x");
  ASSERT_EQ(test::run_game(folder, {"--headless", "--frames", "1"}), 0);
  for (const std::string& name : removed) EXPECT_FALSE(fs::exists(folder / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
}

}  // namespace
}  // namespace nova
