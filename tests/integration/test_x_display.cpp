// The game on a real X server (Xvfb): its picture where it belongs in full screen and in a window,
// with and without a window manager, at start and after F1; a lost display and the stop signals
// end it. The screen is read from the server's own frame buffer file.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/run_game.h"

namespace nova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kScreenWidth = 1024, kScreenHeight = 768;

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    if (::access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Starts argv[0] (looked up on PATH) in dir on the display, without sound; its output goes to log.
// A sanitizer build leaves out the leaks of the libraries that SDL brings in on a display.
pid_t spawn(const fs::path& dir, std::vector<std::string> argv, const std::string& display,
            const fs::path& log = "/dev/null") {
  return test::start_process(dir, std::move(argv), log,
                             {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy",
                              "LSAN_OPTIONS=suppressions=" NOVA_SOURCE_DIR "/tests/integration/x_display.supp"});
}

bool wait_for_file(const fs::path& file, std::chrono::milliseconds limit = 60s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!fs::exists(file)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// An Xvfb server on a display number of its own choosing, its screen mirrored into a file. It
// does not reset when its last client leaves: a game started during a reset finds no display.
class XServer {
 public:
  explicit XServer(const fs::path& dir) : framebuffer_(dir / "Xvfb_screen0") {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      if (ready[1] != 3) ::dup2(ready[1], 3);
      if (!std::freopen((dir / "xvfb.log").c_str(), "w", stderr)) ::_exit(126);
      const std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
      ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-fbdir", dir.c_str(), "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ready[1]);
    // Written once it is ready, the number and its line end apart: the server ends itself if
    // the pipe closes between the two.
    std::string number;
    char c = 0;
    while (::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(ready[0]);
    if (c == '\n' && !number.empty()) display_ = ":" + number;
  }
  ~XServer() { stop(SIGTERM); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& display() const { return display_; }
  const fs::path& framebuffer() const { return framebuffer_; }
  // A server killed outright leaves its lock file and socket behind: they are removed with it.
  void stop(int signal) {
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    if (signal == SIGKILL && !display_.empty()) {
      std::error_code ignored;
      fs::remove("/tmp/.X" + display_.substr(1) + "-lock", ignored);
      fs::remove("/tmp/.X11-unix/X" + display_.substr(1), ignored);
    }
  }

 private:
  fs::path framebuffer_;
  std::string display_;
  pid_t pid_ = -1;
};

struct Rgb {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

std::uint32_t big_endian(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 | static_cast<unsigned char>(b[at + 3]);
}

// The screen as the server shows it: the XWD image of its frame buffer file (32 bits a pixel).
std::optional<Rgb> read_screen(const fs::path& file) {
  const std::string b = test::read_text(file);
  if (b.size() < 100) return std::nullopt;
  auto field = [&](int i) { return big_endian(b, static_cast<std::size_t>(i) * 4); };
  const std::uint32_t header = field(0), width = field(4), height = field(5), byte_order = field(7);
  const std::uint32_t bits = field(11), line = field(12), colours = field(19);
  if (bits != 32) return std::nullopt;
  const std::size_t start = header + colours * 12;
  if (b.size() < start + static_cast<std::size_t>(line) * height) return std::nullopt;
  Rgb screen{static_cast<int>(width), static_cast<int>(height), {}};
  screen.pixels.resize(static_cast<std::size_t>(width) * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t at = start + y * line + x * 4;
      std::uint32_t v = 0;
      for (int k = 0; k < 4; ++k) {
        const std::uint32_t byte = static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
        v |= byte_order == 0 ? byte << (8 * k) : byte << (8 * (3 - k));
      }
      screen.pixels[y * width + x] = v & 0xFFFFFF;  // the red, green, blue masks of a 24-bit screen
    }
  return screen;
}

std::optional<Rgb> read_png(const fs::path& file) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;
  Rgb picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  for (std::size_t i = 0; i < rgb.size(); i += 3)
    picture.pixels.push_back(static_cast<std::uint32_t>(rgb[i]) << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  return picture;
}

// Whether picture, each pixel a scale x scale block, covers the screen at (left, top).
bool shown_at(const Rgb& screen, const Rgb& picture, int scale, int left, int top) {
  if (left + picture.width * scale > screen.width || top + picture.height * scale > screen.height) return false;
  for (int y = 0; y < picture.height * scale; ++y)
    for (int x = 0; x < picture.width * scale; ++x)
      if (screen.at(left + x, top + y) != picture.at(x / scale, y / scale)) return false;
  return true;
}

struct Match {
  long frame = 0;
  int left = -1, top = -1;
};

// The screenshot among frames first..last that the screen shows at the given scale, and where.
Match find_shown_frame(const Rgb& screen, const fs::path& folder, long first, long last, int scale) {
  for (long f = first; f <= last; ++f) {
    const auto shot = read_png(folder / ("s" + std::to_string(f) + ".png"));
    if (!shot) continue;
    for (int top = 0; top < screen.height; ++top)
      for (int left = 0; left < screen.width; ++left)
        if (screen.at(left, top) == shot->at(0, 0) && shown_at(screen, *shot, scale, left, top)) return {f, left, top};
  }
  return {};
}

class XDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!on_path("Xvfb")) GTEST_SKIP() << "no Xvfb";
    x_.emplace(folder.path());
    if (x_->display().empty()) GTEST_SKIP() << "Xvfb did not start";
  }
  void TearDown() override {
    if (wm_ > 0) {
      ::kill(wm_, SIGTERM);
      ::waitpid(wm_, nullptr, 0);
    }
  }
  // The pointer goes to the corner, where no playfield lies: the server draws the cursor of the
  // window below it into the picture.
  void park_pointer() {
    const pid_t tool = spawn(
        folder.path(), {"xdotool", "mousemove", std::to_string(kScreenWidth - 1), std::to_string(kScreenHeight - 1)},
        x_->display());
    EXPECT_EQ(test::wait_for_exit(tool, 10s), 0) << "xdotool";
  }
  void start_window_manager() {
    wm_ = spawn(folder.path(), {"openbox"}, x_->display());
    std::this_thread::sleep_for(700ms);  // until it manages the screen
  }
  pid_t start_game(std::vector<std::string> args) {
    args.insert(args.begin(), NOVA_GAME_BINARY);
    return spawn(folder.path(), args, x_->display(), folder / "game.log");
  }
  void press_f1() {
    const pid_t tool =
        spawn(folder.path(), {"xdotool", "search", "--name", "KORVA-LUMEN NOVA", "windowfocus", "--sync", "key", "F1"},
              x_->display());
    EXPECT_EQ(test::wait_for_exit(tool, 10s), 0) << "xdotool";
  }

  test::GameFolder folder{"nova-x"};
  std::optional<XServer> x_;
  pid_t wm_ = -1;
};

// Play frames of each stretch are saved as screenshots; the game is stopped while one of them is
// on the screen, and the screen must show one of them, pixel for pixel (at scale 1: on 1024 x 768 no
// larger one fits). Full screen centres a 640 x 480 logical screen whose middle 320 columns are
// the playfield. A window shown twice, with full screen between, stands at the same place.
TEST_F(XDisplay, ThePlayfieldIsShownWholeInEveryModeWithAndWithoutAWindowManager) {
  const bool have_tools = on_path("xdotool") && on_path("openbox");
  if (!have_tools) GTEST_SKIP() << "needs xdotool and openbox";
  constexpr int kScale = 1;
  const long stretches[3] = {40, 90, 140};
  for (const bool managed : {false, true}) {
    for (const bool windowed : {false, true}) {
      SCOPED_TRACE(std::string(managed ? "with" : "without") + " a window manager, starting " +
                   (windowed ? "in a window" : "full screen"));
      if (managed && wm_ < 0) start_window_manager();
      std::vector<std::string> args = {"--play", "--frames", "100000"};
      if (windowed) args.push_back("--window");
      for (long first : stretches)
        for (long f = first; f <= first + 16; ++f) {
          args.push_back("--screenshot");
          args.push_back(std::to_string(f) + ":s" + std::to_string(f) + ".png");
        }
      test::RunningProcess game(start_game(args));
      bool full_screen = !windowed;
      Match window_place;  // where the window showed the playfield first
      for (long first : stretches) {
        park_pointer();  // SDL may have moved it on a mode change
        ASSERT_TRUE(wait_for_file(folder / ("s" + std::to_string(first + 4) + ".png")))
            << test::read_text(folder / "game.log");
        game.signal(SIGSTOP);
        std::this_thread::sleep_for(300ms);  // the server draws what it was sent
        const auto screen = read_screen(x_->framebuffer());
        game.signal(SIGCONT);
        ASSERT_TRUE(screen.has_value());
        // The frame on the screen may be one shown before its screenshot was written.
        ASSERT_TRUE(wait_for_file(folder / ("s" + std::to_string(first + 16) + ".png")));
        const Match m = find_shown_frame(*screen, folder.path(), first + 2, first + 15, kScale);
        EXPECT_NE(m.frame, 0) << "no screenshot of frames " << first + 2 << ".." << first + 15 << " is on the screen ("
                              << (full_screen ? "full screen" : "window") << ")";
        if (full_screen && m.frame) {
          EXPECT_EQ(m.left, (kScreenWidth - 640 * kScale) / 2 + 160 * kScale);
          EXPECT_EQ(m.top, (kScreenHeight - 480 * kScale) / 2);
        }
        // Full screen and back leaves the window where it was.
        if (!full_screen && m.frame && window_place.frame) {
          EXPECT_EQ(m.left, window_place.left) << "the window moved after F1, F1";
          EXPECT_EQ(m.top, window_place.top) << "the window moved after F1, F1";
        }
        if (!full_screen && m.frame && !window_place.frame) window_place = m;
        press_f1();
        full_screen = !full_screen;
      }
      game.signal(SIGTERM);
      EXPECT_EQ(game.wait(10s), 0) << test::read_text(folder / "game.log");
      for (const auto& e : fs::directory_iterator(folder.path()))
        if (e.path().extension() == ".png") fs::remove(e.path());
    }
  }
}

// The server goes away under the game: shut down in order, and killed outright.
TEST_F(XDisplay, ALostDisplayEndsTheGame) {
  struct Case {
    int server_signal;
    std::vector<std::string> mode;
  } cases[] = {{SIGTERM, {"--play"}}, {SIGKILL, {"--window"}}};
  for (const Case& c : cases) {
    const fs::path own = folder / ("server" + std::to_string(c.server_signal));
    fs::create_directories(own);
    XServer server(own);
    ASSERT_FALSE(server.display().empty());
    std::vector<std::string> args = {NOVA_GAME_BINARY, "--state", "50:s.json"};
    args.insert(args.end(), c.mode.begin(), c.mode.end());
    fs::remove(folder / "s.json");
    fs::remove(folder / "game.log");
    test::RunningProcess game(spawn(folder.path(), args, server.display(), folder / "game.log"));
    ASSERT_TRUE(wait_for_file(folder / "s.json")) << test::read_text(folder / "game.log");
    server.stop(c.server_signal);
    EXPECT_EQ(game.wait(10s), 1) << strsignal(c.server_signal);
    EXPECT_NE(test::read_text(folder / "game.log").find("connection to the display was lost"), std::string::npos)
        << test::read_text(folder / "game.log");
  }
}

TEST_F(XDisplay, StopSignalsEndTheGameAsClosingTheWindowDoes) {
  struct Case {
    int signal;
    std::vector<std::string> mode;
  } cases[] = {{SIGTERM, {"--play"}}, {SIGINT, {"--window"}}};
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--state", "50:s.json", "--save-replay", "r.dat"};
    args.insert(args.end(), c.mode.begin(), c.mode.end());
    fs::remove(folder / "s.json");
    fs::remove(folder / "r.dat");
    test::RunningProcess game(start_game(args));
    ASSERT_TRUE(wait_for_file(folder / "s.json")) << test::read_text(folder / "game.log");
    game.signal(c.signal);
    EXPECT_EQ(game.wait(10s), 0) << strsignal(c.signal);
    EXPECT_TRUE(fs::exists(folder / "r.dat")) << "the run's end was skipped";
  }
}

// The replay viewer in a window under a window manager, driven by real key presses: the frames
// it shows are listed by --hash-every, and the overlays change the real screen.
class XWatch : public XDisplay {
 protected:
  void key(const std::string& name) {
    const pid_t tool =
        spawn(folder.path(), {"xdotool", "search", "--name", "KORVA-LUMEN NOVA", "windowfocus", "--sync", "key", name},
              x_->display());
    EXPECT_EQ(test::wait_for_exit(tool, 10s), 0) << "xdotool " << name;
  }
  // The frame of the last whole line of the list.
  long last_shown() {
    std::ifstream in(folder / "shown.txt");
    long frame = 0, f = 0;
    std::string clock, hash;
    while (in >> f >> clock >> hash)
      if (hash.size() == 16) frame = f;
    return frame;
  }
  bool shows(long frame, std::chrono::milliseconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (last_shown() != frame) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }
  Rgb screen() {
    std::this_thread::sleep_for(300ms);  // the server draws what it was sent
    const auto s = read_screen(x_->framebuffer());
    EXPECT_TRUE(s.has_value());
    return s ? *s : Rgb{};
  }
  long frames_in(std::chrono::milliseconds span) {
    const long from = last_shown();
    std::this_thread::sleep_for(span);
    return last_shown() - from;
  }
};

TEST_F(XWatch, EveryViewerKeyActsOnAWatchedReplay) {
  if (!on_path("xdotool") || !on_path("openbox")) GTEST_SKIP() << "needs xdotool and openbox";
  test::write_text(folder / "keys.txt", "2 c\n3900 -\n");
  ASSERT_EQ(test::run_game(folder, {"--headless", "--play", "--seed", "24680", "--inputs", "keys.txt", "--frames",
                                    "4400", "--save-replay", "r.dat"}),
            0);
  const test::GameRun verified = test::run_game_shell(folder.path(), "--verify r.dat");
  const long end = std::stol(verified.out.substr(verified.out.find("frames=") + 7));
  ASSERT_GT(end, 3000);
  start_window_manager();
  test::RunningProcess game(start_game({"--watch", "r.dat", "--window", "--scale", "1", "--hash-every", "shown.txt"}));
  const auto playing = std::chrono::steady_clock::now() + 30s;
  while (last_shown() < 50 && std::chrono::steady_clock::now() < playing) std::this_thread::sleep_for(5ms);
  ASSERT_GE(last_shown(), 50) << test::read_text(folder / "game.log");
  park_pointer();

  key("space");
  std::this_thread::sleep_for(200ms);
  const long paused = last_shown();
  EXPECT_EQ(frames_in(500ms), 0) << "Space did not pause";
  struct Step {
    const char* key;
    long shown;
  };
  auto press = [&](std::initializer_list<Step> steps) {
    for (const Step& s : steps) {
      key(s.key);
      EXPECT_TRUE(shows(s.shown)) << s.key << ": shows " << last_shown() << " instead of " << s.shown;
    }
  };
  const long middle = 2 + (end - 2) * 5 / 10;
  press({{"period", paused + 1},
         {"Right", paused + 1 + 1600},
         {"Left", paused + 1},
         {"Next", end},
         {"Prior", end - 9600 > 2 ? end - 9600 : 2},
         {"End", end},
         {"1", 2 + (end - 2) / 10},
         {"9", 2 + (end - 2) * 9 / 10},
         {"5", middle}});
  // The overlays, in the middle of the game: each key changes the screen, the frame stays.
  for (const char* overlay : {"h", "i", "b"}) {
    const Rgb before = screen();
    key(overlay);
    EXPECT_NE(screen().pixels, before.pixels) << overlay;
    EXPECT_EQ(last_shown(), middle) << overlay;
  }
  press({{"Home", 2}});
  // The game's own controls do nothing while watching.
  for (const char* control : {"c", "x", "s", "z", "Up", "Down"}) key(control);
  EXPECT_EQ(frames_in(300ms), 0);
  // Eight times the speed, then a quarter (at 160 frames a second: 1280 and 40 frames in one).
  key("plus");
  key("plus");
  key("plus");
  key("space");
  EXPECT_GT(frames_in(1000ms), 400) << "at 8x";
  key("space");
  for (int i = 0; i < 5; ++i) key("minus");
  key("space");
  const long quarter = frames_in(1000ms);
  EXPECT_GT(quarter, 10) << "at 0.25x";
  EXPECT_LT(quarter, 100) << "at 0.25x";
  // F1 keeps working: full screen shows the playfield in the middle of the screen.
  key("space");
  key("F1");
  const Rgb full = screen();
  int lit = 0;
  for (int y = 0; y < full.height; y += 4)
    for (int x = (kScreenWidth - 320) / 2; x < (kScreenWidth + 320) / 2; x += 4) lit += full.at(x, y) != 0;
  EXPECT_GT(lit, 1000) << "the paused frame is not on the full screen";
  key("Escape");
  EXPECT_EQ(game.wait(10s), 0) << test::read_text(folder / "game.log");
}

}  // namespace
}  // namespace nova
