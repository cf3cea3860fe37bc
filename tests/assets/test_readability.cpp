// What a player must tell apart at a glance: enemy shots against the ground they fly over and
// against the fleet that fires them, and items against shots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "cells.h"
#include "painted.h"

namespace nova::assets {
namespace {

const char* const kShots[] = {"round bullet", "pod bullet",   "kind 1 bullet", "kind 2 bullet",
                              "rising shot",  "cross bullet", "spinning shot"};

double linear(std::uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance of an sRGB pixel, as the usual contrast ratio (L1 + 0.05) / (L2 + 0.05) uses it.
double luminance(const RgbPicture& p, int x, int y) {
  const std::uint8_t* px = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
  return 0.2126 * linear(px[0]) + 0.7152 * linear(px[1]) + 0.0722 * linear(px[2]);
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

bool is_shot(const Cell& c) {
  return std::any_of(std::begin(kShots), std::end(kShots), [&](const char* s) { return c.use == s; });
}

// Shown pixels of a cell that touch a hidden pixel or the cell's border: what meets the ground.
template <class Fn>
void for_each_edge_pixel(const Cell& c, Fn&& fn) {
  const RgbPicture& pic = painted(c.page);
  auto on = [&](int x, int y) {
    return x >= c.rect.left && y >= c.rect.top && x < c.rect.right && y < c.rect.bottom && shows(pic, x, y);
  };
  for (int y = c.rect.top; y < c.rect.bottom; ++y)
    for (int x = c.rect.left; x < c.rect.right; ++x)
      if (on(x, y) && (!on(x - 1, y) || !on(x + 1, y) || !on(x, y - 1) || !on(x, y + 1))) fn(pic, x, y);
}

// Contrast ratios (1..21) counted in steps of 0.01: the pairs run into the tens of millions.
struct RatioHistogram {
  std::vector<long> bins = std::vector<long>(2101, 0);
  long total = 0;
  void add(double r) { ++bins[std::min<std::size_t>(2100, static_cast<std::size_t>((r - 1) * 100))], ++total; }
  double percentile(double q) const {
    long seen = 0;
    for (std::size_t i = 0; i < bins.size(); ++i)
      if ((seen += bins[i]) > q * total) return 1 + i / 100.0;
    return 21;
  }
};

TEST(Readability, ShotRimsStandOffTheGround) {
  // Method: every edge pixel of every frame of every enemy-shot cell (the rim, the part of a shot
  // that meets what lies under it) is paired with a grid of pixels (every 9th column and row) of
  // each of the thirteen ground pages; the contrast ratio of each pair goes into one distribution.
  std::vector<double> ground;
  for (int page = 1; page <= 13; ++page) {
    char name[8];
    std::snprintf(name, sizeof name, "b%02d", page);
    const RgbPicture& g = painted(name);
    for (int y = 4; y < g.height; y += 9)
      for (int x = 4; x < g.width; x += 9) ground.push_back(luminance(g, x, y));
  }
  RatioHistogram ratios;
  for (const Cell& c : cell_table()) {
    if (!is_shot(c)) continue;
    for_each_edge_pixel(c, [&](const RgbPicture& pic, int x, int y) {
      const double l = luminance(pic, x, y);
      for (double b : ground) ratios.add(contrast(l, b));
    });
  }
  ASSERT_GT(ratios.total, 0);
  const double median = ratios.percentile(0.5), p10 = ratios.percentile(0.1);
  EXPECT_GE(median, 4.5);
  EXPECT_GE(p10, 3.0);
  RecordProperty("rim_contrast_median", std::to_string(median));
  RecordProperty("rim_contrast_p10", std::to_string(p10));
  std::printf("shot rim contrast over the ground: median %.2f, 10th percentile %.2f\n", median, p10);
}

TEST(Readability, EnemiesStandOffTheCity) {
  // Method: an enemy reads as a whole, so each frame's mean luminance (its shown pixels) is set
  // against the mean luminance of 32 x 32 patches of the city pages (b03-b12, every 16 pixels);
  // the 10th percentile of those ratios, per class, must reach 3:1.
  std::vector<double> patches;
  for (int page = 3; page <= 12; ++page) {
    char name[8];
    std::snprintf(name, sizeof name, "b%02d", page);
    const RgbPicture& g = painted(name);
    for (int y0 = 0; y0 + 32 <= g.height; y0 += 16)
      for (int x0 = 0; x0 + 32 <= g.width; x0 += 16) {
        double sum = 0;
        for (int y = y0; y < y0 + 32; y += 2)
          for (int x = x0; x < x0 + 32; x += 2) sum += luminance(g, x, y);
        patches.push_back(sum / 256);
      }
  }
  const char* const classes[] = {"fighter",   "low flier", "ground gun", "drifter",     "hunter",        "pod ship",
                                 "burst pod", "gunship",   "weaver",     "looper body", "carrier rider", "spinner"};
  for (const char* cls : classes) {
    RatioHistogram ratios;
    for (const Cell& c : cell_table()) {
      if (c.use != cls) continue;
      const RgbPicture& pic = painted(c.page);
      double sum = 0;
      int n = 0;
      for (int y = c.rect.top; y < c.rect.bottom; ++y)
        for (int x = c.rect.left; x < c.rect.right; ++x)
          if (shows(pic, x, y)) sum += luminance(pic, x, y), ++n;
      if (n == 0) continue;
      for (double b : patches) ratios.add(contrast(sum / n, b));
    }
    ASSERT_GT(ratios.total, 0) << cls;
    EXPECT_GE(ratios.percentile(0.1), 3.0) << cls << " (median " << ratios.percentile(0.5) << ")";
  }
}

TEST(Readability, ShotsKeepOutOfTheFleetsOrange) {
  // The fleet's hulls and lamps are orange (hues 10-50 degrees); a shot painted in them hides on
  // the hull that fires it. Of each shot's clearly coloured pixels at most a tenth may be orange.
  for (const char* name : kShots) {
    int coloured = 0, orange = 0;
    for (const Cell& c : cell_table()) {
      if (c.use != name) continue;
      const RgbPicture& pic = painted(c.page);
      for (int y = c.rect.top; y < c.rect.bottom; ++y)
        for (int x = c.rect.left; x < c.rect.right; ++x) {
          const std::uint8_t* px = &pic.rgb[(static_cast<std::size_t>(y) * pic.width + x) * 3];
          const int hi = std::max({px[0], px[1], px[2]}), lo = std::min({px[0], px[1], px[2]});
          if (hi < 80 || hi - lo < hi * 0.35) continue;
          ++coloured;
          double h = 0;
          if (hi == px[0]) h = std::fmod(60.0 * (px[1] - px[2]) / (hi - lo) + 360, 360);
          orange += h >= 10 && h <= 50 && hi == px[0];
        }
    }
    ASSERT_GT(coloured, 0) << name;
    EXPECT_LE(orange, coloured / 10) << name << ": " << orange << " of " << coloured << " coloured pixels orange";
  }
}

TEST(Readability, ItemsWearADarkOutlineAndShotsALightRim) {
  // The dark edge alone tells an item from a shot of the same size and colour.
  struct Bounds {
    double min_luma, max_luma;  // on the mean relative luminance of the edge pixels
  };
  for (const Cell& c : cell_table()) {
    const bool is_item = c.use.rfind("item ", 0) == 0 && c.use.size() <= 7;
    if (!is_item && !is_shot(c)) continue;
    const Bounds k = is_shot(c) ? Bounds{0.25, 1.0} : Bounds{0.0, 0.02};
    double sum = 0;
    int n = 0;
    for_each_edge_pixel(c, [&](const RgbPicture& pic, int x, int y) { sum += luminance(pic, x, y), ++n; });
    ASSERT_GT(n, 0) << c.name;
    EXPECT_GE(sum / n, k.min_luma) << c.name;
    EXPECT_LE(sum / n, k.max_luma) << c.name;
  }
}

TEST(Readability, GameOverPromptReadsAtItsFaintest) {
  // The game blends the prompt over the white-out with the pulse as its alpha, 0 to 254
  // (game_over.cpp); the 16-bit blend works on the stored values. From alpha 160 up (the brighter
  // part of every pulse, about 40 % of its frames) the faintest tenth of the letters against the lightest
  // tenth of the plate's face must keep 4.5:1; below that the whole prompt fades into the white-out, as the pulse asks.
  const Cell* prompt = nullptr;
  for (const Cell& c : cell_table())
    if (c.name == "continue prompt") prompt = &c;
  ASSERT_NE(prompt, nullptr);
  const RgbPicture& pic = painted(prompt->page);
  for (int alpha = 160; alpha <= 254; alpha += 2) {
    std::vector<double> letters, face;
    for (int y = prompt->rect.top; y < prompt->rect.bottom; ++y)
      for (int x = prompt->rect.left; x < prompt->rect.right; ++x) {
        if (!shows(pic, x, y)) continue;
        const double own = luminance(pic, x, y);
        RgbPicture one{1, 1, std::vector<std::uint8_t>(3)};
        for (int k = 0; k < 3; ++k) {
          const int v = pic.rgb[(static_cast<std::size_t>(y) * pic.width + x) * 3 + k];
          one.rgb[k] = static_cast<std::uint8_t>((v * alpha + 255 * (255 - alpha)) / 255);
        }
        const double seen = luminance(one, 0, 0);
        if (own > 0.5) letters.push_back(seen);
        if (own < 0.02) face.push_back(seen);
      }
    ASSERT_FALSE(letters.empty());
    ASSERT_FALSE(face.empty());
    std::sort(letters.begin(), letters.end());
    std::sort(face.begin(), face.end());
    const double faint = letters[letters.size() / 10], light = face[face.size() * 9 / 10];
    EXPECT_GE(contrast(faint, light), 4.5) << "alpha " << alpha;
  }
}

TEST(Readability, MagnifiedCellsAreFlatPixelArtWithADarkOutline) {
  // The arrival's ship (drawn up to eight times its size) and the burst pods (16 texels drawn
  // up to 96 pixels) show every texel as a block: few flat tones, no smooth ramps of near-equal
  // blocks, and the shape closed by a dark outline.
  for (const char* use : {"ship", "burst pod"}) {
    for (const Cell& c : cell_table()) {
      if (c.use != use) continue;
      SCOPED_TRACE(c.name);
      const RgbPicture& pic = painted(c.page);
      std::set<int> tones;
      int shown = 0;
      for (int y = c.rect.top; y < c.rect.bottom; ++y)
        for (int x = c.rect.left; x < c.rect.right; ++x) {
          if (!shows(pic, x, y)) continue;
          ++shown;
          const std::uint8_t* px = &pic.rgb[(static_cast<std::size_t>(y) * pic.width + x) * 3];
          tones.insert(to_rgb565(px[0], px[1], px[2]));
        }
      // Smoothly shaded, the ship's cell held 138-153 tones in about 330 pixels.
      EXPECT_LE(tones.size(), 64u) << "of " << shown << " pixels";
      double edge = 0;
      int n = 0;
      for_each_edge_pixel(c, [&](const RgbPicture& p, int x, int y) { edge += luminance(p, x, y), ++n; });
      ASSERT_GT(n, 0);
      EXPECT_LE(edge / n, 0.02) << "the outline is not dark";
    }
  }
}

}  // namespace
}  // namespace nova::assets
