// Rectangle copies and fills: the device's refusal at every edge, colour key, stretch, brighten.
#include <gtest/gtest.h>

#include "render/blit.h"

namespace nova {
namespace {

// Runs the rectangle copy, stretch and fill routines on small in-memory surfaces and compares
// destination pixels with values worked out in each test. Destinations start out in one background
// colour, so a pixel skipped by the colour key or by a refused call can be told from a written
// one. The usual source gives its pixels different values around one black hole, which exposes
// shifted copies as well as wrong keying. A refused call must return 0 and leave any picture that
// is checked unchanged.
constexpr std::uint16_t kBack = 0x0841;

// A 4 x 4 source whose pixel (x, y) is 1 + x + 4y, except a black (0) pixel at (1, 1).
Surface source() {
  Surface s(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) s.at(x, y) = static_cast<std::uint16_t>(1 + x + 4 * y);
  s.at(1, 1) = 0;
  return s;
}

Surface filled(int w, int h, std::uint16_t c) {
  Surface s(w, h);
  std::fill(s.pixels.begin(), s.pixels.end(), c);
  return s;
}

// (x, y) is where the top-left corner of src lands. The right and bottom of src are exclusive, so
// {0, 0, 4, 4} is the whole source.
struct FastCase {
  const char* name;
  int x, y;
  Rect src;
  bool drawn;
};

// Onto a 6 x 6 destination. Every edge of both rectangles: inside, touching, one pixel beyond.
const FastCase kFastCases[] = {
    {"whole source at the origin", 0, 0, {0, 0, 4, 4}, true},
    {"touching the right and bottom edges", 2, 2, {0, 0, 4, 4}, true},
    {"one beyond the right edge", 3, 0, {0, 0, 4, 4}, false},
    {"one beyond the bottom edge", 0, 3, {0, 0, 4, 4}, false},
    {"one beyond the left edge", -1, 0, {0, 0, 4, 4}, false},
    {"one beyond the top edge", 0, -1, {0, 0, 4, 4}, false},
    {"source left of its surface", 0, 0, {-1, 0, 2, 2}, false},
    {"source above its surface", 0, 0, {0, -1, 2, 2}, false},
    {"source past its right edge", 0, 0, {2, 0, 5, 2}, false},
    {"source past its bottom edge", 0, 0, {0, 2, 2, 5}, false},
    {"part of the source", 1, 2, {1, 1, 3, 4}, true},
    {"empty source", 0, 0, {2, 2, 2, 3}, false},
    {"inverted source", 0, 0, {3, 0, 1, 2}, false},
};

TEST(BltFast, CopiesOrRefusesAtEveryEdge) {
  const Surface src = source();
  // The key must not change which rectangles are refused, so the table runs both ways.
  for (const bool keyed : {false, true}) {
    for (const FastCase& c : kFastCases) {
      SCOPED_TRACE(::testing::Message() << c.name << (keyed ? ", keyed" : ""));
      Surface dst = filled(6, 6, kBack);
      EXPECT_EQ(blt_fast(&dst, c.x, c.y, &src, c.src, keyed), c.drawn ? 1 : 0);
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
          // Maps a destination pixel back to its source. In "part of the source", (2, 4) gives (2
          // - 1 + 1, 4 - 2 + 1) = (2, 3), value 15, and (1, 2) gives the black pixel (1, 1).
          const int sx = x - c.x + c.src.left, sy = y - c.y + c.src.top;
          // Testing drawn first makes a refused case expect background everywhere and keeps
          // out-of-range coordinates away from src.at.
          const bool in = c.drawn && sx >= c.src.left && sx < c.src.right && sy >= c.src.top && sy < c.src.bottom;
          std::uint16_t want = kBack;
          if (in) want = src.at(sx, sy) == 0 && keyed ? kBack : src.at(sx, sy);
          ASSERT_EQ(dst.at(x, y), want) << x << ", " << y;
        }
    }
  }
}

TEST(BltFast, MissingSurfacesAreRefused) {
  Surface s = source();
  EXPECT_EQ(blt_fast(nullptr, 0, 0, &s, {0, 0, 1, 1}, false), 0);
  EXPECT_EQ(blt_fast(&s, 0, 0, nullptr, {0, 0, 1, 1}, false), 0);
}

// Keyed copies of wide rows, where whole blocks of pixels are handled at once.
TEST(BltFast, KeyedWideRowsSkipEveryBlackPixel) {
  Surface src(37, 2), dst = filled(37, 2, kBack);
  // Width 37 leaves 5 pixels over after blocks of 8 or 16, and a black pixel every third column
  // falls at changing places within the blocks.
  for (int x = 0; x < 37; ++x) src.at(x, 1) = x % 3 ? static_cast<std::uint16_t>(100 + x) : 0;
  ASSERT_EQ(blt_fast(&dst, 0, 0, &src, {0, 0, 37, 2}, true), 1);
  for (int x = 0; x < 37; ++x) {
    EXPECT_EQ(dst.at(x, 0), kBack);
    EXPECT_EQ(dst.at(x, 1), x % 3 ? 100 + x : kBack) << x;
  }
}

TEST(Blt, StretchesByTakingThePixelUnderEachCentre) {
  const Surface src = source();
  Surface dst = filled(8, 8, kBack);
  ASSERT_EQ(blt(&dst, {0, 0, 8, 8}, &src, {0, 0, 4, 4}, true), 1);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Doubling puts the centre of column 3 at 3.5 * 0.5 = 1.75, so it takes source column 1, the
      // same as 3 / 2.
      const std::uint16_t s = src.at(x / 2, y / 2);
      ASSERT_EQ(dst.at(x, y), s ? s : kBack) << x << ", " << y;
    }
  Surface small = filled(2, 2, kBack);
  ASSERT_EQ(blt(&small, {0, 0, 2, 2}, &src, {0, 0, 4, 4}, false), 1);
  EXPECT_EQ(small.at(0, 0), src.at(1, 1));  // (0.5 * 2, 0.5 * 2) lands in pixel (1, 1)
  EXPECT_EQ(small.at(1, 1), src.at(3, 3));
}

TEST(Blt, BrightenOrsTheSourceIntoThePicture) {
  Surface src(2, 1), dst = filled(2, 1, 0x8010);
  src.at(0, 0) = 0x0841;
  src.at(1, 0) = 0;
  ASSERT_EQ(blt(&dst, {0, 0, 2, 1}, &src, {0, 0, 2, 1}, true, true), 1);
  // 0x8010 | 0x0841 = 0x8851, while the black source pixel adds no bits.
  EXPECT_EQ(dst.at(0, 0), 0x8851);
  EXPECT_EQ(dst.at(1, 0), 0x8010);
}

TEST(Blt, RefusesRectanglesOutsideEitherSurface) {
  const Surface src = source();
  // Four rectangles cross one edge each and the last has no width. Both surfaces are 4 x 4, so
  // each serves as a bad destination and a bad source.
  const Rect bad[] = {{-1, 0, 3, 3}, {0, -1, 3, 3}, {0, 0, 5, 3}, {0, 0, 3, 5}, {2, 2, 2, 3}};
  for (const Rect& r : bad) {
    Surface dst = filled(4, 4, kBack);
    EXPECT_EQ(blt(&dst, r, &src, {0, 0, 2, 2}, false), 0);
    EXPECT_EQ(blt(&dst, {0, 0, 2, 2}, &src, r, false), 0);
    for (std::uint16_t p : dst.pixels) ASSERT_EQ(p, kBack);
  }
}

TEST(BltFill, FillsTheRectangleOrTheWholeSurface) {
  Surface s = filled(4, 3, kBack);
  const Rect r{1, 1, 3, 2};
  ASSERT_EQ(blt_fill(&s, &r, 0xF800), 1);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(s.at(x, y), (x >= 1 && x < 3 && y == 1) ? 0xF800 : kBack);
  // Reaches column 4 of a surface 4 wide. The fill is refused whole, not clipped, so even (2, 0)
  // keeps its colour.
  const Rect outside{2, 0, 5, 1};
  EXPECT_EQ(blt_fill(&s, &outside, 0), 0);
  EXPECT_EQ(s.at(2, 0), kBack);
  ASSERT_EQ(blt_fill(&s, nullptr, 0x00F0), 1);
  for (std::uint16_t p : s.pixels) ASSERT_EQ(p, 0x00F0);
  EXPECT_EQ(blt_fill(nullptr, nullptr, 0), 0);
}

}  // namespace
}  // namespace nova
