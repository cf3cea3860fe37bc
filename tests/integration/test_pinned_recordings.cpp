// The pinned recordings: real games (tests/integration/pinned/NAME.dat) with the line --verify
// printed for them and the world hash of every 100th frame (NAME.expected). A change of how the
// game plays shows up here; scripts/pin_recordings.sh writes the new outcome on purpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_game.h"

namespace nova {
namespace {

namespace fs = std::filesystem;

using test::GameFolder;
using test::GameRun;
using test::run_game_shell;

const fs::path kPinned = fs::path(NOVA_SOURCE_DIR) / "tests/integration/pinned";

std::vector<std::string> lines(std::istream& in) {
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::vector<fs::path> recordings() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(kPinned))
    if (e.path().extension() == ".dat") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(PinnedRecordings, EachPlaysAsPinned) {
  const std::vector<fs::path> files = recordings();
  ASSERT_FALSE(files.empty()) << kPinned;
  GameFolder folder{"nova-pinned"};
  for (const fs::path& dat : files) {
    const std::string name = dat.stem().string();
    std::ifstream expected_file(kPinned / (name + ".expected"));
    ASSERT_TRUE(expected_file) << name << ": no .expected beside it (scripts/pin_recordings.sh)";
    const std::vector<std::string> expected = lines(expected_file);
    ASSERT_FALSE(expected.empty()) << name;

    const GameRun v = run_game_shell(folder.path(), "--verify '" + dat.string() + "' --hash-every hashes.txt");
    // A game whose log ran out is pinned as not verified (status 1).
    EXPECT_EQ(v.status, expected[0].rfind("verified", 0) == 0 ? 0 : 1) << name << "\n" << v.out;
    std::istringstream printed(v.out);
    const std::vector<std::string> out = lines(printed);
    EXPECT_EQ(out.empty() ? "" : out.back(), expected[0]) << name;

    std::ifstream hash_file(folder / "hashes.txt");
    std::vector<std::string> every_100th;
    for (const std::string& line : lines(hash_file))
      if (std::stol(line) % 100 == 0) every_100th.push_back(line);
    const std::vector<std::string> pinned(expected.begin() + 1, expected.end());
    const auto [at, ignored] = std::mismatch(pinned.begin(), pinned.end(), every_100th.begin(), every_100th.end());
    EXPECT_TRUE(at == pinned.end() && every_100th.size() == pinned.size())
        << name << ": plays differently from '" << (at == pinned.end() ? "its end" : *at)
        << "' on (scripts/pin_recordings.sh writes the new outcome when the change is meant)";
  }
}

}  // namespace
}  // namespace nova
