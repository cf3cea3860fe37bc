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

#include "support/installed_tree.h"

namespace nova::launcher {
namespace {

namespace fs = std::filesystem;

// Runs the program with a scratch HOME (and no XDG_DATA_HOME) and waits for it; its exit status,
// -1 when it was killed after a minute.
int run_with_home(const fs::path& program, const fs::path& home, const fs::path& dir, std::vector<std::string> args) {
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

  const int status =
      run_with_home(tree.program("NOVAexec"), home, scratch.path(), {"--press", "start", "--log", "launcher.log"});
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

}  // namespace
}  // namespace nova::launcher
