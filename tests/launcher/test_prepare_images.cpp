// First-start conversion: the progress line, the converted files against the generator's
// prepared pictures, refusals of damaged or missing pictures, and a second run that writes
// nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "fake_view.h"
#include "launcher/gfz_conversion.h"
#include "launcher_folder.h"

namespace nova::launcher {
namespace {

using test::FakeView;
using test::LauncherFolder;
namespace fs = std::filesystem;

std::vector<std::string> graph_listing(const LauncherFolder& f) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(f.paths().graph)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::uint32_t le32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

TEST(PrepareImages, ProgressLineFillsOneBoxPerPairAndTitleComesLast) {
  EXPECT_EQ(progress_line(0), "しばらくお待ちください. □□□□□□□□□□");
  EXPECT_EQ(progress_line(1), "しばらくお待ちください. ■□□□□□□□□□");
  EXPECT_EQ(progress_line(10), "しばらくお待ちください. ■■■■■■■■■■");

  LauncherFolder folder;
  FakeView view;
  PanelState state;
  ASSERT_TRUE(prepare_images(folder.paths(), state, view));
  std::vector<std::string> expected;
  for (int k = 0; k <= 10; ++k) expected.push_back(progress_line(k));
  EXPECT_EQ(view.message_lines(), expected);
  // At the end the panel is hidden and its line emptied.
  EXPECT_FALSE(view.shown.back().message);
  EXPECT_EQ(view.shown.back().message_line, "");
  EXPECT_EQ(state.picture_name, "title");
  EXPECT_EQ(view.events_run, PREPARED_PICTURE_COUNT);  // once before each picture
}

TEST(PrepareImages, ConvertedPicturesEqualTheGeneratorsPreparedOnes) {
  LauncherFolder folder;
  FakeView view;
  PanelState state;
  ASSERT_TRUE(prepare_images(folder.paths(), state, view));
  for (const char* name : PREPARED_PICTURES) {
    const std::string gfx = nova::test::read_bytes(folder.graph(std::string(name) + ".gfx"));
    const std::string want = nova::test::read_bytes(test::build_graph() / (std::string(name) + ".gfx"));
    ASSERT_GE(gfx.size(), 54u) << name;
    EXPECT_TRUE(gfx == want) << name;
    // The game's layout: "MM", pixels from byte 54, 24 bits, no compression, w x h x 3 bytes.
    EXPECT_EQ(gfx.substr(0, 2), "MM") << name;
    EXPECT_EQ(le32(gfx, 10), 54u);
    EXPECT_EQ(gfx[28], 24);
    EXPECT_EQ(le32(gfx, 30), 0u);
    EXPECT_EQ(gfx.size(), 54u + std::size_t{le32(gfx, 18)} * le32(gfx, 22) * 3) << name;
  }
  // Only the pictures and their sources: no scratch or temporary file.
  EXPECT_EQ(graph_listing(folder).size(), 2u * PREPARED_PICTURE_COUNT);
}

TEST(PrepareImages, SecondRunWritesNothingAndRemovesOldScratchFiles) {
  LauncherFolder folder;
  FakeView first_view;
  PanelState state;
  ASSERT_TRUE(prepare_images(folder.paths(), state, first_view));
  std::map<std::string, std::pair<ino_t, long>> before;
  for (const std::string& n : graph_listing(folder)) {
    struct stat st;
    ::stat(folder.graph(n).c_str(), &st);
    before[n] = {st.st_ino, st.st_mtim.tv_nsec + st.st_mtim.tv_sec * 1000000000L};
  }
  // Leftovers of an interrupted conversion by an older launcher.
  nova::test::write_bytes(folder.graph("temp.jpg"), "x");
  nova::test::write_bytes(folder.graph("temp.bmp"), "y");
  FakeView view;
  ASSERT_TRUE(prepare_images(folder.paths(), state, view));
  EXPECT_EQ(view.message_lines(), first_view.message_lines());
  for (const std::string& n : graph_listing(folder)) {
    struct stat st;
    ::stat(folder.graph(n).c_str(), &st);
    EXPECT_EQ(before.at(n), (std::pair<ino_t, long>{st.st_ino, st.st_mtim.tv_nsec + st.st_mtim.tv_sec * 1000000000L}))
        << n;
  }
  EXPECT_EQ(graph_listing(folder).size(), before.size());
}

TEST(PrepareImages, DamagedMissingOrUnwritablePictureIsNamedAndNothingIsLeftHalfWritten) {
  struct Case {
    const char* name;
    const char* picture;
    PrepareFault fault;
    std::string gfz;  // the source's new bytes (missing: removed; unwritable: kept)
  };
  const std::string real = nova::test::read_bytes(test::build_graph() / "b05.gfz");
  const Case cases[] = {
      {"missing", "b05", PrepareFault::Missing, ""},
      {"garbage", "b05", PrepareFault::Undecodable, std::string(4000, '\x37')},
      {"cut short", "b05", PrepareFault::Undecodable, real.substr(0, real.size() / 2)},
      {"empty", "title", PrepareFault::Undecodable, ""},
      // A disk that fills up: the limit lets no converted picture fit, so the first one fails.
      {"disk full", "anim", PrepareFault::Unwritable, ""},
  };
  for (const Case& c : cases) {
    LauncherFolder folder;
    const fs::path gfz = folder.graph(std::string(c.picture) + ".gfz");
    if (c.fault == PrepareFault::Missing) fs::remove(gfz);
    if (c.fault == PrepareFault::Undecodable) nova::test::write_bytes(gfz, c.gfz);
    FakeView view;
    PanelState state;
    bool ok;
    {
      std::unique_ptr<nova::test::FileSizeLimit> full;
      if (c.fault == PrepareFault::Unwritable) full = std::make_unique<nova::test::FileSizeLimit>(1000);
      ok = prepare_images(folder.paths(), state, view);
    }
    EXPECT_FALSE(ok) << c.name;
    EXPECT_TRUE(state.message) << c.name;
    EXPECT_EQ(state.message_line, preparation_failure_line(c.picture, c.fault)) << c.name;
    const std::string named = std::string(c.picture) + (c.fault == PrepareFault::Unwritable ? ".gfx" : ".gfz");
    EXPECT_NE(state.message_line.find(named), std::string::npos) << c.name;
    EXPECT_FALSE(fs::exists(folder.graph(std::string(c.picture) + ".gfx"))) << c.name;
    // The pictures before it were converted; nothing else is in the folder.
    for (const std::string& n : graph_listing(folder))
      EXPECT_TRUE(n.ends_with(".gfz") || n.ends_with(".gfx")) << c.name << ": " << n;
  }
}

TEST(PrepareImages, ConversionRefusesPicturesBeyondAnyTheGameShows) {
  // A valid JPEG header announcing 60000 x 60000 pixels is refused before decoding.
  std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xEA, 0x60, 0xEA, 0x60, 0x03,
                                    0x01, 0x11, 0x00, 0x02, 0x11, 0x00, 0x03, 0x11, 0x00, 0xFF, 0xD9};
  EXPECT_FALSE(decode_jpeg(jpeg).has_value());
  EXPECT_FALSE(gfx_from_gfz({}).has_value());
}

}  // namespace
}  // namespace nova::launcher
