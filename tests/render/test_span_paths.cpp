// Every family of span loops draws exactly what the one-pixel-at-a-time loops draw, and copies
// keyed rows exactly as they do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "render/raster.h"
#include "render/surface.h"

namespace nova::testing {
namespace {

struct Rng {
  std::uint32_t s;
  std::uint32_t next() {
    s ^= s << 13, s ^= s >> 17, s ^= s << 5;
    return s;
  }
  float uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(next() % 100000) / 100000.0f; }
};

// A page of sprites with black gaps, hard edges and every channel in use, black along the
// page's right column and bottom row so that wrapping neighbours matter. Without sprites it is
// noise with a few black texels everywhere, the last column and row included, so that a texel
// and its neighbour across the page's edge are both seen.
std::vector<std::uint16_t> make_page(Rng& rng, bool sprites = true) {
  std::vector<std::uint16_t> page(256 * 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const int cx = x % 32 - 16, cy = y % 32 - 16;
      const bool outside = sprites && (cx * cx + cy * cy > 13 * 13 || x == 255 || y == 255);
      const bool black = outside || rng.next() % 11 == 0;
      page[y * 256 + x] = black ? 0 : static_cast<std::uint16_t>(rng.next() | 1);
    }
  return page;
}

struct Combination {
  const char* name;
  bool textured, linear;
  raster::BlendKind blend;
};

// The sampling and blend pairs the presets make; each runs keyed and not, Gouraud and flat.
const Combination kCombinations[] = {
    {"flat opaque", false, false, raster::BlendKind::Opaque},
    {"flat add", false, false, raster::BlendKind::Add},
    {"flat alpha", false, false, raster::BlendKind::Alpha},
    {"nearest opaque", true, false, raster::BlendKind::Opaque},
    {"nearest add", true, false, raster::BlendKind::Add},
    {"nearest alpha", true, false, raster::BlendKind::Alpha},
    {"nearest black", true, false, raster::BlendKind::Black},
    {"bilinear opaque", true, true, raster::BlendKind::Opaque},
    {"bilinear add", true, true, raster::BlendKind::Add},
    {"bilinear alpha", true, true, raster::BlendKind::Alpha},
    {"bilinear black", true, true, raster::BlendKind::Black},
};

// A few hundred random quads (sprites at any angle and scale, some off the page's edges, some
// off the target's) and points, drawn through the path given onto a noisy 96 x 80 picture.
Surface draw_scene(raster::SpanPath path, const Combination& c, bool key, bool gouraud, bool sprites = true) {
  EXPECT_TRUE(raster::use_span_path(path));
  Rng rng{0x9E3779B9u};
  static const std::vector<std::uint16_t> sprite_page = [] {
    Rng r{12345};
    return make_page(r);
  }();
  static const std::vector<std::uint16_t> noise_page = [] {
    Rng r{54321};
    return make_page(r, false);
  }();
  const std::vector<std::uint16_t>& page = sprites ? sprite_page : noise_page;
  Surface s(96, 80);
  for (std::uint16_t& p : s.pixels) p = static_cast<std::uint16_t>(rng.next());
  raster::Target t{&s, 90, 80};
  raster::Pipeline p;
  p.texels = c.textured ? page.data() : nullptr;
  p.linear = c.linear;
  p.colour_key = key;
  p.blend = c.blend;
  p.gouraud = gouraud;
  for (int i = 0; i < 300; ++i) {
    float cx = rng.uniform(-10, 100), cy = rng.uniform(-10, 90);
    float half = rng.uniform(0.3f, 30), angle = rng.uniform(0, 6.3f);
    float du = rng.uniform(0.01f, 0.3f), dv = rng.uniform(0.01f, 0.3f);
    float u0 = rng.uniform(-1.2f, 1.2f), v0 = rng.uniform(-1.2f, 1.2f);
    if (i % 4 == 1) {
      // Upright, one texel per pixel from a whole texel on (the page's edges included), where
      // neighbouring texels come in one load.
      angle = 0;
      half = static_cast<float>(1 + rng.next() % 30);
      cx = static_cast<float>(static_cast<int>(cx)), cy = static_cast<float>(static_cast<int>(cy));
      du = dv = 2 * half / 256;
      u0 = static_cast<float>(rng.next() % 300) / 256 - 0.1f, v0 = static_cast<float>(rng.next() % 300) / 256 - 0.1f;
    } else if (i % 4 == 2) {
      angle = 0;  // upright and magnified: a row of pixels on fewer texels
      du = 2 * half / 256 * rng.uniform(0.2f, 1.0f), dv = 2 * half / 256 * rng.uniform(0.2f, 1.5f);
    }
    const float dx[4] = {-1, 1, 1, -1}, dy[4] = {-1, -1, 1, 1};
    QuadVertex q[4];
    for (int k = 0; k < 4; ++k) {
      q[k].sx = cx + half * (dx[k] * std::cos(angle) - dy[k] * std::sin(angle));
      q[k].sy = cy + half * (dx[k] * std::sin(angle) + dy[k] * std::cos(angle));
      q[k].tu = u0 + (dx[k] > 0 ? du : 0);
      q[k].tv = v0 + (dy[k] > 0 ? dv : 0);
      // Often one colour for the whole quad, as sprites have; else any colour per corner.
      q[k].color = i % 3 == 0 && k > 0 ? q[0].color : rng.next();
    }
    if (i % 10 == 9) q[2].sx += rng.uniform(-8, 8);  // not a parallelogram: two triangles
    raster::fill_quad(t, p, q);
    if (i % 4 == 0) raster::draw_point(t, p, q[1]);
  }
  return s;
}

void expect_reference_pixels(bool sprites) {
  const raster::SpanPath before = raster::span_path();
  for (raster::SpanPath path : {raster::SpanPath::Vector, raster::SpanPath::Avx2}) {
    if (!raster::use_span_path(path)) continue;  // AVX2 only where the processor has it
    for (const Combination& c : kCombinations)
      for (bool key : {false, true})
        for (bool gouraud : {false, true}) {
          SCOPED_TRACE(::testing::Message() << "path " << static_cast<int>(path) << ", " << c.name
                                            << (key ? ", keyed" : "") << (gouraud ? ", Gouraud" : ", one colour"));
          const Surface want = draw_scene(raster::SpanPath::Reference, c, key, gouraud, sprites);
          const Surface got = draw_scene(path, c, key, gouraud, sprites);
          int wrong = 0;
          for (int y = 0; y < want.height; ++y)
            for (int x = 0; x < want.width; ++x)
              if (want.at(x, y) != got.at(x, y) && ++wrong <= 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is 0x" << std::hex << got.at(x, y)
                              << ", the reference loops draw 0x" << want.at(x, y);
          EXPECT_EQ(wrong, 0);
        }
  }
  raster::use_span_path(before);
}

TEST(SpanPaths, MatchTheReferenceLoopsPixelForPixel) { expect_reference_pixels(true); }

// Neighbours are fetched in pairs away from the page's last column and row, one by one there.
TEST(SpanPaths, MatchTheReferenceLoopsAcrossThePageEdges) { expect_reference_pixels(false); }

// Rows of every length up to a few groups, at every alignment, whose groups are all black, all
// visible or mixed.
TEST(SpanPaths, KeyedRowCopiesMatchTheReference) {
  const raster::SpanPath before = raster::span_path();
  Rng rng{777};
  std::vector<std::uint16_t> src(4096), base(4096);
  for (std::size_t i = 0; i < src.size(); ++i) {
    const int run = static_cast<int>(i / 16) % 3;  // black, visible, mixed
    const std::uint32_t value = run == 0 ? 0 : run == 1 ? rng.next() | 1 : rng.next() % 3 ? rng.next() : 0;
    src[i] = static_cast<std::uint16_t>(value);
    base[i] = static_cast<std::uint16_t>(rng.next());
  }
  ASSERT_TRUE(raster::use_span_path(raster::SpanPath::Reference));
  const raster::KeyedRowCopy reference = raster::keyed_row_copy();
  for (raster::SpanPath path : {raster::SpanPath::Vector, raster::SpanPath::Avx2}) {
    if (!raster::use_span_path(path)) continue;
    const raster::KeyedRowCopy copy = raster::keyed_row_copy();
    for (int length = 0; length <= 70; ++length)
      for (int offset = 0; offset < 48; offset += 5) {
        std::vector<std::uint16_t> want = base, got = base;
        reference(want.data() + 3, src.data() + offset, length);
        copy(got.data() + 3, src.data() + offset, length);
        ASSERT_EQ(got, want) << "path " << static_cast<int>(path) << ", length " << length << ", offset " << offset;
      }
  }
  raster::use_span_path(before);
}

}  // namespace
}  // namespace nova::testing
