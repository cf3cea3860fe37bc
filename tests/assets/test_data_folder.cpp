// The written data folder: every picture file with its size and format, identical bytes on a
// second run, converted pictures equal to the launcher's conversion, and continuous ground.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "cells.h"
#include "data_folder.h"
#include "gfz_writer.h"
#include "painted.h"
#include "pictures.h"

namespace nova::assets {
namespace {

namespace fs = std::filesystem;

fs::path fresh_dir(const std::string& tag) {
  const fs::path p = fs::temp_directory_path() / ("nova_assets_" + tag + "_" + std::to_string(getpid()));
  fs::remove_all(p);
  return p;
}

std::uint64_t fnv1a(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t h = 1469598103934665603ULL;
  for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ULL;
  return h;
}

std::map<std::string, std::uint64_t> hashes(const fs::path& root) {
  std::map<std::string, std::uint64_t> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = fnv1a(*read_file(e.path().string()));
  return out;
}

class DataFolder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    first_ = new fs::path(fresh_dir("a"));
    std::string error;
    ok_ = write_data_folder(first_->string(), true, error);
    ASSERT_TRUE(ok_) << error;
  }
  static void TearDownTestSuite() {
    fs::remove_all(*first_);
    delete first_;
  }
  static fs::path* first_;
  static bool ok_;
};
fs::path* DataFolder::first_ = nullptr;
bool DataFolder::ok_ = false;

TEST_F(DataFolder, EveryPictureIsWrittenWithItsSize) {
  for (const PictureInfo& info : picture_list()) {
    const fs::path gfx = *first_ / "graph" / (info.name + ".gfx");
    const auto bytes = read_file(gfx.string());
    ASSERT_TRUE(bytes.has_value()) << gfx;
    ASSERT_EQ(bytes->size(), 54u + static_cast<std::size_t>(info.width) * info.height * 3) << info.name;
    EXPECT_EQ((*bytes)[0], 'M');
    EXPECT_EQ((*bytes)[1], 'M');
    const auto pic = decode_gfx(*bytes);
    ASSERT_TRUE(pic.has_value()) << info.name;
    EXPECT_EQ(pic->width, info.width);
    EXPECT_EQ(pic->height, info.height);
    EXPECT_EQ(fs::exists(*first_ / "graph" / (info.name + ".gfz")), info.shipped_as_gfz) << info.name;
  }
}

TEST_F(DataFolder, ConvertedPicturesAreTheLaunchersConversion) {
  for (const PictureInfo& info : picture_list()) {
    if (!info.shipped_as_gfz) continue;
    const auto gfz = read_file((*first_ / "graph" / (info.name + ".gfz")).string());
    const auto gfx = read_file((*first_ / "graph" / (info.name + ".gfx")).string());
    ASSERT_TRUE(gfz && gfx) << info.name;
    const auto converted = launcher::gfx_from_gfz(*gfz);
    ASSERT_TRUE(converted.has_value()) << info.name;
    EXPECT_EQ(*converted, *gfx) << info.name;
  }
}

TEST_F(DataFolder, SecondRunGivesIdenticalBytes) {
  const fs::path second = fresh_dir("b");
  std::string error;
  ASSERT_TRUE(write_data_folder(second.string(), true, error)) << error;
  const auto a = hashes(*first_), b = hashes(second);
  fs::remove_all(second);
  EXPECT_GE(a.size(), picture_list().size() + 21);  // pictures, shipped JPEGs, sounds, music, pages
  EXPECT_EQ(a, b);
}

TEST_F(DataFolder, PlainRunShipsTheConvertiblePicturesOnlyAsJpeg) {
  const fs::path plain = fresh_dir("plain");
  std::string error;
  ASSERT_TRUE(write_pictures(plain.string(), false, error)) << error;
  for (const PictureInfo& info : picture_list()) {
    EXPECT_EQ(fs::exists(plain / "graph" / (info.name + ".gfx")), !info.shipped_as_gfz) << info.name;
    EXPECT_EQ(fs::exists(plain / "graph" / (info.name + ".gfz")), info.shipped_as_gfz) << info.name;
  }
  fs::remove_all(plain);
}

TEST(DataFolderErrors, UnwritableFolderIsReportedNotCrashed) {
  // A plain file where the folder should be, and a folder under it.
  const fs::path blocker = fresh_dir("blocker");
  { std::ofstream(blocker.string()) << "x"; }
  for (const fs::path& target : {blocker, blocker / "sub"}) {
    std::string error;
    EXPECT_FALSE(write_data_folder(target.string(), true, error)) << target;
    EXPECT_FALSE(error.empty());
  }
  fs::remove_all(blocker);
}

// Median over the columns of the colour step between row ya of picture a and row yb of b:
// sparse details (a lamp ending at a row) do not move it, a mismatched picture does.
double row_step(const RgbPicture& a, int ya, const RgbPicture& b, int yb) {
  std::vector<int> steps;
  for (int x = 0; x < a.width; ++x) {
    int d = 0;
    for (int k = 0; k < 3; ++k) d += std::abs(a.rgb[(ya * a.width + x) * 3 + k] - b.rgb[(yb * b.width + x) * 3 + k]);
    steps.push_back(d);
  }
  std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
  return steps[steps.size() / 2];
}

TEST(GroundPictures, BottomRowsContinueIntoTheTopOfThePictureBelow) {
  // The page shown above (newer) meets the page below with its bottom row on the other's top row,
  // and the seam must look like any row boundary near it.
  const std::pair<const char*, const char*> seams[] = {
      {"b02", "b01"}, {"b02", "b02"}, {"b03", "b02"}, {"b04", "b03"}, {"b05", "b04"}, {"b06", "b05"}, {"b07", "b06"},
      {"b08", "b07"}, {"b09", "b08"}, {"b10", "b09"}, {"b11", "b10"}, {"b12", "b11"}, {"b13", "b13"}};
  for (auto [upper, lower] : seams) {
    const RgbPicture& a = painted(upper);
    const RgbPicture& b = painted(lower);
    double inside = 0;
    for (int y = 470; y < 479; ++y) inside = std::max(inside, row_step(a, y, a, y + 1));
    for (int y = 0; y < 9; ++y) inside = std::max(inside, row_step(b, y, b, y + 1));
    EXPECT_LE(row_step(a, 479, b, 0), inside * 1.5 + 3) << upper << " over " << lower;
  }
}

TEST(GroundPictures, MismatchedPicturesDoNotPassAsContinuous) {
  // The seam measure must see a jump: the sea's picture put under the city is one.
  const RgbPicture& city = painted("b06");
  const RgbPicture& sea = painted("b01");
  double inside = 0;
  for (int y = 470; y < 479; ++y) inside = std::max(inside, row_step(city, y, city, y + 1));
  EXPECT_GT(row_step(city, 479, sea, 0), inside * 1.5 + 3);
}

}  // namespace
}  // namespace nova::assets
