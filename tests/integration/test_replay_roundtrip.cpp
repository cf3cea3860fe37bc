// Recorded games played back as the attract demo reproduce every play frame's world hash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "support/run_game.h"

namespace nova {
namespace {

namespace fs = std::filesystem;

using test::GameFolder;
using test::run_game;
using test::write_text;

struct FrameHash {
  long frame = 0;
  long stage_clock = 0;
  std::string hash;
  bool operator==(const FrameHash&) const = default;
};

std::vector<FrameHash> read_hashes(const fs::path& file) {
  std::vector<FrameHash> lines;
  std::ifstream in(file);
  FrameHash h;
  while (in >> h.frame >> h.stage_clock >> h.hash) lines.push_back(h);
  return lines;
}

struct Script {
  const char* name;
  std::int32_t seed;
  long frames;
  std::string keys;
};

// Moves and fires about, with all buttons, holds and quick taps.
std::string varied_script() {
  return "2 up,c\n60 up,left,c\n200 left,c,x\n201 left,c\n400 right,x\n401 right\n600 down,z\n"
         "601 down\n800 c,s\n900 -\n901 c\n902 -\n903 c\n1200 up,right,c,x,z,s\n1500 -\n";
}

// A change in every frame from frame 2 on: more changes than the log can hold. The ship keeps
// to the bottom edge, where it lives through the whole run (a lost ship would end the demo).
std::string toggling_script(long last) {
  std::string keys;
  for (long f = 2; f <= last; ++f) keys += std::to_string(f) + (f % 2 == 0 ? " c,down\n" : " down\n");
  return keys;
}

// The recording's play frames against their playback shifted by offset frames: compared from
// frame `first` (2: the first play frame) until the demo returns to the title (its LossTimer
// passed 200, so it ends before the recorded game does) or either run ends.
struct Comparison {
  long first_difference = 0;  // 0: none
  long last_compared = 0;
};

Comparison compare(const std::vector<FrameHash>& recorded, const std::vector<FrameHash>& played, long offset,
                   long first = 2) {
  Comparison c;
  for (const FrameHash& r : recorded) {
    if (r.frame < first) continue;  // the title frames before the game
    const std::size_t at = static_cast<std::size_t>(r.frame + offset - 1);
    if (at >= played.size() || played[at].stage_clock == 0) break;
    FrameHash p = played[at];
    p.frame -= offset;
    if (!(p == r)) {
      c.first_difference = r.frame;
      break;
    }
    c.last_compared = r.frame;
  }
  return c;
}

class ReplayRoundTrip : public ::testing::Test {
 protected:
  // Records the script's game; returns the hash of every frame.
  std::vector<FrameHash> record(const Script& s) {
    write_text(recording / "keys.txt", s.keys);
    EXPECT_EQ(run_game(recording,
                       {"--headless", "--play", "--seed", std::to_string(s.seed), "--inputs", "keys.txt", "--frames",
                        std::to_string(s.frames), "--save-replay", "r.dat", "--hash-every", "hashes.txt"}),
              0);
    return read_hashes(recording / "hashes.txt");
  }
  std::vector<FrameHash> play_back(long frames) {
    fs::copy_file(recording / "r.dat", playback / "r.dat", fs::copy_options::overwrite_existing);
    EXPECT_EQ(run_game(playback, {"--headless", "--demo", "r.dat", "--frames", std::to_string(frames), "--hash-every",
                                  "hashes.txt"}),
              0);
    return read_hashes(playback / "hashes.txt");
  }
  // The saved game as "rd2.dat", loaded with F5 on the title; returns the frame hashes and the
  // first play frame.
  std::vector<FrameHash> play_back_by_f5(long frames, long& first_play) {
    fs::copy_file(recording / "r.dat", playback / "rd2.dat", fs::copy_options::overwrite_existing);
    write_text(playback / "keys.txt", "1 f5\n2 -\n");
    EXPECT_EQ(run_game(playback, {"--headless", "--inputs", "keys.txt", "--frames", std::to_string(frames + 199),
                                  "--hash-every", "hashes.txt"}),
              0);
    std::vector<FrameHash> played = read_hashes(playback / "hashes.txt");
    first_play = 0;
    for (const FrameHash& h : played)
      if (!first_play && h.stage_clock == 1) first_play = h.frame;
    return played;
  }

  GameFolder recording{"nova-replay"}, playback{"nova-replay"};
};

TEST_F(ReplayRoundTrip, EveryPlayFrameMatchesItsRecording) {
  const Script scripts[] = {
      {"varied", 12345, 1300, varied_script()},
      {"seed zero, late start", 0, 900, "300 right,c\n700 x\n800 -\n"},
      // Idle from frame 700 until the ship is lost; the demo ends 200 frames into its loss.
      {"nine-digit seed, lost ship", 987654321, 3000, "2 s\n3 -\n4 z\n5 c,x\n500 left\n700 -\n"},
  };
  for (const Script& s : scripts) {
    const std::vector<FrameHash> recorded = record(s);
    ASSERT_EQ(recorded.size(), static_cast<std::size_t>(s.frames)) << s.name;
    ASSERT_EQ(recorded[1].stage_clock, 1) << s.name;  // play began in frame 2
    const Comparison c = compare(recorded, play_back(s.frames), 0);
    EXPECT_EQ(c.first_difference, 0) << s.name;
    EXPECT_GE(c.last_compared, 300) << s.name;
    if (&s != &scripts[0]) continue;
    // F5 on the title loads the same game and starts it 200 frames later.
    long first_play = 0;
    const std::vector<FrameHash> played = play_back_by_f5(s.frames, first_play);
    EXPECT_EQ(first_play, 201);  // title_counter 6300 in frame 1, the demo's set-up in 201
    const Comparison f5 = compare(recorded, played, first_play - 2);
    EXPECT_EQ(f5.first_difference, 0);
    EXPECT_EQ(f5.last_compared, c.last_compared);
  }
}

TEST_F(ReplayRoundTrip, AGameWithMoreChangesThanTheLogMatchesUpToTheLastRecordedOne) {
  // One change per frame from frame 2: the 4000th is recorded in frame 4001, the 4001st in
  // frame 4002 is not, and the demo keeps the last recorded state from there on.
  const Script s{"toggling", 4242, 4010, toggling_script(4010)};
  const std::vector<FrameHash> recorded = record(s);
  const Comparison c = compare(recorded, play_back(s.frames), 0);
  if (c.first_difference == 0 && c.last_compared < 4002) {
    GTEST_SKIP() << "the ship was lost before its 4001st change (the demo ended after frame " << c.last_compared
                 << "); the script needs to keep it alive longer";
  }
  EXPECT_EQ(c.first_difference, 4002);
}

// A change every 3 frames from frame 100 to 700 (201 of them), then idle until the stage's
// bullets take the ship.
std::string long_game_script() {
  std::string keys;
  for (long f = 100; f <= 700; f += 3) keys += std::to_string(f) + ((f / 3) % 2 ? " -\n" : " c\n");
  return keys;
}
// Five changes early in the stage clock, before the long game's sixth.
std::string short_game_keys(long start) {
  std::string keys;
  const char* held[] = {"-", "left", "-", "right", "-"};
  for (int i = 0; i < 5; ++i) keys += std::to_string(start + 10 * (i + 1)) + " " + held[i] + "\n";
  return keys;
}

// The first frame of the last game in a recording (its stage clock 1 after the frame).
long last_game_start(const std::vector<FrameHash>& recorded) {
  long start = 0;
  for (const FrameHash& h : recorded)
    if (h.stage_clock == 1) start = h.frame;
  return start;
}

TEST_F(ReplayRoundTrip, AShorterGameAfterALongerOneReplaysAsRecorded) {
  // The longer game first in the same run: its ship is lost near frame 2550, fire at 3100
  // answers the game-over prompt and, held, starts the second game from the title.
  const Script both{"two games", 555, 6500, long_game_script() + "3100 c\n" + short_game_keys(3140)};
  const std::vector<FrameHash> recorded = record(both);
  const long second = last_game_start(recorded);
  ASSERT_GT(second, 3100) << "the first game did not end in time";
  const Comparison c = compare(recorded, play_back(4000), 2 - second, second);
  EXPECT_EQ(c.first_difference, 0) << "frame of the recording";
  EXPECT_GT(c.last_compared, second + 2000);

  // The longer game saved in an earlier run and loaded at start as "rd2.dat".
  record({"long", 555, 1000, long_game_script()});
  fs::copy_file(recording / "r.dat", recording / "rd2.dat", fs::copy_options::overwrite_existing);
  const std::vector<FrameHash> short_game = record({"short", 777, 2000, short_game_keys(1)});
  const Comparison after_load = compare(short_game, play_back(2000), 0);
  EXPECT_EQ(after_load.first_difference, 0);
  EXPECT_GT(after_load.last_compared, 1000);
}

TEST_F(ReplayRoundTrip, AFileThatIsNoReplayStartsNoDemo) {
  write_text(playback / "r.dat", "not a replay");
  ASSERT_EQ(run_game(playback, {"--headless", "--demo", "r.dat", "--frames", "50", "--hash-every", "hashes.txt"}), 0);
  for (const FrameHash& h : read_hashes(playback / "hashes.txt")) EXPECT_EQ(h.stage_clock, 0);
}

TEST(ReplaySeedOption, SeedsKeepToTheNineCharactersOfTheHeader) {
  struct Case {
    const char* value;
    ParseResult result;
  } cases[] = {{"999999999", PARSE_RUN},
               {"-99999999", PARSE_RUN},
               {"0", PARSE_RUN},
               {"1000000000", PARSE_ERROR},
               {"-100000000", PARSE_ERROR}};
  for (const Case& c : cases) {
    Options o;
    std::string message;
    std::string a0 = "nova", a1 = "--seed", a2 = c.value;
    char* argv[] = {a0.data(), a1.data(), a2.data()};
    EXPECT_EQ(parse_options(3, argv, o, message), c.result) << c.value;
  }
}

}  // namespace
}  // namespace nova
