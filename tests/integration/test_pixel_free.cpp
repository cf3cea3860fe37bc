// Play without pixel work (--no-pixels, as --verify plays) keeps every frame's world hash of a
// drawn run: a boss practice, a stage from its start and a recorded game played back. The
// long comparison (30 games through the boss phase) is scripts/check_pixel_free.sh.
#include <gtest/gtest.h>

#include <string>

#include "support/run_game.h"

namespace nova {
namespace {

using test::GameFolder;
using test::GameRun;
using test::read_text;
using test::run_game_shell;
using test::write_text;

// The hash-every file of one run, drawn or not.
std::string hashes(const GameFolder& folder, const std::string& args, bool pixels) {
  const std::string file = pixels ? "drawn.txt" : "pixel_free.txt";
  const GameRun r =
      run_game_shell(folder.path(), "--headless " + args + (pixels ? "" : " --no-pixels") + " --hash-every " + file);
  EXPECT_EQ(r.status, 0) << args << "\n" << r.out;
  return read_text(folder / file);
}

TEST(PixelFree, EveryFrameHashesAsDrawn) {
  GameFolder folder{"nova-pixel-free"};
  // Steering, volleys, the hand thrown and aimed down, a bomb: the drawing code's random draws
  // (shake, flicker) and its state run in both.
  write_text(folder / "keys.txt",
             "2 c\n60 c,left\n140 c,x\n200 c,right,up\n260 s\n300 z\n320 c,down\n420 x,left\n500 c\n");
  // Real games record their replay for the third run.
  const char* runs[] = {
      "--play --practice-boss --practice-immune --seed 11 --inputs keys.txt --frames 1500",
      "--play --seed 12 --inputs keys.txt --frames 1200 --save-replay r.dat",
      "--demo r.dat --frames 1500",
  };
  for (const char* args : runs) {
    const std::string drawn = hashes(folder, args, true);
    EXPECT_GT(drawn.size(), 1000u * 20) << args;
    EXPECT_EQ(hashes(folder, args, false), drawn) << args;
  }
}

}  // namespace
}  // namespace nova
