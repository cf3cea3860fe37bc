// The ground the stage is played over: dark and calm enough that every sprite and bullet reads
// against it, with no lights in a bullet's colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "painted.h"

namespace nova::assets {
namespace {

struct Figures {
  double luma = 0;        // mean Rec. 601 luma, 0..255
  double gradient = 0;    // mean of |dx| and |dy| of the luma between neighbouring pixels
  double bullet_hue = 0;  // share of bright, saturated pixels in a hue some bullet uses
};

// Hue in degrees of a bright saturated pixel, or -1 for one too dark or too grey to be taken for
// a bullet.
double vivid_hue(const std::uint8_t* px) {
  const double r = px[0] / 255.0, g = px[1] / 255.0, b = px[2] / 255.0;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  if (hi < 0.45 || (hi - lo) / hi < 0.45) return -1;
  const double d = hi - lo;
  if (hi == r) return 60 * std::fmod((g - b) / d + 6, 6);
  if (hi == g) return 60 * ((b - r) / d + 2);
  return 60 * ((r - g) / d + 4);
}

// The enemies' bullets are orange, red, pink, violet and green, the player's shots pale blue; only
// yellows and deep blues are left to the ground.
bool bullet_hue(double hue) { return hue >= 0 && (hue < 50 || (hue >= 90 && hue < 200) || hue >= 250); }

Figures measure(const RgbPicture& p, int top, int bottom) {
  auto luma = [&](int x, int y) {
    const std::uint8_t* px = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
    return 0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2];
  };
  Figures f;
  long n = 0, hot = 0;
  for (int y = top; y + 1 < bottom; ++y)
    for (int x = 0; x + 1 < p.width; ++x) {
      const double l = luma(x, y);
      f.luma += l;
      f.gradient += (std::fabs(luma(x + 1, y) - l) + std::fabs(luma(x, y + 1) - l)) / 2;
      hot += bullet_hue(vivid_hue(&p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3]));
      ++n;
    }
  f.luma /= n;
  f.gradient /= n;
  f.bullet_hue = static_cast<double>(hot) / n;
  return f;
}

TEST(Playfield, CityPagesAreDarkCalmAndFreeOfBulletColours) {
  // A calm shooter's ground measures a mean luma of 17-24 and a mean gradient of 1.8-2.7; these
  // limits leave a little room above that and keep the city from vanishing below it.
  struct Page {
    const char* name;
    int top, bottom;  // rows of the city (the lower halves of b03 and b04 are coast and chasm)
  };
  const Page pages[] = {{"b03", 0, 240}, {"b04", 0, 240}, {"b05", 0, 480}, {"b06", 0, 480}, {"b07", 0, 480},
                        {"b08", 0, 480}, {"b09", 0, 480}, {"b10", 0, 480}, {"b11", 0, 480}, {"b12", 0, 480}};
  for (const Page& page : pages) {
    const Figures f = measure(painted(page.name), page.top, page.bottom);
    SCOPED_TRACE(::testing::Message() << page.name << ": luma " << f.luma << ", gradient " << f.gradient
                                      << ", bullet hues " << f.bullet_hue * 100 << " %");
    EXPECT_LE(f.luma, 26.0);
    EXPECT_GE(f.luma, 12.0);
    EXPECT_LE(f.gradient, 3.0);
    EXPECT_GE(f.gradient, 1.0);
    EXPECT_LE(f.bullet_hue, 0.0005);
  }
}

// Mean over the pixels of the absolute difference of two pages' Rec. 601 luma, 0..255.
double mean_difference(const RgbPicture& a, const RgbPicture& b) {
  double sum = 0;
  for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
    const double la = 0.299 * a.rgb[i] + 0.587 * a.rgb[i + 1] + 0.114 * a.rgb[i + 2];
    const double lb = 0.299 * b.rgb[i] + 0.587 * b.rgb[i + 1] + 0.114 * b.rgb[i + 2];
    sum += std::fabs(la - lb);
  }
  return sum / static_cast<double>(a.rgb.size() / 3);
}

TEST(Playfield, EveryPageIsAPlaceOfItsOwn) {
  // Neighbouring pages must not be copies of each other: the first sea page carries the launch
  // pier, so it is not the repeating sea page after it, and each city page must read as a place
  // of its own at a glance (they differ by 20-24 levels; the sea and the coast by about 8).
  const char* const pages[] = {"b01", "b02", "b03", "b04", "b05", "b06", "b07", "b08", "b09", "b10", "b11", "b12"};
  for (std::size_t i = 0; i + 1 < std::size(pages); ++i) {
    const double d = mean_difference(painted(pages[i]), painted(pages[i + 1]));
    EXPECT_GE(d, i >= 2 ? 20.0 : 1.0) << pages[i] << " and " << pages[i + 1];
  }
}

TEST(Playfield, MeasureSeesABusyBrightPicture) {
  // The measure itself: a fine checker of orange lamps fails all three limits.
  RgbPicture p{32, 32, std::vector<std::uint8_t>(32 * 32 * 3)};
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if ((x + y) % 2) {
        std::uint8_t* px = &p.rgb[(static_cast<std::size_t>(y) * 32 + x) * 3];
        px[0] = 255, px[1] = 160, px[2] = 40;
      }
  const Figures f = measure(p, 0, 32);
  EXPECT_GT(f.luma, 28.0);
  EXPECT_GT(f.gradient, 3.0);
  EXPECT_GT(f.bullet_hue, 0.4);
}

}  // namespace
}  // namespace nova::assets
