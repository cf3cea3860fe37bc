// Games one after another in one run start alike: nothing the first game leaves (a bomb, the
// hand's trail, the boss phase's records) shows in the next one's world, frame for frame.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/run_game.h"

namespace nova {
namespace {

struct FrameHash {
  long frame = 0, stage_clock = 0;
  std::string hash;
};

// Fire held all along answers the game-over prompt and starts the next game from the title, so
// every game of the run sees the same keys until the first throw and bomb of the first game.
const char kScript[] = "2 c\n700 c,z\n701 c\n800 c,x\n801 c\n1300 c,x\n1301 c\n";
constexpr long kSameKeysUntilClock = 698;

TEST(TwoGames, EachGameOfARunStartsLikeTheFirst) {
  test::GameFolder folder{"nova-two-games"};
  test::write_text(folder / "keys.txt", kScript);
  ASSERT_EQ(test::run_game(folder, {"--headless", "--play", "--seed", "24680", "--inputs", "keys.txt", "--frames",
                                    "8000", "--hash-every", "h.txt"}),
            0);
  std::vector<FrameHash> rows;
  std::ifstream in(folder / "h.txt");
  for (FrameHash r; in >> r.frame >> r.stage_clock >> r.hash;) rows.push_back(r);
  std::vector<std::size_t> starts;  // the index of each game's first frame (stage clock 1)
  for (std::size_t i = 1; i < rows.size(); ++i)
    if (rows[i].stage_clock == 1 && rows[i - 1].stage_clock == 0) starts.push_back(i);
  ASSERT_GE(starts.size(), 2u) << "the first game did not end and start another";
  ASSERT_LE(starts[1] + kSameKeysUntilClock, rows.size());
  for (std::size_t g = 1; g < starts.size() && starts[g] + kSameKeysUntilClock <= rows.size(); ++g) {
    for (long k = 0; k < kSameKeysUntilClock; ++k) {
      const std::size_t a = starts[0] + k, b = starts[g] + k;
      ASSERT_EQ(rows[a].stage_clock, rows[b].stage_clock) << "game " << g << ", frame " << rows[b].frame;
      ASSERT_EQ(rows[a].hash, rows[b].hash)
          << "game " << g << " differs at stage clock " << rows[b].stage_clock << " (frame " << rows[b].frame << ")";
    }
  }
}

}  // namespace
}  // namespace nova
