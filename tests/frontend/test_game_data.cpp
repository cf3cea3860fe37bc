// The score and collection file: its format, the check that refuses an edited file, partial
// and damaged files, and saves that fail.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "core/random.h"
#include "frontend/game_data.h"
#include "frontend/score_check.h"
#include "game/panel/score.h"
#include "support/temp_folder.h"
#include "support/world.h"

namespace nova {
namespace {

using test::read_bytes;
using test::write_bytes;

// Loads and saves use the bare name gamedata.dat, so each test works in its own temporary folder.
// That folder is a member, so it exists before SetUp resets the game's globals.
class GameData : public ::testing::Test {
 protected:
  void SetUp() override { test::reset_world(1); }

  void set_items(std::initializer_list<int> indices) {
    // All flags are cleared first, so the list given is the whole collection and nothing from an
    // earlier step stays set.
    for (int& flag : CollectedItems) flag = 0;
    for (int i : indices) CollectedItems[i] = 1;
  }

  // A valid file for a high score, salt and the flags, as the game would write it.
  static std::string valid_file(std::int32_t high, std::int32_t salt, const int (&items)[20]) {
    GameDataNumbers n;
    n.high_score = high;
    n.salt = salt;
    // The check is worked out from the same score and salt that go into the file. Changing one of
    // the three without the others gives a head that the load refuses.
    n.check = score_check(high, salt);
    for (int i = 0; i < 20; ++i) n.items[i] = items[i];
    return format_game_data(n);
  }

  test::WorkInTempFolder folder;
};

TEST_F(GameData, SavedFileLoadsBackWithItsLayout) {
  struct Case {
    std::int32_t high;
    std::initializer_list<int> items;
  } cases[] = {{123456, {0, 4, 19}},
               {2147483647, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
               {1, {}}};
  const std::regex layout(R"(-?\d+,-?\d+,\d+, ([01],){9}[01], ([01],){9}[01])");
  for (const Case& c : cases) {
    HighScore = c.high;
    set_items(c.items);
    int saved[20];
    std::copy(std::begin(CollectedItems), std::end(CollectedItems), saved);
    save_game_data();
    const std::string text = read_bytes("gamedata.dat");
    EXPECT_TRUE(std::regex_match(text, layout)) << text;
    EXPECT_GE(ScoreSalt, -SCORE_SALT_SMALL);
    EXPECT_LE(ScoreSalt, SCORE_SALT_SMALL);

    HighScore = 0;
    set_items({});
    load_game_data();
    EXPECT_EQ(HighScore, c.high);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(CollectedItems[i], saved[i]) << i;
  }
}

TEST_F(GameData, SaltAndCheckChangeWithEverySave) {
  HighScore = 5000;
  std::string texts[2];
  for (int k = 0; k < 2; ++k) {
    // The two saves run from seeds 10 and 11 with the same score and flags, so a difference
    // between the texts can come only from the salt and the check.
    seed_random(static_cast<std::uint32_t>(k + 10));
    save_game_data();
    texts[k] = read_bytes("gamedata.dat");
  }
  EXPECT_NE(texts[0], texts[1]);
  EXPECT_EQ(texts[0].substr(0, 5), "5000,");
  // The file on disk is now the second one. Loading it shows that a new salt still comes with a
  // check that fits.
  HighScore = 0;
  load_game_data();
  EXPECT_EQ(HighScore, 5000);
}

TEST_F(GameData, AZeroHighScoreCarriesNoCheck) {
  HighScore = 0;
  set_items({3});
  save_game_data();
  GameDataNumbers n;
  const std::string text = read_bytes("gamedata.dat");
  // parse_game_data returns how many numbers it found: 3 in the head (score, salt, check) and 20
  // flags make 23.
  ASSERT_EQ(parse_game_data(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), n), 23);
  EXPECT_EQ(n.high_score, 0);
  EXPECT_EQ(n.check, 0);
  EXPECT_GE(n.salt, -SCORE_SALT_WIDE);
  EXPECT_LE(n.salt, SCORE_SALT_WIDE);
}

TEST_F(GameData, AnEditedHeadLosesScoreAndCollection) {
  const int items[20] = {1, 0, 1, 0, 0, 0, 0, 1};
  const std::string good = valid_file(50000, 77, items);
  GameDataNumbers n;
  ASSERT_EQ(parse_game_data(reinterpret_cast<const std::uint8_t*>(good.data()), good.size(), n), 23);
  auto edited = [&](int field, int delta) {
    GameDataNumbers e = n;
    (field == 0 ? e.high_score : field == 1 ? e.salt : e.check) += delta;
    return format_game_data(e);
  };
  // Only the first number edited, by text and by value; then the salt and the check.
  const std::string edits[] = {"50001" + good.substr(5), "5000" + good.substr(5), edited(0, 100000), edited(1, 1),
                               edited(2, -1)};
  for (const std::string& text : edits) {
    ASSERT_NE(text, good);
    write_bytes("gamedata.dat", text);
    HighScore = 0;
    load_game_data();
    EXPECT_EQ(HighScore, 0) << text;
    for (int flag : CollectedItems) EXPECT_EQ(flag, 0) << text;
  }
  write_bytes("gamedata.dat", good);
  load_game_data();
  EXPECT_EQ(HighScore, 50000);
  EXPECT_EQ(CollectedItems[7], 1);
}

TEST_F(GameData, NumbersMissingAtTheEndKeepTheirValues) {
  const int on_file[20] = {};  // the file's flags are all 0
  const std::string good = valid_file(777, -3, on_file);
  // Cut after 3, 4, 13, 14 and 22 numbers (at the comma that would follow).
  for (const int kept : {3, 4, 13, 14, 22}) {
    std::size_t cut = 0;
    // After the loop, cut stands just past the comma that follows the last kept number. In
    // "777,-3,..." it goes from 0 to 4 and then 7, and the substr with cut - 1 drops that comma as
    // well.
    for (int k = 0; k < kept; ++k) cut = good.find(',', cut) + 1;
    write_bytes("gamedata.dat", good.substr(0, cut - 1));
    for (int& flag : CollectedItems) flag = 1;  // what memory held before the load
    HighScore = 0;
    load_game_data();
    EXPECT_EQ(HighScore, 777) << kept;
    // The head takes 3 of the kept numbers, so kept - 3 flags were read. With 14 kept, flags 0 to
    // 10 become 0 from the file and flags 11 to 19 keep the 1 from memory.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(CollectedItems[i], i < kept - 3 ? 0 : 1) << kept << " " << i;
  }
  // Without its check the head does not hold: everything is lost.
  write_bytes("gamedata.dat", "777,-3");
  for (int& flag : CollectedItems) flag = 1;
  // Numbers missing from a file keep what memory holds. The check loaded for 777 and -3 just above
  // would therefore complete this file and let it pass, so it is cleared.
  ScoreCheck = 0;
  load_game_data();
  // HighScore was 777 before this load. A refused file sets the score and flags in memory to zero;
  // it does not just leave them alone.
  EXPECT_EQ(HighScore, 0);
  EXPECT_EQ(CollectedItems[0], 0);
}

// The file here is valid, so the larger of the two scores stays: 90000 in memory against 50000 on
// file.
TEST_F(GameData, ALowerStoredScoreDoesNotLowerTheHighScore) {
  const int items[20] = {};
  write_bytes("gamedata.dat", valid_file(50000, 5, items));
  HighScore = 90000;
  load_game_data();
  EXPECT_EQ(HighScore, 90000);
}

TEST_F(GameData, DamagedFilesLoseEverythingWithoutHarm) {
  // A file without numbers leaves the head as memory holds it, which may be 0, 0, 0. That head is
  // refused only as long as the check of a zero score and zero salt is not itself zero.
  static_assert(score_check(0, 0) != 0, "an empty file must not pass the check");
  std::string binary;
  // 131 is odd, so the products run through all 256 byte values, the zero byte included, before
  // they repeat.
  for (int i = 0; i < 5000; ++i) binary.push_back(static_cast<char>((i * 131) % 256));
  const int items[20] = {1, 1};
  const std::string good = valid_file(1234, 9, items);
  // The fourth text is built with an explicit length of 7, because its zero byte would otherwise
  // end the string after "1234".
  const std::string cases[] = {
      "",
      "garbage",
      binary,
      std::string("1234\0,9", 7) + good.substr(6),
      "12345678901" + good.substr(4),  // 11 digits: the first field keeps 10
      "99999999999999999999,1,1",
      std::string(100000, ' ') + "-",
      "-,-,-",
  };
  for (const std::string& text : cases) {
    write_bytes("gamedata.dat", text);
    HighScore = 0;
    ScoreSalt = ScoreCheck = 0;
    // Flags start at 1 so that the zeros expected below must come from the refused load.
    for (int& flag : CollectedItems) flag = 1;
    load_game_data();
    EXPECT_EQ(HighScore, 0) << text.substr(0, 30);
    for (int flag : CollectedItems) EXPECT_EQ(flag, 0) << text.substr(0, 30);
  }
}

// With no file there is nothing to refuse, so score and flags in memory stay. A file that is there
// but damaged would have zeroed both.
TEST_F(GameData, AMissingFileIsAFirstRun) {
  HighScore = 300;
  set_items({2});
  load_game_data();
  EXPECT_EQ(HighScore, 300);
  EXPECT_EQ(CollectedItems[2], 1);
}

TEST_F(GameData, AFailedSaveKeepsThePreviousFile) {
  HighScore = 4000;
  save_game_data();
  const std::string before = read_bytes("gamedata.dat");
  HighScore = 9000;
  {
    // A limit of 10 is far below the length of 23 numbers, so the save fails partway. The block
    // ends the limit before the results are read back.
    test::FileSizeLimit disk_full(10);
    save_game_data();
  }
  EXPECT_EQ(read_bytes("gamedata.dat"), before);
  // No half-written temporary file may stay behind beside the old one.
  EXPECT_EQ(test::folder_entries(), std::vector<std::string>{"gamedata.dat"});
}

// Runs body in a child process that cannot read files of mode 0 (root gives up its rights for
// that: it reads everything); returns the child's exit status, or -1 when it could not drop them.
template <class Body>
int as_ordinary_user(Body body) {
  // The child works on its own copy of memory, so the globals that body changes do not reach the
  // parent. Results come back only through the exit status and files. Status 99 is taken, so body
  // must not return it.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The group goes first: once the user id is given up, the process no longer has the right to
    // change its group.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    const int result = body();
    // _exit skips the usual flushing of stdio, so text still in a buffer would be missing from the
    // files the parent reads.
    std::fflush(nullptr);
    ::_exit(result);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 99) return -1;
  return WEXITSTATUS(status);
}

TEST_F(GameData, AFileThatCannotBeReadIsKeptAsItIs) {
  const int items[20] = {1, 1, 0, 1};
  const std::string stored = valid_file(777777, 12, items);
  write_bytes("gamedata.dat", stored);
  namespace fs = std::filesystem;
  fs::permissions(folder.path(), fs::perms::all);  // the child may write its temporary file
  fs::permissions("gamedata.dat", fs::perms::none);
  // The exit codes tell the failures apart: 10 when stderr could not be redirected, 11 when the
  // load changed score or flags, 0 when the body ran to its end.
  const int status = as_ordinary_user([] {
    if (!std::freopen("errors.txt", "w", stderr)) return 10;
    load_game_data();
    if (HighScore != 0 || CollectedItems[0] != 0) return 11;  // nothing was read: no first run
    HighScore = 1600;
    save_game_data();
    return 0;
  });
  if (status < 0) GTEST_SKIP() << "cannot run as an ordinary user here";
  EXPECT_EQ(status, 0);
  // The parent may be an ordinary user too and needs its rights back before it can compare the
  // content.
  fs::permissions("gamedata.dat", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(read_bytes("gamedata.dat"), stored);
  const std::string errors = read_bytes("errors.txt");
  EXPECT_NE(errors.find("cannot read gamedata.dat"), std::string::npos) << errors;
  // This second message comes from the save, which declines to replace a file whose content was
  // never seen.
  EXPECT_NE(errors.find("gamedata.dat was not read at start"), std::string::npos) << errors;
  EXPECT_EQ(test::folder_entries(), (std::vector<std::string>{"errors.txt", "gamedata.dat"}));
}

// Here the file could be read and was refused for its check, so the next save may replace it. Only
// a file that could not be read is kept.
TEST_F(GameData, ADamagedFileThatWasReadIsReplaced) {
  write_bytes("gamedata.dat", "777777,12,99, 1,1");
  load_game_data();
  EXPECT_EQ(HighScore, 0);
  HighScore = 1600;
  save_game_data();
  GameDataNumbers saved;
  const std::string text = read_bytes("gamedata.dat");
  EXPECT_EQ(parse_game_data(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), saved), 23);
  EXPECT_EQ(saved.high_score, 1600);
}

}  // namespace
}  // namespace nova
