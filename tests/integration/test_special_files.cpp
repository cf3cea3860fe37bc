// Every file the game reads, replaced by something that is no file: the run never waits on it,
// never reads without end, and says what it found where the file is one a player names.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/run_game.h"
#include "support/special_files.h"

namespace nova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A short run stays far below this; AddressSanitizer's shadow memory adds its own share.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kMemoryLimitKb = 400 * 1024;
#else
constexpr long kMemoryLimitKb = 100 * 1024;
#endif

struct MeasuredRun {
  int status = -1;  // -2: still running at the limit (then killed)
  std::string out;
  long max_rss_kb = 0;
  std::chrono::milliseconds took{};
};

// Runs a shell command line in dir, stderr and stdout into a file, and measures the process.
MeasuredRun run_measured(const fs::path& dir, const std::string& command) {
  const fs::path log = dir / "out.txt";
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    const std::string line = "exec " + command + " >out.txt 2>&1";
    ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  MeasuredRun r;
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() - start > 20s) {
      ::kill(pid, SIGKILL);
      ::wait4(pid, &status, 0, &usage);
      r.status = -2;
      break;
    }
    std::this_thread::sleep_for(2ms);
  }
  r.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  if (r.status != -2) r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.max_rss_kb = usage.ru_maxrss;
  r.out = test::read_text(log);
  return r;
}

// A data folder whose graph/ and SOUND/ hold links to each generated file, so that one of them
// can be replaced.
void link_each_file(const fs::path& dir) {
  for (const char* sub : {"graph", "SOUND"}) {
    const fs::path data = fs::path(NOVA_DATA_DIR) / sub;
    fs::create_directories(dir / sub);
    for (const auto& e : fs::directory_iterator(data)) fs::create_symlink(e.path(), dir / sub / e.path().filename());
  }
}

TEST(SpecialFiles, EveryReaderOfTheGameRefusesThemAtOnce) {
  if (!fs::exists(fs::path(NOVA_DATA_DIR) / "graph")) GTEST_SKIP() << "no generated data folder";
  const std::string game = "'" NOVA_GAME_BINARY "'";
  const std::string window = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + game + " --window --frames 5";
  const std::string window_music = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + game + " --window --frames 60";
  struct Reader {
    const char* file;     // what is replaced, in the data folder
    std::string command;  // the run
    int status;           // its exit status
    const char* message;  // the start of what it says, before the reason ("" for nothing)
  } readers[] = {
      {"keys.cfg", window, 0, "nova: cannot read keys.cfg ("},
      {"special", "env SDL_GAMECONTROLLERCONFIG_FILE=special " + window, 0,
       "nova: SDL_GAMECONTROLLERCONFIG_FILE 'special' is not used: "},
      {"gamedata.dat", game + " --headless --frames 5", 0, "nova: gamedata.dat is "},
      {"rd2.dat", game + " --headless --frames 5", 0, "nova: cannot read the replay 'rd2.dat': "},
      {"nrd.dat", "sh -c 'printf \"3 f6\\n4 -\\n\" >k.txt; exec " + game + " --headless --frames 8 --inputs k.txt'", 0,
       "nova: cannot read the replay 'nrd.dat': "},
      {"special", game + " --headless --frames 5 --demo special", 0, "nova: cannot read the replay 'special': "},
      {"special", game + " --headless --frames 5 --inputs special", 2, "nova: cannot read --inputs file 'special': "},
      {"special", game + " --verify special", 2, "nova: 'special' cannot be read ("},
      // A damaged picture or sound is drawn or played as far as it goes (music is left out).
      {"graph/title.gfx", game + " --headless --frames 5", 0, ""},
      {"graph/sprite01.gfx", game + " --headless --play --frames 5", 0, ""},
      // Music loads in a window once the first frame is shown, on a thread of its own.
      {"SOUND/title.mid", window_music, 0, ""},
      {"SOUND/shot.wav", game + " --headless --play --frames 30 --inputs k.txt --sound-log s.txt", 0, ""},
  };
  long largest_rss_kb = 0;
  std::chrono::milliseconds longest{};
  for (const Reader& reader : readers) {
    for (const test::SpecialKind& kind : test::special_kinds()) {
      test::TempFolder folder("nova-special");
      ASSERT_TRUE(folder.made());
      link_each_file(folder.path());
      std::ofstream(folder / "k.txt") << "2 c\n";
      const test::SpecialFile special(folder / reader.file, kind.name);
      ASSERT_TRUE(special.made()) << reader.file << " " << kind.name;
      const MeasuredRun r = run_measured(folder.path(), reader.command);
      const std::string what = std::string(reader.file) + " as " + kind.name + " (" + reader.command + ")";
      EXPECT_EQ(r.status, reader.status) << what << "\n" << r.out;
      if (*reader.message) {
        EXPECT_NE(r.out.find(std::string(reader.message) + kind.reason), std::string::npos) << what << "\n" << r.out;
      }
      EXPECT_LT(r.max_rss_kb, kMemoryLimitKb) << what;
      largest_rss_kb = std::max(largest_rss_kb, r.max_rss_kb);
      longest = std::max(longest, r.took);
    }
  }
  std::printf("longest run %lld ms, largest resident size %ld KB\n", static_cast<long long>(longest.count()),
              largest_rss_kb);
}

}  // namespace
}  // namespace nova
