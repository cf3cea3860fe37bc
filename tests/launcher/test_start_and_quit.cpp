// START and QUIT: the submission page removed, the pictures prepared, the game started in its
// data folder without a shell, a failed start reported with the launcher kept open.
#include <gtest/gtest.h>

#include "fake_view.h"
#include "launcher/launcher.h"
#include "launcher_folder.h"
#include "stand_in_game.h"

namespace nova::launcher {
namespace {

using test::FakeView;
using test::LauncherFolder;
namespace fs = std::filesystem;

TEST(StartButton, RemovesThePageConvertsAndStartsTheGameInItsDataFolder) {
  LauncherFolder folder;
  test::install_stand_in_game(folder.paths().game);
  nova::test::write_bytes(folder.paths().page, "<html></html>");
  FakeView view;
  Launcher l(folder.paths(), view);
  l.press(LauncherButton::Start);
  EXPECT_TRUE(view.ended);
  EXPECT_FALSE(fs::exists(folder.paths().page));
  for (const char* name : PREPARED_PICTURES) EXPECT_TRUE(fs::exists(folder.graph(std::string(name) + ".gfx"))) << name;
  EXPECT_EQ(test::stand_in_record(folder.paths().data), fs::canonical(folder.paths().data).string() + "\n0\n");
  // The buttons were insensitive while the pictures were converted.
  ASSERT_FALSE(view.sensitivity.empty());
  EXPECT_FALSE(view.sensitivity.front());
}

TEST(StartButton, FailedStartIsReportedAndTheLauncherStaysOpen) {
  struct Case {
    const char* name;
    bool install;
    mode_t mode;
  };
  for (const Case& c : {Case{"missing", false, 0}, Case{"not executable", true, 0644}}) {
    LauncherFolder folder;
    if (c.install) {
      test::install_stand_in_game(folder.paths().game);
      ::chmod(folder.paths().game.c_str(), c.mode);
    }
    FakeView view;
    Launcher l(folder.paths(), view);
    l.press(LauncherButton::Start);
    EXPECT_FALSE(view.ended) << c.name;
    EXPECT_TRUE(l.state().message) << c.name;
    EXPECT_NE(l.state().message_line.find("data/nova"), std::string::npos) << c.name << ": " << l.state().message_line;
    EXPECT_TRUE(view.sensitivity.back()) << c.name;
    // The pictures were prepared all the same; the player can quit or try again.
    EXPECT_TRUE(fs::exists(folder.graph("title.gfx"))) << c.name;
    EXPECT_TRUE(l.press(LauncherButton::CloseMessage));
    EXPECT_FALSE(l.state().message);
  }
}

TEST(StartButton, DamagedPictureKeepsTheGameFromStarting) {
  LauncherFolder folder;
  test::install_stand_in_game(folder.paths().game);
  nova::test::write_bytes(folder.graph("b09.gfz"), "not a picture");
  FakeView view;
  Launcher l(folder.paths(), view);
  l.press(LauncherButton::Start);
  EXPECT_FALSE(view.ended);
  EXPECT_EQ(l.state().message_line, preparation_failure_line("b09", PrepareFault::Undecodable));
  EXPECT_FALSE(fs::exists(fs::path(folder.paths().data) / "ran.txt"));
}

TEST(QuitButton, RemovesThePageWhenThereIsOneAndEnds) {
  for (bool page : {true, false}) {
    LauncherFolder folder;
    if (page) nova::test::write_bytes(folder.paths().page, "<html></html>");
    FakeView view;
    Launcher l(folder.paths(), view);
    l.press(LauncherButton::Quit);
    EXPECT_TRUE(view.ended);
    EXPECT_FALSE(fs::exists(folder.paths().page));
    EXPECT_TRUE(view.shown.empty());  // no message on the way out
  }
}

}  // namespace
}  // namespace nova::launcher
