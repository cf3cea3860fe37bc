// Every family of span loops draws exactly what the one-pixel-at-a-time loops draw, and copies
// keyed rows exactly as they do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "render/raster.h"
#include "render/span_reference.h"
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

// How the quads of a scene lie: turned by any angle, or upright with their texture rows along
// the screen rows, as the rectangle sprites, the blast rings and the bomb of the game are.
enum class Shape { Turned, Upright };

// An upright quad from (left, top) to (right, bottom), its texture from (u0, v0) on by (du, dv);
// shear moves the top edge sideways, drop the right edge down (so that the texel row changes
// along a screen row, if only a little).
void upright_quad(QuadVertex* q, float left, float top, float right, float bottom, float shear, float u0, float v0,
                  float du, float dv, float drop = 0) {
  const float x[4] = {left + shear, right + shear, right, left}, y[4] = {top, top + drop, bottom + drop, bottom};
  for (int k = 0; k < 4; ++k) {
    q[k].sx = x[k];
    q[k].sy = y[k];
    q[k].tu = u0 + (k == 1 || k == 2 ? du : 0);
    q[k].tv = v0 + (k >= 2 ? dv : 0);
  }
}

// Corner colours whose channels change evenly across the quad (so that it stays one polygon),
// from rng: the upper left corner's, plus a step to the right and a step down.
void even_colours(QuadVertex* q, Rng& rng) {
  std::uint32_t c[4] = {};
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t base = rng.next() % 128, right = rng.next() % 64, down = rng.next() % 64;
    const std::uint32_t at[4] = {base, base + right, base + right + down, base + down};
    for (int k = 0; k < 4; ++k) c[k] |= at[k] << shift;
  }
  for (int k = 0; k < 4; ++k) q[k].color = c[k];
}

// A few hundred random quads (sprites at any angle and scale, some off the page's edges, some
// off the target's) and points, drawn through the path given onto a noisy 96 x 80 picture.
Surface draw_scene(raster::SpanPath path, const Combination& c, bool key, bool gouraud, bool sprites = true,
                   Shape shape = Shape::Turned) {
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
    if (shape == Shape::Upright) {
      // Rows between the same two texel rows share their filtering along the texel rows. Up to
      // 90 pixels wide and 80 tall over a few texels or many: magnified and shrunk both ways,
      // mirrored and flipped; a third start near the page's last columns or rows; some sheared
      // (by whole pixels per row too, where rows start at the same texel again), some with their
      // right edge a little lower (no longer upright, though each row starts at the same texel
      // and the rows are as long), some drawn twice over.
      const float w = rng.uniform(2, 45), h = rng.uniform(1, 40);
      const float tu0 = i % 3 == 0 ? rng.uniform(0.85f, 1.0f) : u0, tv0 = i % 3 == 1 ? rng.uniform(0.9f, 1.0f) : v0;
      const float tdu = (i % 7 == 0 ? -1 : 1) * rng.uniform(0.005f, i % 4 == 3 ? 1.2f : 0.3f);
      const float tdv = (i % 6 == 0 ? -1 : 1) * rng.uniform(0.002f, i % 5 == 4 ? 0.9f : 0.15f);
      const float shear = i % 5 == 0 ? rng.uniform(-6, 6) : i % 5 == 1 ? std::round(2 * h) : 0;
      const float top = i % 2 ? std::round(cy - h) : cy - h, left = i % 2 ? std::round(cx - w) : cx - w;
      const float drop = i % 5 == 2 ? rng.uniform(-3, 3) : 0;
      upright_quad(q, left, top, left + 2 * w, top + 2 * h, shear, tu0, tv0, tdu, tdv, drop);
      if (i % 3 != 0) even_colours(q, rng);
      raster::fill_quad(t, p, q);
      if (i % 11 == 0) raster::fill_quad(t, p, q);
      continue;
    }
    if (i % 10 == 9) q[2].sx += rng.uniform(-8, 8);  // not a parallelogram: two triangles
    raster::fill_quad(t, p, q);
    if (i % 4 == 0) raster::draw_point(t, p, q[1]);
  }
  return s;
}

void expect_reference_pixels(bool sprites, Shape shape = Shape::Turned) {
  const raster::SpanPath before = raster::span_path();
  for (raster::SpanPath path : {raster::SpanPath::Vector, raster::SpanPath::Avx2}) {
    if (!raster::use_span_path(path)) continue;  // AVX2 only where the processor has it
    for (const Combination& c : kCombinations)
      for (bool key : {false, true})
        for (bool gouraud : {false, true}) {
          SCOPED_TRACE(::testing::Message() << "path " << static_cast<int>(path) << ", " << c.name
                                            << (key ? ", keyed" : "") << (gouraud ? ", Gouraud" : ", one colour"));
          const Surface want = draw_scene(raster::SpanPath::Reference, c, key, gouraud, sprites, shape);
          const Surface got = draw_scene(path, c, key, gouraud, sprites, shape);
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

TEST(SpanPaths, MatchTheReferenceLoopsOnUprightQuads) {
  expect_reference_pixels(true, Shape::Upright);
  expect_reference_pixels(false, Shape::Upright);
}

const raster::BlendKind kBlends[] = {raster::BlendKind::Opaque, raster::BlendKind::Add, raster::BlendKind::Alpha,
                                     raster::BlendKind::Black};

// A noisy picture that every path starts from.
Surface noisy_target() {
  Surface s(96, 80);
  for (std::size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = static_cast<std::uint16_t>(i * 2654435761u >> 7);
  return s;
}

raster::Pipeline bilinear_pipeline(const std::vector<std::uint16_t>& page, raster::BlendKind blend, bool key,
                                   bool gouraud) {
  raster::Pipeline p;
  p.texels = page.data();
  p.linear = true;
  p.colour_key = key;
  p.blend = blend;
  p.gouraud = gouraud;
  return p;
}

// Upright bilinear rows that reach the page's last column and row, where the right and lower
// neighbours wrap to the page's first column and row: from column 244 and a quarter texel more
// each time, over 48 pixels, six rows from texel row 254 to row 0.
TEST(SpanPaths, UprightRowsWrapAtThePageEdges) {
  const raster::SpanPath before = raster::span_path();
  Rng page_rng{4242};
  const std::vector<std::uint16_t> page = make_page(page_rng, false);
  auto draw = [&](raster::SpanPath path, raster::BlendKind blend, bool key, bool gouraud) {
    EXPECT_TRUE(raster::use_span_path(path));
    Surface s = noisy_target();
    raster::Target t{&s, 96, 80};
    const raster::Pipeline p = bilinear_pipeline(page, blend, key, gouraud);
    int y = 0;
    for (float texels_per_pixel : {0.1f, 0.3f, 0.5f, 0.8f, 1.0f}) {
      for (int start = 0; start < 24; ++start) {
        const float u0 = (244 + 0.25f * static_cast<float>(start)) / 256, du = 48 * texels_per_pixel / 256;
        QuadVertex q[4];
        upright_quad(q, static_cast<float>(start), static_cast<float>(y % 74), static_cast<float>(start + 48),
                     static_cast<float>(y % 74 + 6), 0, u0, 254.4f / 256, du, 2.4f / 256);
        const std::uint32_t left = 0xC0FFFFFF, right = gouraud ? 0x4080C0FF : left;
        q[0].color = q[3].color = left;
        q[1].color = q[2].color = right;
        raster::fill_quad(t, p, q);
        y += 3;
      }
    }
    return s.pixels;
  };
  for (raster::BlendKind blend : kBlends)
    for (bool key : {false, true})
      for (bool gouraud : {false, true}) {
        const std::vector<std::uint16_t> want = draw(raster::SpanPath::Reference, blend, key, gouraud);
        for (raster::SpanPath path : {raster::SpanPath::Vector, raster::SpanPath::Avx2}) {
          if (!raster::use_span_path(path)) continue;
          EXPECT_EQ(draw(path, blend, key, gouraud), want)
              << "path " << static_cast<int>(path) << ", blend " << static_cast<int>(blend) << (key ? ", keyed" : "")
              << (gouraud ? ", Gouraud" : "");
        }
      }
  raster::use_span_path(before);
}

// The work shared between rows never outlives its quad: the same quad drawn again after its page
// changed shows the new page.
TEST(SpanPaths, NothingIsKeptFromOneQuadForTheNext) {
  const raster::SpanPath before = raster::span_path();
  auto draw = [](raster::SpanPath path, raster::BlendKind blend, bool key) {
    EXPECT_TRUE(raster::use_span_path(path));
    Rng rng{777};
    std::vector<std::uint16_t> page = make_page(rng, false);
    Surface s = noisy_target();
    raster::Target t{&s, 96, 80};
    const raster::Pipeline p = bilinear_pipeline(page, blend, key, false);
    // Six rows between the same two texel rows: the second quad's rows read exactly what the
    // first quad's read.
    QuadVertex q[4];
    upright_quad(q, 2, 3, 90, 9, 0, 0.1f, 0.2f, 0.05f, 0.0005f);
    for (QuadVertex& v : q) v.color = 0x80FFFFFF;
    std::vector<std::vector<std::uint16_t>> shots;
    for (int pass = 0; pass < 2; ++pass) {
      raster::fill_quad(t, p, q);
      shots.push_back(s.pixels);
      for (std::uint16_t& texel : page) texel = static_cast<std::uint16_t>(texel * 7 + 1);
    }
    return shots;
  };
  for (raster::BlendKind blend : kBlends)
    for (bool key : {false, true}) {
      const auto want = draw(raster::SpanPath::Reference, blend, key);
      if (blend != raster::BlendKind::Black || key) {
        ASSERT_NE(want[0], want[1]);  // the new page shows
      }
      for (raster::SpanPath path : {raster::SpanPath::Vector, raster::SpanPath::Avx2}) {
        if (!raster::use_span_path(path)) continue;
        const auto got = draw(path, blend, key);
        for (std::size_t pass = 0; pass < want.size(); ++pass)
          EXPECT_EQ(got[pass], want[pass]) << "path " << static_cast<int>(path) << ", blend " << static_cast<int>(blend)
                                           << (key ? ", keyed" : "") << ", pass " << pass;
      }
    }
  raster::use_span_path(before);
}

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

// Whole keyed rectangles (a sprite's width, one group, narrower and wider ones) between surfaces
// of different widths, against the reference's rows.
TEST(SpanPaths, KeyedRectCopiesMatchTheReference) {
  const raster::SpanPath before = raster::span_path();
  Rng rng{4242};
  constexpr int kSrcWidth = 64, kDstWidth = 100, kRows = 40;
  std::vector<std::uint16_t> src(kSrcWidth * kRows), base(kDstWidth * kRows);
  for (std::size_t i = 0; i < src.size(); ++i) {
    const int run = static_cast<int>(i / 7) % 3;  // black, visible, mixed
    src[i] = static_cast<std::uint16_t>(run == 0 ? 0 : run == 1 ? rng.next() | 1 : rng.next() % 3 ? rng.next() : 0);
  }
  for (std::uint16_t& p : base) p = static_cast<std::uint16_t>(rng.next());
  ASSERT_TRUE(raster::use_span_path(raster::SpanPath::Reference));
  const raster::KeyedRowCopy reference = raster::keyed_row_copy();
  for (raster::SpanPath path : {raster::SpanPath::Reference, raster::SpanPath::Vector, raster::SpanPath::Avx2}) {
    if (!raster::use_span_path(path)) continue;
    for (int width : {1, 7, 8, 9, 15, 16, 17, 32, 33, 64})
      for (int offset : {0, 3}) {
        const int w = std::min(width, kSrcWidth - offset), h = kRows - 3;
        std::vector<std::uint16_t> want = base, got = base;
        for (int row = 0; row < h; ++row)
          reference(want.data() + (row + 2) * kDstWidth + 5, src.data() + row * kSrcWidth + offset, w);
        raster::keyed_rect_copy()(got.data() + 2 * kDstWidth + 5, kDstWidth, src.data() + offset, kSrcWidth, w, h);
        ASSERT_EQ(got, want) << "path " << static_cast<int>(path) << ", width " << w << ", offset " << offset;
      }
  }
  raster::use_span_path(before);
}

// A primitive of one colour may be drawn with a cheaper blend (or not at all) where that gives
// the same pixels: fully opaque alpha, full colour, added black, fully transparent. A quad laid
// texel for pixel on the screen must land as the reference loop of the blend asked for gives
// each pixel from its own texel, the page wrapping (from column and row first_texel on: from 250,
// a row's first run ends six texels before the page does).
template <raster::BlendKind B, bool Key>
void reference_pixel(std::uint16_t* dst, bool linear, std::uint32_t u, std::uint32_t v, const raster::SpanConst& c) {
  const raster::SpanStart start{u, v, 0, 0, 0, 0};
  if (linear) {
    raster::reference_span<raster::TexMode::Linear, Key, false, B>(dst, 1, start, raster::SpanStep{}, c);
  } else {
    raster::reference_span<raster::TexMode::Nearest, Key, false, B>(dst, 1, start, raster::SpanStep{}, c);
  }
}

template <raster::BlendKind B>
void expect_reduced_blend_matches(const std::vector<std::uint16_t>& page, const std::vector<std::uint16_t>& base,
                                  std::uint32_t argb, bool linear, bool key, int first_texel) {
  // The quad's texels run across the page's last column and row.
  constexpr int kSize = 48, kLeft = 8, kSide = 32;
  const int kFirstTexel = first_texel;
  Surface got(kSize, kSize);
  got.pixels = base;
  std::vector<std::uint16_t> want = base;
  raster::Pipeline p;
  p.texels = page.data();
  p.linear = linear;
  p.colour_key = key;
  p.blend = B;
  const float t0 = kFirstTexel / 256.0f, t1 = (kFirstTexel + kSide) / 256.0f;
  QuadVertex q[4];
  const float xs[4] = {kLeft, kLeft + kSide, kLeft + kSide, kLeft},
              ys[4] = {kLeft, kLeft, kLeft + kSide, kLeft + kSide};
  const float us[4] = {t0, t1, t1, t0}, vs[4] = {t0, t0, t1, t1};
  for (int k = 0; k < 4; ++k) q[k] = QuadVertex{xs[k], ys[k], 0, 1, argb, 0, us[k], vs[k]};
  raster::fill_quad(raster::Target{&got, kSize, kSize}, p, q);
  const raster::SpanConst c = raster::constant_colour<B>(page.data(), argb);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const std::uint32_t u = static_cast<std::uint32_t>(kFirstTexel + x) << 16 | 0x8000;
      const std::uint32_t v = static_cast<std::uint32_t>(kFirstTexel + y) << 16 | 0x8000;
      std::uint16_t* d = want.data() + (kLeft + y) * kSize + kLeft + x;
      key ? reference_pixel<B, true>(d, linear, u, v, c) : reference_pixel<B, false>(d, linear, u, v, c);
    }
  ASSERT_EQ(got.pixels, want) << "blend " << static_cast<int>(B) << ", colour " << std::hex << argb
                              << (linear ? ", bilinear" : ", nearest") << (key ? ", keyed" : "") << std::dec
                              << ", from texel " << first_texel;
}

TEST(SpanPaths, OneColourPrimitivesLandAsTheirBlendGives) {
  const raster::SpanPath before = raster::span_path();
  Rng rng{99};
  // Sprites, and noise that has visible texels in the page's last row and column too.
  const std::vector<std::uint16_t> pages[2] = {make_page(rng), make_page(rng, false)};
  std::vector<std::uint16_t> base(48 * 48);
  for (std::uint16_t& p : base) p = static_cast<std::uint16_t>(rng.next());
  for (raster::SpanPath path : {raster::SpanPath::Reference, raster::SpanPath::Vector, raster::SpanPath::Avx2}) {
    if (!raster::use_span_path(path)) continue;
    for (const std::vector<std::uint16_t>& page : pages)
      for (std::uint32_t argb : {0xFFFFFFFFu, 0xFF000000u, 0x00FFFFFFu, 0x00000000u, 0x80FFFFFFu, 0xFF808080u})
        for (bool linear : {false, true})
          for (bool key : {false, true})
            for (int first_texel : {240, 250}) {
              expect_reduced_blend_matches<raster::BlendKind::Opaque>(page, base, argb, linear, key, first_texel);
              expect_reduced_blend_matches<raster::BlendKind::Add>(page, base, argb, linear, key, first_texel);
              expect_reduced_blend_matches<raster::BlendKind::Alpha>(page, base, argb, linear, key, first_texel);
            }
  }
  raster::use_span_path(before);
}

}  // namespace
}  // namespace nova::testing
