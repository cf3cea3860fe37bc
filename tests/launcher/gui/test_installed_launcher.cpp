// The launcher installed into a read-only tree starts the installed game, which keeps its files
// in the per-user folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "game_files.h"
#include "launcher/launcher_paths.h"
#include "support/installed_tree.h"

namespace nova::launcher {
namespace {

namespace fs = std::filesystem;

// Starts the program with a scratch HOME (and no XDG_DATA_HOME) in dir.
pid_t start_with_home(const fs::path& program, const fs::path& home, const fs::path& dir,
                      std::vector<std::string> args) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// Its exit status, -1 when it was killed after a minute.
int wait_for(pid_t pid) {
  int status = 0;
  for (int i = 0; i < 3000 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (::waitpid(pid, &status, WNOHANG) == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InstalledLauncher, StartRunsTheInstalledGameInTheUserFolder) {
  nova::test::InstalledTree tree;
  ASSERT_TRUE(tree.installed());
  tree.set_writable(tree.root(), false);
  const auto tree_before = nova::test::listing(tree.root());
  nova::test::TempFolder scratch{"nova-installed-launcher"};
  const fs::path home = scratch / "home", user = home / ".local/share/nova";
  fs::create_directories(home);

  const int status = wait_for(
      start_with_home(tree.program("NOVAexec"), home, scratch.path(), {"--press", "start", "--log", "launcher.log"}));
  const std::string log = nova::test::read_bytes(scratch / "launcher.log");
  EXPECT_EQ(status, 0) << log;
  EXPECT_NE(("\n" + log).find("\nend\n"), std::string::npos) << log;

  // The game, started in a window, writes its key settings at its first start.
  for (int i = 0; i < 1500 && !fs::exists(user / "keys.cfg"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(fs::exists(user / "keys.cfg")) << "the installed game did not start";
  const std::vector<pid_t> games = nova::test::processes_of(tree.program("nova"));
  EXPECT_EQ(games.size(), 1u);
  for (pid_t pid : games) ::kill(pid, SIGTERM);
  for (int i = 0; i < 500 && !nova::test::processes_of(tree.program("nova")).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(nova::test::processes_of(tree.program("nova")).empty());
  EXPECT_EQ(nova::test::listing(tree.root()), tree_before);
}

// Without a per-user folder the launcher says why and ends before it shows a window.
TEST(InstalledLauncher, WithoutAUserFolderItSaysWhyAndEnds) {
  nova::test::InstalledTree tree;
  ASSERT_TRUE(tree.installed());
  nova::test::TempFolder scratch{"nova-installed-nohome"};
  const std::string command = "cd '" + scratch.path().string() + "' && env -u HOME -u XDG_DATA_HOME '" +
                              tree.program("NOVAexec").string() + "' --press quit > out.txt 2>&1";
  const int raw = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
  EXPECT_NE(nova::test::read_bytes(scratch / "out.txt").find("NOVAexec: no folder for the saves: HOME is not set"),
            std::string::npos)
      << nova::test::read_bytes(scratch / "out.txt");
}

// REGIST reads the score and the replay in the per-user folder and writes the page there, posting
// to the ranking host of the NOVAexec.conf beside them.
TEST(InstalledLauncher, RegistBuildsThePageInTheUserFolder) {
  nova::test::InstalledTree tree;
  ASSERT_TRUE(tree.installed());
  tree.set_writable(tree.root(), false);
  const auto tree_before = nova::test::listing(tree.root());
  nova::test::TempFolder scratch{"nova-installed-regist"};
  const fs::path home = scratch / "home", user = home / ".local/share/nova";
  fs::create_directories(user);
  nova::test::write_bytes(user / "gamedata.dat", test::score_file_text(250000, 77));
  nova::test::write_bytes(user / "rd2.dat", test::replay_file_bytes(false, 3));
  nova::test::write_bytes(user / "NOVAexec.conf", "ranking_host=ranking.test:8123\n");

  // The page lives while the launcher shows it; QUIT removes it.
  const pid_t launcher = start_with_home(tree.program("NOVAexec"), home, scratch.path(),
                                         {"--press", "ranking", "--press", "regist", "--press", "yes", "--press",
                                          "pause", "--press", "quit", "--log", "launcher.log"});
  std::string page;
  for (int i = 0; i < 1500 && page.find("</html>") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    page = nova::test::read_bytes(user / "add.html");
  }
  const int status = wait_for(launcher);
  const std::string log = nova::test::read_bytes(scratch / "launcher.log");
  EXPECT_EQ(status, 0) << log;
  EXPECT_NE(log.find("loaded ok " + file_uri(fs::canonical(user).string() + "/add.html")), std::string::npos) << log;
  EXPECT_NE(page.find("http://ranking.test:8123/"), std::string::npos) << page;
  EXPECT_NE(page.find("250000"), std::string::npos) << page;
  EXPECT_FALSE(fs::exists(user / "add.html"));
  EXPECT_EQ(nova::test::listing(tree.root()), tree_before);
}

}  // namespace
}  // namespace nova::launcher
