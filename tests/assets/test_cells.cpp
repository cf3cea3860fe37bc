// The table of cells against the painted pictures: every rectangle lies on its page, shows
// painted pixels, and only cells the game makes share do overlap.
#include <gtest/gtest.h>

#include <set>

#include "cells.h"
#include "painted.h"

namespace nova::assets {
namespace {

TEST(CellTable, PixelRectanglesOfTextureFractions) {
  struct Case {
    double u0, v0, u1, v1;
    Rect expected;
  };
  const Case cases[] = {
      {0.625, 0.5, 1.0, 0.625, {160, 128, 256, 160}},       // exact fractions
      {0.377, 0.002, 0.498, 0.123, {96, 0, 128, 32}},       // inset flame frame
      {0.0, 0.499968, 0.468, 0.54684, {0, 128, 120, 140}},  // stored near-whole values
      {0.375, 0.0, 0.6725, 0.125, {96, 0, 173, 32}},        // caption edge inside texel 172
      {0.754, 0.879, 0.871, 0.996, {193, 225, 223, 255}},   // blast ring
  };
  for (const Case& c : cases) {
    const Rect r = uv_rect(c.u0, c.v0, c.u1, c.v1);
    EXPECT_EQ(r.left, c.expected.left) << c.u0;
    EXPECT_EQ(r.top, c.expected.top) << c.v0;
    EXPECT_EQ(r.right, c.expected.right) << c.u1;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.v1;
  }
}

TEST(CellTable, EveryPictureHasCellsAndEveryCellAPicture) {
  std::set<std::string> pages, names;
  for (const Cell& c : cell_table()) {
    EXPECT_NE(find_picture(c.page), nullptr) << c.name << " is on an unknown picture " << c.page;
    // The page is part of the key, so a name may appear again on another page but not twice on the
    // same one.
    EXPECT_TRUE(names.insert(c.page + "/" + c.name).second) << "duplicate cell name " << c.name;
    pages.insert(c.page);
  }
  // The other direction: a picture without any cell is reported as well.
  for (const PictureInfo& p : picture_list()) EXPECT_TRUE(pages.count(p.name)) << p.name << " has no cells";
  EXPECT_EQ(picture_list().size(), 13u + 13 + 2 + 1 + 1 + 16);
}

TEST(CellTable, EveryCellLiesOnItsPage) {
  for (const Cell& c : cell_table()) {
    const PictureInfo* p = find_picture(c.page);
    ASSERT_NE(p, nullptr);
    // Right and bottom are exclusive, so they may equal the page's width and height.
    EXPECT_TRUE(c.rect.left >= 0 && c.rect.top >= 0 && c.rect.right <= p->width && c.rect.bottom <= p->height &&
                !c.rect.empty())
        << c.page << " " << c.name;
  }
}

TEST(CellTable, EveryCellShowsPaintedPixels) {
  for (const Cell& c : cell_table()) {
    const RgbPicture& pic = painted(c.page);
    int shown = 0;
    for (int y = c.rect.top; y < c.rect.bottom; ++y)
      for (int x = c.rect.left; x < c.rect.right; ++x) shown += shows(pic, x, y);
    const int area = c.rect.width() * c.rect.height();
    // A cell blitted without colour key shows every pixel; the others need a visible picture.
    const int needed = c.draw == DrawKind::Blit ? area * 3 / 4 : std::max(1, area / 12);
    EXPECT_GE(shown, needed) << c.page << " " << c.name << ": " << shown << " of " << area << " pixels show";
  }
}

TEST(CellTable, CellsOfDifferentUsesDoNotOverlap) {
  const auto& t = cell_table();
  // Starting j after i visits each pair once and never compares a cell with itself.
  for (std::size_t i = 0; i < t.size(); ++i)
    for (std::size_t j = i + 1; j < t.size(); ++j) {
      // Rectangles on different pages may have equal coordinates without touching.
      if (t[i].page != t[j].page || !overlaps(t[i].rect, t[j].rect)) continue;
      EXPECT_TRUE(uses_may_share(t[i].use, t[j].use)) << t[i].page << ": " << t[i].name << " overlaps " << t[j].name;
    }
}

TEST(CellTable, AnimationFramesDiffer) {
  // Frames of one animation must form a sequence, not repeat one picture.
  for (const Cell& a : cell_table()) {
    if (a.frames < 2 || !a.paint) continue;
    for (const Cell& b : cell_table()) {
      // Only the direct successor is compared, so the last frame is not checked against the first.
      if (&b == &a || b.use != a.use || b.page != a.page || b.frame != a.frame + 1) continue;
      // Frames of different size cannot be compared pixel by pixel and are left out.
      if (b.rect.width() != a.rect.width() || b.rect.height() != a.rect.height()) continue;
      const RgbPicture& pic = painted(a.page);
      // Sum of the absolute channel differences; a single changed channel in one pixel is enough
      // to pass.
      long diff = 0;
      for (int y = 0; y < a.rect.height(); ++y)
        for (int x = 0; x < a.rect.width(); ++x)
          for (int k = 0; k < 3; ++k)
            diff += std::abs(pic.rgb[((a.rect.top + y) * pic.width + a.rect.left + x) * 3 + k] -
                             pic.rgb[((b.rect.top + y) * pic.width + b.rect.left + x) * 3 + k]);
      EXPECT_GT(diff, 0) << a.page << ": " << a.name << " equals " << b.name;
    }
  }
}

}  // namespace
}  // namespace nova::assets
