// The sound log and the draw log of scripted headless games: what they hold, at which frame,
// and that they come out the same on every run.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/dump_entries.h"
#include "support/run_game.h"

namespace nova {
namespace {

using test::dump_entries;
using test::dump_number;
using test::GameFolder;
using test::read_text;
using test::run_game;

// Fire held from the moment the controls come on, the ship never moving: the first fighters
// fly into the shots, and later the stage's bullets reach the ship.
const char kFireFrom700[] = "1 -\n700 c\n";

struct LogLine {
  long frame = 0;
  std::string operation, rest;
};

std::vector<LogLine> log_lines(const std::string& text) {
  std::vector<LogLine> lines;
  std::istringstream in(text);
  LogLine l;
  while (in >> l.frame >> l.operation && std::getline(in, l.rest)) lines.push_back(l);
  return lines;
}

long field(const std::string& rest, const std::string& key) {
  const std::size_t at = rest.find(key + "=");
  return at == std::string::npos ? -999999 : std::strtol(rest.c_str() + at + key.size() + 1, nullptr, 10);
}

int pan_of(double x) { return static_cast<int>(x * 15.625 - 2500.0); }

// The first line of the channel's tuning, or null.
const LogLine* first_tune(const std::vector<LogLine>& lines, int channel) {
  for (const LogLine& l : lines)
    if (l.operation == "tune_sound" && field(l.rest, "channel") == channel) return &l;
  return nullptr;
}

class SoundLog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new GameFolder("nova-logs");
    test::write_text(*folder / "keys.txt", kFireFrom700);
    for (const char* name : {"a.txt", "b.txt"}) {
      ASSERT_EQ(run_game(*folder, {"--headless", "--play", "--seed", "3", "--inputs", "keys.txt", "--frames", "2400",
                                   "--sound-log", name}),
                0);
    }
    lines = log_lines(read_text(*folder / "a.txt"));
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }
  static inline GameFolder* folder = nullptr;
  static inline std::vector<LogLine> lines;
};

TEST_F(SoundLog, IsTheSameOnEveryRun) {
  EXPECT_EQ(read_text(*folder / "a.txt"), read_text(*folder / "b.txt"));
  EXPECT_GT(lines.size(), 100u);
}

// Start-up starts the title music; the first play frame changes to the stage's piece.
TEST_F(SoundLog, MusicChangesAtTheFirstPlayFrame) {
  std::vector<std::string> music;
  for (const LogLine& l : lines)
    if (l.operation.find("music") != std::string::npos && l.frame <= 2)
      music.push_back(std::to_string(l.frame) + " " + l.operation + l.rest);
  EXPECT_EQ(music, (std::vector<std::string>{"0 stop_music", "0 play_music piece=SOUND\\title.mid", "2 stop_music",
                                             "2 play_music piece=SOUND\\sht.mid"}));
}

// Holding fire from frame 700: the shot sound comes with the volleys, every one untuned and
// started or rewound.
TEST_F(SoundLog, ShotsSoundFromTheFirstVolley) {
  long first = 0;
  int shots = 0;
  for (const LogLine& l : lines) {
    if (l.operation != "play_sound" || field(l.rest, "channel") != 0 || l.frame < 3) continue;
    if (!first) first = l.frame;
    ++shots;
    EXPECT_TRUE(field(l.rest, "mode") == 1 || field(l.rest, "mode") == 2) << l.rest;
  }
  EXPECT_GE(first, 700);
  EXPECT_LT(first, 720);
  EXPECT_GT(shots, 50);
}

// The first explosion and the first hit, each checked against the state of its own frame:
// the explosion's pitch is 25000 with no hand kills and its pan follows the wreck's x; the hit
// is panned by the ship.
TEST_F(SoundLog, ExplosionAndDamageArePitchedAndPannedByTheirSource) {
  const LogLine* blast = first_tune(lines, 2);
  const LogLine* hit = first_tune(lines, 1);
  ASSERT_NE(blast, nullptr);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(field(blast->rest, "frequency"), 25000);
  EXPECT_EQ(field(hit->rest, "frequency"), 0);
  GameFolder at{"nova-logs"};
  test::write_text(at / "keys.txt", kFireFrom700);
  const std::string b = std::to_string(blast->frame), h = std::to_string(hit->frame);
  ASSERT_EQ(run_game(at, {"--headless", "--play", "--seed", "3", "--inputs", "keys.txt", "--frames",
                          std::to_string(std::max(blast->frame, hit->frame)), "--state", b + ":blast.json", "--state",
                          h + ":hit.json"}),
            0);
  // Some explosion of that frame sits where the pan says.
  const std::string explosions = dump_entries(read_text(at / "blast.json")).at("Explosion");
  bool found = false;
  for (std::size_t p = explosions.find("\"x\": "); p != std::string::npos; p = explosions.find("\"x\": ", p + 1)) {
    const double x = std::strtod(explosions.c_str() + p + 5, nullptr);
    found = found || pan_of(x) == field(blast->rest, "pan");
  }
  EXPECT_TRUE(found) << blast->frame << " pan " << field(blast->rest, "pan");
  const auto hit_state = dump_entries(read_text(at / "hit.json"));
  EXPECT_EQ(field(hit->rest, "pan"), pan_of(dump_number(hit_state.at("Player"), "x")));
  EXPECT_EQ(dump_number(hit_state.at("Player"), "life"), 7);
}

// The attract demo makes the same calls as the game it replays, each marked as silenced.
TEST(SoundLogDemo, TheDemoIsLoggedAsSilenced) {
  GameFolder folder{"nova-logs"};
  test::write_text(folder / "keys.txt", kFireFrom700);
  ASSERT_EQ(run_game(folder, {"--headless", "--play", "--seed", "3", "--inputs", "keys.txt", "--frames", "900",
                              "--save-replay", "game.dat"}),
            0);
  ASSERT_EQ(run_game(folder, {"--headless", "--demo", "game.dat", "--frames", "800", "--sound-log", "demo.txt"}), 0);
  int silenced = 0;
  for (const LogLine& l : log_lines(read_text(folder / "demo.txt"))) {
    if (l.operation != "play_sound" && l.operation != "tune_sound") continue;
    EXPECT_EQ(field(l.rest, "silenced"), 1) << l.frame << " " << l.operation << l.rest;
    ++silenced;
  }
  EXPECT_GT(silenced, 10);
}

// The draw log of one frame: the panel's copies from the sprite sheet, the quads with their
// preset and texture, the same text on every run, and nothing for the frames not asked for.
TEST(DrawLog, OneFrameOfPlayCallByCall) {
  GameFolder folder{"nova-logs"};
  for (const char* name : {"a.txt", "b.txt"}) {
    ASSERT_EQ(run_game(folder, {"--headless", "--play", "--seed", "3", "--frames", "400", "--draw-log",
                                std::string("300:") + name}),
              0);
  }
  const std::string log = read_text(folder / "a.txt");
  EXPECT_EQ(log, read_text(folder / "b.txt"));
  // The panel's first label at (15, 0), copied with the colour key.
  EXPECT_NE(log.find(") -> back (15,0,"), std::string::npos) << log.substr(0, 2000);
  EXPECT_NE(log.find("key=1 drawn=1"), std::string::npos);
  EXPECT_NE(log.find("quad preset="), std::string::npos);
  std::istringstream in(log);
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    const bool known = line.rfind("quad ", 0) == 0 || line.rfind("copy ", 0) == 0 || line.rfind("fill ", 0) == 0 ||
                       line.rfind("point ", 0) == 0 || line.rfind("line_strip ", 0) == 0 ||
                       line.rfind("triangle_strip ", 0) == 0 || line.rfind("copy_or ", 0) == 0;
    EXPECT_TRUE(known) << line;
  }
  EXPECT_GT(lines, 20);
}

}  // namespace
}  // namespace nova
