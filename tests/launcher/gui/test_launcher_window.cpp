// The launcher window on a virtual display, from a folder whose path holds a space, a '#' and
// Japanese characters: START, a failed start, the manual pages, QUIT and the close button.
#include <gtest/gtest.h>

#include "launcher/launcher_paths.h"
#include "run_launcher.h"
#include "stand_in_game.h"

namespace nova::launcher {
namespace {

using test::LauncherFolder;
using test::presses;
using test::run_launcher;
namespace fs = std::filesystem;

// Runs the launcher program with scripted presses and judges it by its exit status, its log and
// the files it leaves. Each test makes its own folder, installs the launcher there, adds the game
// or page it needs and then calls run_launcher. This helper looks for a whole log line: it puts a
// newline before the log and around the wanted text, so a longer line that merely contains the
// text does not count.
bool has_line(const std::string& log, const std::string& line) {
  return ("\n" + log).find("\n" + line + "\n") != std::string::npos;
}

TEST(LauncherWindow, StartConvertsRemovesThePageAndStartsTheGame) {
  LauncherFolder folder;
  test::install_launcher(folder);
  test::install_stand_in_game(folder.paths().game);
  nova::test::write_bytes(folder.paths().page, "<html></html>");
  const test::LauncherRun run = run_launcher(folder, presses({"start"}));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(has_line(run.log, "end")) << run.log;
  EXPECT_FALSE(fs::exists(folder.paths().page));
  for (const char* name : PREPARED_PICTURES) EXPECT_TRUE(fs::exists(folder.graph(std::string(name) + ".gfx"))) << name;
  EXPECT_EQ(test::stand_in_record(folder.paths().data), fs::canonical(folder.paths().data).string() + "\n0\n");
}

TEST(LauncherWindow, MissingGameGivesAMessageAndTheLauncherStaysOpen) {
  LauncherFolder folder;
  test::install_launcher(folder);
  const test::LauncherRun run = run_launcher(folder, presses({"start", "close-message", "quit"}));
  EXPECT_EQ(run.status, 0) << run.output;
  // Only the start of the line is compared, so whatever follows the message's opening words is
  // left open.
  EXPECT_NE(run.log.find("press start browser=0 ranking=0 question=0 message=1 line=ゲーム data/nova を起動できません"),
            std::string::npos)
      << run.log;
  EXPECT_TRUE(has_line(run.log, "press close-message browser=0 ranking=0 question=0 message=0 line=")) << run.log;
  EXPECT_TRUE(has_line(run.log, "end")) << run.log;
}

TEST(LauncherWindow, ManualAndViewShowTheirPagesAndTheCloseButtonQuits) {
  LauncherFolder folder;
  test::install_launcher(folder);
  nova::test::write_bytes(folder.paths().page, "<html></html>");
  const test::LauncherRun run = run_launcher(folder, presses({"manual", "close-browser", "view", "close-window"}));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(has_line(run.log, "loaded ok " + file_uri(folder.paths().manual) + " title=NOVA - flight manual"))
      << run.log;
  EXPECT_TRUE(has_line(run.log, "loaded ok " + file_uri(folder.paths().ranking_view) + " title=NOVA - online ranking"))
      << run.log;
  // No quit step was given: close-window is logged as a press of quit. The browser is still 1
  // because view opened it again after close-browser.
  EXPECT_TRUE(has_line(run.log, "press quit browser=1 ranking=0 question=0 message=0 line=")) << run.log;
  EXPECT_TRUE(has_line(run.log, "end")) << run.log;
  EXPECT_FALSE(fs::exists(folder.paths().page));
}

}  // namespace
}  // namespace nova::launcher
