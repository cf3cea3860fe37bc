// The game in a window and in full screen under a virtual X server, on desktops larger and
// smaller than its picture, with its music: the frames are shown and the run ends normally.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/run_game.h"

namespace nova::test {
namespace {

TEST(WindowPicture, ShowsTheFramesOnDesktopsOfEverySize) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  GameFolder folder("nova_window_picture");
  ASSERT_TRUE(folder.made());
  struct Case {
    const char* screen;
    const char* mode;
  } cases[] = {
      {"1280x1024x24", "--window --scale 2"},
      {"1280x1024x24", "--fullscreen"},
      {"600x400x24", "--window --scale 1"},  // shrunk to fit
      {"600x400x24", "--fullscreen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " " + c.mode);
    const GameRun r = run_game_shell(
        folder.path(), std::string(c.mode) + " --play --frames 40",
        // SDL's session-bus connection is never freed; the sanitizer build is told so.
        std::string("LSAN_OPTIONS=suppressions=" NOVA_SOURCE_DIR "/tests/integration/x_display.supp "
                    "NOVA_FPS=1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null xvfb-run -a -s '-screen 0 ") +
            c.screen + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("first frame shown"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("pacing: 40 frames"), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace nova::test
