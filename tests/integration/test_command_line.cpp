// The game's command line end to end: headless runs, their state dumps, and the refusals.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;

using nova::test::GameRun;
using nova::test::read_text;

// Every call has to give the same folder and leave its contents alone: tests write scripts here
// before a run and read dumps afterwards, while run_game asks for the folder again.
fs::path scratch() {
  const fs::path dir = nova::test::process_folder("nova_cli_test");
  fs::create_directories(dir);
  return dir;
}

// Runs the game with a shell command line in the scratch folder.
GameRun run_game(const std::string& args, const std::string& env = "") {
  // Going through a shell lets the arguments hold redirections and lets env put a command in front
  // of the game.
  return nova::test::run_game_shell(scratch(), args, env);
}

TEST(CommandLine, HeadlessPlayIsRepeatable) {
  const GameRun a = run_game("--headless --play --frames 1000 --hash");
  const GameRun b = run_game("--headless --play --frames 1000 --hash");
  ASSERT_EQ(a.status, 0) << a.out;
  // The clock is one behind the frame number because the first frame is spent on the title.
  EXPECT_NE(a.out.find("frame=1000 stage_clock=999 "), std::string::npos) << a.out;
  EXPECT_EQ(a.out, b.out);
}

TEST(CommandLine, StateDumpAfterAFrame) {
  const fs::path file = scratch() / "s.json";
  // The folder is shared, so a dump left by an earlier run could pass for this one's.
  fs::remove(file);
  // The dump is taken on the way, at frame 500 of 600, and so shows clock 499 and not the final
  // state.
  const GameRun r = run_game("--headless --play --frames 600 --state 500:s.json");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string json = read_text(file);
  EXPECT_NE(json.find("\"StageClock\": 499"), std::string::npos);
  EXPECT_NE(json.find("\"GameMode\": 2"), std::string::npos);
  // Frame 1 is the title frame that confirms the start.
  const GameRun title = run_game("--headless --play --frames 1 --state 1:s.json");
  ASSERT_EQ(title.status, 0);
  // The mode has already changed by the end of that one frame, but the stage clock has not yet
  // moved.
  EXPECT_NE(read_text(file).find("\"GameMode\": 2"), std::string::npos);
  EXPECT_NE(read_text(file).find("\"StageClock\": 0"), std::string::npos);
}

TEST(CommandLine, LimiterKeysFromAScript) {
  const fs::path dir = scratch();
  // Each line gives a frame and the keys held from it on, with "-" for none. The releases at 3 and
  // 5 make f12 two separate presses before the one of f11.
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
    // The same command must first succeed without the limit, so that the failure below can be
    // blamed on the limit alone.
    EXPECT_EQ(run_game(args).status, 0) << c.args;
    GameRun full;
    {
      // Kept in its own block so that the limit is lifted before the next case runs normally.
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
  // On Linux every write to /dev/full fails for lack of space, so a hash that cannot be printed
  // must fail the run too.
  EXPECT_EQ(run_game("--headless --frames 5 --hash > /dev/full").status, 1);
}

// A small file system of its own, mounted while this lives (only where mounting is allowed):
// a disk that fills up, or one without free inodes.
class SmallDisk {
 public:
  SmallDisk(const fs::path& at, const std::string& options) : at_(at) {
    fs::create_directories(at);
    mounted_ = ::geteuid() == 0 &&
               std::system(("mount -t tmpfs -o " + options + " tmpfs '" + at.string() + "' 2>/dev/null").c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) std::system(("umount '" + at_.string() + "'").c_str());
  }
  bool mounted() const { return mounted_; }

 private:
  fs::path at_;
  bool mounted_ = false;
};

// One rule for every file an option names: a frame the run never reaches gives status 1 and the
// file's name; a folder that does not exist or an empty name gives status 2 before the start;
// a write that fails (a full disk, no inodes left) gives status 1 and names every failed file.
TEST(CommandLine, OutputOptionsFollowOneRule) {
  const fs::path dir = scratch();
  struct Option {
    const char* name;
    bool at_frame;  // FRAME:FILE
  } options[] = {{"--state", true},       {"--screenshot", true}, {"--draw-log", true},
                 {"--hash-every", false}, {"--sound-log", false}, {"--save-replay", false}};
  auto arg = [](const Option& o, const std::string& file) {
    return std::string(o.name) + " '" + (o.at_frame ? "10:" : "") + file + "'";
  };
  const std::string run = "--headless --play --frames 20 ";
  fs::remove(dir / "full");
  fs::create_symlink("/dev/full", dir / "full");

  // A disk filled to the last byte, and one whose inodes are used up.
  SmallDisk full_disk(dir / "disk", "size=64k");
  if (full_disk.mounted())
    std::system(("cat /dev/zero > '" + (dir / "disk/filler").string() + "' 2>/dev/null").c_str());
  SmallDisk no_inodes(dir / "inodes", "size=1m,nr_inodes=2");
  if (no_inodes.mounted()) std::ofstream(dir / "inodes/last");
  if (!full_disk.mounted() || !no_inodes.mounted()) std::printf("no tmpfs can be mounted here: only /dev/full\n");

  struct Case {
    std::string what;
    std::string args;
    int status;
    std::string named;
  };
  std::vector<Case> cases;
  for (const Option& o : options) {
    const std::string n = o.name;
    if (o.at_frame)
      cases.push_back({n + " frame never reached", "--headless --play --frames 5 " + arg(o, "f"), 1, "'f'"});
    cases.push_back({n + " missing folder", run + arg(o, "nowhere/f"), 2, "'nowhere'"});
    cases.push_back(
        {n + " empty name", run + arg(o, ""), 2, o.at_frame ? "expected FRAME:FILE" : "an empty file name"});
    // Saving replaces the file through a temporary one beside it, so /dev/full is no disk for it.
    if (n != "--save-replay") cases.push_back({n + " /dev/full", run + arg(o, "full"), 1, "'full'"});
    if (full_disk.mounted())
      cases.push_back({n + " full disk", run + arg(o, (dir / "disk/f").string()), 1, (dir / "disk/f").string()});
    if (no_inodes.mounted())
      cases.push_back({n + " no inodes", run + arg(o, (dir / "inodes/f").string()), 1, (dir / "inodes/f").string()});
  }
  for (const Case& c : cases) {
    const GameRun r = run_game(c.args);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.named), std::string::npos) << c.what << ": " << c.args << "\n" << r.out;
    if (c.status == 2) {
      EXPECT_EQ(r.out.find("cannot write"), std::string::npos) << c.what << ": refused first";
    }
  }
  // Several files on one full disk: each of them is named, also those failing after the first.
  const GameRun several = run_game(run + "--hash-every full --state 10:full --screenshot 10:p.png --sound-log full");
  EXPECT_EQ(several.status, 1);
  for (const char* named : {"hash file 'full'", "state file 'full'", "sound log 'full'"})
    EXPECT_NE(several.out.find(named), std::string::npos) << named << "\n" << several.out;
  if (full_disk.mounted()) {
    const std::string d = (dir / "disk").string();
    const GameRun all = run_game(run + "--hash-every " + d + "/h.txt --state 10:" + d + "/s.json --screenshot 10:" + d +
                                 "/p.png --save-replay " + d + "/r.dat");
    EXPECT_EQ(all.status, 1);
    for (const char* file : {"/h.txt'", "/s.json'", "/r.dat'"})
      EXPECT_NE(all.out.find(d + file), std::string::npos) << file << "\n" << all.out;
  }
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
