// The .gfx loader on pictures and damaged files made here, the texture copy through the staging
// page, and which file each slot of the play and title sets receives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/modes.h"
#include "game/world/world.h"
#include "render/display.h"
#include "render/gfx.h"
#include "render/gfx_decode.h"

namespace nova {
namespace {

namespace fs = std::filesystem;

// Builds small bitmap files in memory, writes them to a scratch folder and checks what the loader
// puts into a surface. Damaged files start as good ones with a few bytes changed, and must leave
// the surface as it was. Later tests create a title or play surface set, load files into it and
// identify the file in each slot by its colour. The display, clocks and boss phase are globals
// shared with the code under test, so the fixture clears them, and a set has to exist before its
// slots can be loaded.
struct Bgr {
  std::uint8_t b, g, r;
};

// Stores v low byte first, as bitmap headers need. It overwrites in place, so at + 4 must not pass
// the end of f.
void put32(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) f[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A 24-bit bitmap file: header, then rows (bottom-up unless top_down) of pixel(x, y), where y
// counts from the top of the picture.
std::vector<std::uint8_t> make_gfx(int w, int h, bool top_down, const std::function<Bgr(int, int)>& pixel) {
  // 54 bytes are the 14-byte file header and the 40-byte info header. They start as zero, which
  // leaves the compression field at 30 meaning uncompressed.
  std::vector<std::uint8_t> f(54);
  f[0] = 'B';
  f[1] = 'M';
  // Rows carry no padding here: a row of width 2 takes 6 bytes, where an ordinary bitmap would
  // round it up to 8.
  put32(f, 2, 54 + w * h * 3);
  put32(f, 10, 54);
  put32(f, 14, 40);
  put32(f, 18, static_cast<std::uint32_t>(w));
  // A negative height is how a bitmap marks rows stored from the top down.
  put32(f, 22, static_cast<std::uint32_t>(top_down ? -h : h));
  f[26] = 1;
  f[28] = 24;
  for (int row = 0; row < h; ++row) {
    // With h = 3 and bottom-up order, the first row stored is y = 2, the bottom of the picture.
    const int y = top_down ? row : h - 1 - row;
    for (int x = 0; x < w; ++x) {
      const Bgr p = pixel(x, y);
      f.insert(f.end(), {p.b, p.g, p.r});
    }
  }
  return f;
}

std::uint16_t as565(Bgr p) { return rgb565(p.r, p.g, p.b); }
Bgr pattern(int x, int y) {
  return {static_cast<std::uint8_t>(10 + 40 * x), static_cast<std::uint8_t>(20 + 30 * y),
          static_cast<std::uint8_t>(200)};
}
Bgr solid(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {b, g, r}; }

// A scratch folder as the working directory, as the game runs from its data folder.
class GfxFiles : public ::testing::Test {
 protected:
  // The process id keeps test processes running at the same time out of each other's folder, and
  // remove_all clears anything left under a reused id. The working directory moves because the
  // tests load by relative names such as graph\pic.gfx.
  void SetUp() override {
    old_dir_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("nova_gfx_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "graph");
    fs::current_path(dir_);
    Display = DisplayObjects{};
  }
  // Globals outlive the fixture, so values set by one test would steer the next. The working
  // directory is restored before the scratch folder is deleted, so the process is not left in a
  // removed folder.
  void TearDown() override {
    Display = DisplayObjects{};
    boss_phase = 0;
    EndingClock = 0;
    StageClock = 0;
    fs::current_path(old_dir_);
    fs::remove_all(dir_);
  }
  // A failed ASSERT here returns from this helper only; the calling test records the failure and
  // runs on.
  static void write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  fs::path old_dir_, dir_;
};

TEST_F(GfxFiles, BottomUpPictureLoadsTheRightWayUp) {
  write("graph/pic.gfx", make_gfx(4, 3, false, pattern));
  Surface s(4, 3);
  ASSERT_EQ(load_gfx_file(&s, "graph\\pic.gfx"), 1);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(s.at(x, y), as565(pattern(x, y))) << x << ", " << y;
}

// Expects the same surface as the bottom-up test although the rows are stored in reverse, so only
// the sign of the height can tell the loader which way to go.
TEST_F(GfxFiles, TopDownPictureLoadsTheRightWayUp) {
  write("graph/pic.gfx", make_gfx(4, 3, true, pattern));
  Surface s(4, 3);
  ASSERT_EQ(load_gfx_file(&s, "graph\\pic.gfx"), 1);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(s.at(x, y), as565(pattern(x, y))) << x << ", " << y;
}

TEST_F(GfxFiles, SmallerPictureFillsTheTopLeftCorner) {
  // Two rows of 6 bytes: a loader that skipped padding would misread the second row.
  write("graph/pic.gfx", make_gfx(2, 2, false, pattern));
  Surface s(5, 4);
  std::fill(s.pixels.begin(), s.pixels.end(), 0x1234);
  ASSERT_EQ(load_gfx_file(&s, "graph\\pic.gfx"), 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(s.at(x, y), x < 2 && y < 2 ? as565(pattern(x, y)) : 0x1234);
}

TEST_F(GfxFiles, ColoursAreTruncatedTo565AndNearBlackBecomesTransparent) {
  // (7, 3, 7) is the brightest colour that truncates to 0 in all channels, and (8, 4, 8) the
  // darkest that gives 1 in each. 0x9C, 0x5D, 0x21 become 19, 23 and 4.
  const Bgr pixels[4] = {solid(255, 255, 255), solid(7, 3, 7), solid(8, 4, 8), solid(0x9C, 0x5D, 0x21)};
  write("graph/pic.gfx", make_gfx(4, 1, false, [&](int x, int) { return pixels[x]; }));
  Surface s(4, 1);
  ASSERT_EQ(load_gfx_file(&s, "graph\\pic.gfx"), 1);
  EXPECT_EQ(s.at(0, 0), 0xFFFF);
  EXPECT_EQ(s.at(1, 0), 0) << "truncates to black, the colour key";
  EXPECT_EQ(s.at(2, 0), (1 << 11) | (1 << 5) | 1);
  EXPECT_EQ(s.at(3, 0), (0x9C >> 3) << 11 | (0x5D >> 2) << 5 | (0x21 >> 3));
}

// Pixels are read from byte 54 whatever the header's pixel offset says, so a file with extra
// header data shows that data as pixels and its picture shifted.
TEST_F(GfxFiles, PixelsAreReadFromByte54WhateverTheOffsetField) {
  std::vector<std::uint8_t> f = make_gfx(4, 1, false, pattern);
  const std::vector<std::uint8_t> extra = {0, 0, 255, 1, 2, 3};  // two BGR pixels of header data
  f.insert(f.begin() + 54, extra.begin(), extra.end());
  // The field now points at the real picture, yet the loader is expected to start at 54. The extra
  // 6 bytes become pixels 0 and 1, the picture moves right by two, and its last two pixels are
  // left unread at the end of the file.
  put32(f, 10, 60);
  write("graph/pic.gfx", f);
  Surface s(4, 1);
  ASSERT_EQ(load_gfx_file(&s, "graph\\pic.gfx"), 1);
  EXPECT_EQ(s.at(0, 0), rgb565(255, 0, 0));
  EXPECT_EQ(s.at(1, 0), rgb565(3, 2, 1));
  EXPECT_EQ(s.at(2, 0), as565(pattern(0, 0)));
  EXPECT_EQ(s.at(3, 0), as565(pattern(1, 0)));
}

TEST_F(GfxFiles, NamesResolveWithBackslashesAndAnyCase) {
  // The stored name differs from the requested one in folder case, file case and separator, so a
  // plain open would fail on a case-sensitive file system.
  write("graph/Cap07.GFX", make_gfx(1, 1, false, pattern));
  Surface s(1, 1);
  EXPECT_EQ(load_gfx_file(&s, "GRAPH\\cap07.gfx"), 1);
  EXPECT_EQ(s.at(0, 0), as565(pattern(0, 0)));
}

// apply edits a good file in place and may also change its length.
struct Damage {
  const char* name;
  std::function<void(std::vector<std::uint8_t>&)> apply;
};

// Each damaged file fails to load and leaves the surface exactly as it was.
TEST_F(GfxFiles, DamagedFilesFailAndLeaveTheSurfaceAlone) {
  const Damage damages[] = {
      {"empty file", [](auto& f) { f.clear(); }},
      {"header cut short", [](auto& f) { f.resize(40); }},
      {"header only", [](auto& f) { f.resize(54); }},
      {"last pixel missing", [](auto& f) { f.pop_back(); }},
      {"zero width", [](auto& f) { put32(f, 18, 0); }},
      {"zero height", [](auto& f) { put32(f, 22, 0); }},
      {"negative width", [](auto& f) { put32(f, 18, static_cast<std::uint32_t>(-4)); }},
      {"wider than the surface", [](auto& f) { put32(f, 18, 9); }},
      {"taller than the surface", [](auto& f) { put32(f, 22, 9); }},
      {"top-down taller than the surface", [](auto& f) { put32(f, 22, static_cast<std::uint32_t>(-9)); }},
      {"most negative height", [](auto& f) { put32(f, 22, 0x80000000u); }},
      {"size overflowing 32 bits", [](auto& f) { put32(f, 18, 0x7FFFFFFF), put32(f, 22, 0x7FFFFFFF); }},
      {"32 bits per pixel", [](auto& f) { f[28] = 32; }},
      {"compressed", [](auto& f) { put32(f, 30, 1); }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    std::vector<std::uint8_t> f = make_gfx(4, 4, false, pattern);
    d.apply(f);
    write("graph/bad.gfx", f);
    Surface s(8, 8);
    std::fill(s.pixels.begin(), s.pixels.end(), 0x5555);
    EXPECT_EQ(load_gfx_file(&s, "graph\\bad.gfx"), 0);
    for (std::uint16_t p : s.pixels) ASSERT_EQ(p, 0x5555);
    EXPECT_FALSE(decode_gfx(f.data(), f.size(), s));
    for (std::uint16_t p : s.pixels) ASSERT_EQ(p, 0x5555);
  }
  Surface s(8, 8);
  EXPECT_EQ(load_gfx_file(&s, "graph\\missing.gfx"), 0);
  EXPECT_EQ(load_gfx_file(&s, "graph"), 0) << "a folder";
  EXPECT_EQ(load_gfx_file(nullptr, "graph\\bad.gfx"), 0);
}

TEST_F(GfxFiles, TextureLoadsGoThroughTheStagingPage) {
  // Creates the staging page and the title textures that the loads below write to.
  create_title_surface_set();
  write("graph/red.gfx", make_gfx(256, 256, false, [](int, int) { return solid(255, 0, 0); }));
  load_texture(TEX_TITLETEX1, "graph\\red.gfx");
  // The far corner shows that the copy reaches the end of the 256 x 256 page.
  EXPECT_EQ(texture_surface(1)->at(255, 255), rgb565(255, 0, 0));
  EXPECT_EQ(texture_surface(TEX_STAGING)->at(0, 0), rgb565(255, 0, 0));
  // The copy happens even when the file is missing: the slot gets what staging held.
  load_texture(2, "graph\\missing.gfx");
  EXPECT_EQ(texture_surface(2)->at(10, 10), rgb565(255, 0, 0));
  load_texture(7, "graph\\red.gfx");  // no such page in the title set: nothing happens
}

TEST_F(GfxFiles, TitlePicturesReportTheTextureCopy) {
  write("graph/title.gfx", make_gfx(1, 1, false, [](int, int) { return solid(0, 255, 0); }));
  write("graph/titletex1.gfx", make_gfx(1, 1, false, [](int, int) { return solid(0, 0, 255); }));
  create_title_surface_set();
  EXPECT_EQ(load_title_pictures(), 1);
  EXPECT_EQ(picture_surface(0)->at(0, 0), rgb565(0, 255, 0));
  EXPECT_EQ(texture_surface(TEX_TITLETEX1)->at(0, 0), rgb565(0, 0, 255));
  fs::remove("graph/title.gfx");
  // The result speaks for the texture only: without title.gfx it is still 1, but once the target
  // texture is gone it becomes 0.
  EXPECT_EQ(load_title_pictures(), 1) << "a missing picture does not fail the texture copy";
  Display.textures[TEX_TITLETEX1].reset();
  EXPECT_EQ(load_title_pictures(), 0);
}

// Every file of the play set gets a colour of its own; each slot then shows which file it got.
TEST_F(GfxFiles, PlaySetTablesFollowTheClocksAndTheBossPhase) {
  const char* const files[] = {"bgtex1", "sprite01", "sprite02", "boss01",   "demotex01", "boss02",     "bossj",
                               "boss03", "sprite03", "boss04",   "sprite04", "sprite05",  "b01",        "b02",
                               "b03",    "b04",      "b05",      "b06",      "demo01",    "b07",        "b13",
                               "b08",    "b09",      "b10",      "b11",      "b12",       "sprite2d01", "anim"};
  const int count = static_cast<int>(sizeof files / sizeof files[0]);
  auto colour_of = [](int i) { return solid(static_cast<std::uint8_t>(8 * (i + 1)), 128, 0); };
  for (int i = 0; i < count; ++i)
    write(std::string("graph/") + files[i] + ".gfx", make_gfx(1, 1, false, [&](int, int) { return colour_of(i); }));
  auto file_in = [&](const Surface* s) -> std::string {
    for (int i = 0; i < count; ++i)
      if (s->at(0, 0) == as565(colour_of(i))) return files[i];
    return "none";
  };

  const struct {
    int boss;
    double ending_clock, stage_clock;
    const char* slots[9];     // texture slots 1..8 (9 is never loaded)
    const char* pictures[3];  // pictures 5, 6, 14
  } cases[] = {
      {0,
       0,
       100,
       {"bgtex1", "sprite01", "sprite02", "demotex01", "bossj", "sprite03", "sprite04", "sprite05", "none"},
       {"b06", "b07", "anim"}},
      {0,
       0,
       36250,
       {"bgtex1", "sprite01", "sprite02", "demotex01", "bossj", "sprite03", "sprite04", "sprite05", "none"},
       {"demo01", "b07", "anim"}},
      {0,
       0,
       41151,
       {"bgtex1", "sprite01", "sprite02", "demotex01", "bossj", "sprite03", "sprite04", "sprite05", "none"},
       {"demo01", "b13", "anim"}},
      {1,
       0,
       43000,
       {"bgtex1", "sprite01", "boss01", "boss02", "boss03", "boss04", "sprite04", "sprite05", "none"},
       {"demo01", "b13", "anim"}},
      {1,
       900,
       43000,
       {"bgtex1", "sprite01", "sprite02", "boss02", "boss03", "boss04", "sprite04", "sprite05", "none"},
       {"demo01", "b13", "anim"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "boss " << c.boss << ", ending " << c.ending_clock << ", stage "
                                      << c.stage_clock);
    Display = DisplayObjects{};
    create_play_surface_set();
    boss_phase = c.boss;
    EndingClock = c.ending_clock;
    StageClock = c.stage_clock;
    reload_play_pictures(play_pictures_now());
    for (int slot = 1; slot <= 9; ++slot) EXPECT_EQ(file_in(texture_surface(slot)), c.slots[slot - 1]) << slot;
    const char* fixed[] = {"b01", "b02", "b03", "b04", "b05"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(file_in(picture_surface(i)), fixed[i]);
    EXPECT_EQ(file_in(picture_surface(5)), c.pictures[0]);
    EXPECT_EQ(file_in(picture_surface(6)), c.pictures[1]);
    const char* later[] = {"b08", "b09", "b10", "b11", "b12", "sprite2d01"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(file_in(picture_surface(7 + i)), later[i]);
    EXPECT_EQ(file_in(picture_surface(13)), "none");
    EXPECT_EQ(file_in(picture_surface(14)), c.pictures[2]);
  }
}

// The pictures the asset generator writes, when the data folder has been built.
TEST(GfxGenerated, GeneratorPicturesLoadIntoTheirSurfaces) {
  const struct {
    const char* file;
    int w, h;
  } files[] = {{"graph/sprite01.gfx", 256, 256},
               {"graph/b01.gfx", 320, 480},
               {"graph/anim.gfx", 256, 3840},
               {"graph/title.gfx", 640, 480},
               {"graph/cap04.gfx", 640, 640}};
  const fs::path data = NOVA_DATA_DIR;
  if (!fs::exists(data / "graph" / "sprite01.gfx")) GTEST_SKIP() << "data folder not generated";
  for (const auto& f : files) {
    Surface s(f.w, f.h);
    EXPECT_EQ(load_gfx_file(&s, (data / f.file).c_str()), 1) << f.file;
    EXPECT_TRUE(std::any_of(s.pixels.begin(), s.pixels.end(), [](std::uint16_t p) { return p != 0; })) << f.file;
  }
}

}  // namespace
}  // namespace nova
