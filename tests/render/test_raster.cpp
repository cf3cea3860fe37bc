// Coverage, sampling and the other primitives of the software rasterizer, on small targets.
#include <gtest/gtest.h>

#include <vector>

#include "device_fixture.h"
#include "render/raster.h"

namespace nova::testing {
namespace {

// One additive draw of red 0x80 gives red 16; two give 31; so a pixel's red tells how often a
// primitive covered it.
constexpr std::uint32_t kCountColour = 0xFF800000;
int cover_count(std::uint16_t p) { return (p >> 11) == 0 ? 0 : (p >> 11) == 16 ? 1 : 2; }

raster::Pipeline counting() {
  raster::Pipeline p;
  p.blend = raster::BlendKind::Add;
  return p;
}

QuadVertex vtx(float x, float y, std::uint32_t colour = kCountColour, float u = 0, float v = 0) {
  return QuadVertex{x, y, 0, 1, colour, 0, u, v};
}

struct P {
  double x, y;
};

// The textbook rule, one pixel centre at a time: inside every edge, or on a top or left edge.
bool oracle_covers(P a, P b, P c, double px, double py) {
  double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  if (det == 0) return false;
  if (det < 0) std::swap(b, c);
  const P v[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    const P p0 = v[i], p1 = v[(i + 1) % 3];
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    const double e = dx * (py - p0.y) - dy * (px - p0.x);
    const bool top_left = (dy == 0 && dx > 0) || dy < 0;
    if (e < 0 || (e == 0 && !top_left)) return false;
  }
  return true;
}

struct QuadCase {
  const char* name;
  P corner[4];
};

// Corners on quarter-pixel positions, so that the oracle's arithmetic is exact.
const QuadCase kQuads[] = {
    {"integer square", {{2, 2}, {10, 2}, {10, 10}, {2, 10}}},
    {"centres on every edge", {{2.5, 2.5}, {9.5, 2.5}, {9.5, 9.5}, {2.5, 9.5}}},
    {"diamond through centres", {{8.5, 1.5}, {14.5, 7.5}, {8.5, 13.5}, {2.5, 7.5}}},
    {"rotated", {{6, 1.25}, {13.75, 5}, {10, 12.75}, {2.25, 9}}},
    {"thin sliver", {{1, 3}, {15, 3.25}, {15, 3.75}, {1, 3.5}}},
    {"trapezoid", {{4, 2}, {12, 2}, {15.25, 12.5}, {0.75, 12.5}}},
    {"partly outside", {{-5, -3}, {9, -3}, {9, 6.5}, {-5, 6.5}}},
    {"counter-clockwise", {{2, 2}, {2, 10}, {10, 10}, {10, 2}}},
};

TEST(FillRule, QuadTrianglesCoverEachPixelOnceAndMatchTheRule) {
  for (const QuadCase& c : kQuads) {
    SCOPED_TRACE(c.name);
    Surface by_triangles(16, 16), as_quad(16, 16);
    QuadVertex q[4];
    for (int i = 0; i < 4; ++i) q[i] = vtx(static_cast<float>(c.corner[i].x), static_cast<float>(c.corner[i].y));
    raster::fill_triangle({&by_triangles, 16, 16}, counting(), q[0], q[1], q[2]);
    raster::fill_triangle({&by_triangles, 16, 16}, counting(), q[0], q[2], q[3]);
    raster::fill_quad({&as_quad, 16, 16}, counting(), q);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const double cx = x + 0.5, cy = y + 0.5;
        const bool want = oracle_covers(c.corner[0], c.corner[1], c.corner[2], cx, cy) ||
                          oracle_covers(c.corner[0], c.corner[2], c.corner[3], cx, cy);
        ASSERT_EQ(cover_count(by_triangles.at(x, y)), want ? 1 : 0) << "pixel " << x << ", " << y;
        ASSERT_EQ(as_quad.at(x, y), by_triangles.at(x, y)) << "pixel " << x << ", " << y;
      }
  }
}

TEST(FillRule, SixteenBySixteenQuadAtIntegerCornersCoversExactly256Pixels) {
  const P origins[] = {{0, 0}, {3, 5}, {7, 1}};
  for (const P& o : origins) {
    Surface s(24, 24);
    const float x = static_cast<float>(o.x), y = static_cast<float>(o.y);
    const QuadVertex q[4] = {vtx(x, y), vtx(x + 16, y), vtx(x + 16, y + 16), vtx(x, y + 16)};
    raster::fill_quad({&s, 24, 24}, counting(), q);
    int covered = 0;
    for (int py = 0; py < 24; ++py)
      for (int px = 0; px < 24; ++px) {
        const int n = cover_count(s.at(px, py));
        ASSERT_LE(n, 1);
        const bool inside = px >= o.x && px < o.x + 16 && py >= o.y && py < o.y + 16;
        ASSERT_EQ(n == 1, inside) << px << ", " << py;
        covered += n;
      }
    EXPECT_EQ(covered, 256);
  }
}

// Quads sharing edges (a strip of tiles and a fan around one point) neither overlap nor leave gaps.
TEST(FillRule, NeighbouringPrimitivesTileWithoutGapsOrOverlap) {
  Surface s(16, 16);
  const raster::Target t{&s, 16, 16};
  const float xs[] = {0, 3.3f, 7.7f, 11.1f, 16};
  for (int i = 0; i < 4; ++i) {
    const QuadVertex q[4] = {vtx(xs[i], 0), vtx(xs[i + 1], 0.6f), vtx(xs[i + 1], 16), vtx(xs[i], 15.2f)};
    raster::fill_quad(t, counting(), q);
  }
  // The two uncovered slivers along the top and bottom edges are outside every tile.
  for (int y = 1; y < 15; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(cover_count(s.at(x, y)), 1) << x << ", " << y;

  Surface fan(16, 16);
  const QuadVertex centre = vtx(7.3f, 8.1f);
  const QuadVertex ring[5] = {vtx(0, 0), vtx(16, 0), vtx(16, 16), vtx(0, 16), vtx(0, 0)};
  for (int i = 0; i < 4; ++i) raster::fill_triangle({&fan, 16, 16}, counting(), centre, ring[i], ring[i + 1]);
  for (std::uint16_t p : fan.pixels) ASSERT_EQ(cover_count(p), 1);
}

TEST(FillRule, DegenerateAndFarAwayPrimitivesDrawNothing) {
  Surface s(8, 8);
  const raster::Target t{&s, 8, 8};
  raster::fill_triangle(t, counting(), vtx(1, 1), vtx(5, 5), vtx(3, 3));  // on one line
  raster::fill_triangle(t, counting(), vtx(0, 0), vtx(8, 0), vtx(0, 1e30f));
  raster::fill_triangle(t, counting(), vtx(0, 0), vtx(8, 0), vtx(0, std::nanf("")));
  const QuadVertex bad_uv[4] = {vtx(0, 0, kCountColour, std::nanf("")), vtx(8, 0), vtx(8, 8), vtx(0, 8)};
  raster::fill_quad(t, counting(), bad_uv);
  for (std::uint16_t p : s.pixels) ASSERT_EQ(p, 0);
}

using Sampling = DeviceTest;

// Every texel once, whatever the page position of the cell, under nearest sampling.
TEST_F(Sampling, NearestMapsTexelsOneToOne) {
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) Display.textures[2]->at(x, y) = static_cast<std::uint16_t>(1 + x + 256 * (y & 15));
  const struct {
    float left, top;
    int u, v;
  } cells[] = {{0, 0, 0, 0}, {0, 0, 160, 128}, {1, 2, 37, 3}, {0, 0, 248, 8}, {2, 1, 101, 77}};
  select_texture(2);
  set_render_preset(PRESET_OPAQUE);
  for (const auto& c : cells) {
    clear(0);
    const int w = 8 - static_cast<int>(c.left), h = 8 - static_cast<int>(c.top);
    quad(c.left, c.top, c.left + w, c.top + h, 0xFFFFFFFF, static_cast<float>(c.u), static_cast<float>(c.v),
         static_cast<float>(c.u + w), static_cast<float>(c.v + h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(px(static_cast<int>(c.left) + x, static_cast<int>(c.top) + y),
                  Display.textures[2]->at(c.u + x, c.v + y))
            << "cell " << c.u << ", " << c.v << " pixel " << x << ", " << y;
  }
}

TEST_F(Sampling, NearestMagnifiesByRepeatingTexels) {
  Display.textures[2]->at(10, 10) = r565(31, 0, 0);
  Display.textures[2]->at(11, 10) = r565(0, 63, 0);
  Display.textures[2]->at(10, 11) = r565(0, 0, 31);
  Display.textures[2]->at(11, 11) = 0xFFFF;
  select_texture(2);
  set_render_preset(PRESET_OPAQUE);
  clear(0);
  quad(0, 0, 8, 8, 0xFFFFFFFF, 10, 10, 12, 12);  // 2 x 2 texels onto 8 x 8 pixels
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(px(x, y), Display.textures[2]->at(10 + x / 4, 10 + y / 4));
}

TEST_F(Sampling, BilinearBlendsNeighbours) {
  // Two texels, black-to-white across a 4x magnified pair: at texel centres the texel itself,
  // between them a proportional mix.
  paint(2, 0, 0, 256, 256, r565(4, 8, 4));
  paint(2, 100, 0, 101, 256, 0xFFFF);
  select_texture(2);
  set_render_preset(PRESET_OPAQUE_LINEAR);
  clear(0);
  // Pixel x samples u = 99.125 + (x + 0.5) / 4: pixels 1 and 5 sit on the centres of texels 99
  // and 100.
  quad(0, 0, 8, 8, 0xFFFFFFFF, 99.125f, 10, 101.125f, 12);
  const Rgb dark = rgb_of(r565(4, 8, 4));
  EXPECT_EQ(px(1, 3), r565(4, 8, 4));
  EXPECT_EQ(px(5, 3), 0xFFFF);
  for (int x = 1; x <= 5; ++x) {
    const double f = (x - 1) / 4.0;
    EXPECT_TRUE(
        near_colour(px(x, 3), {dark.r + (255 - dark.r) * f, dark.g + (255 - dark.g) * f, dark.b + (255 - dark.b) * f}))
        << "pixel " << x;
  }
}

TEST_F(Sampling, BilinearTreatsKeyedTexelsAsTransparent) {
  // A red texel with black all round, magnified 8x: the red does not darken towards its edge,
  // and pixels mostly over black are not drawn.
  Display.textures[2]->at(50, 50) = r565(31, 0, 0);
  select_texture(2);
  set_render_preset(PRESET_ADD_LINEAR);
  clear(r565(0, 0, 8));
  quad(0, 0, 8, 8, 0xFFFFFFFF, 50, 50, 51, 51);  // texel 50 spans the whole quad
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Distance of the sample from texel 50's centre, in texels, per axis.
      const double du = (x + 0.5) / 8 - 0.5, dv = (y + 0.5) / 8 - 0.5;
      const double weight = (1 - std::fabs(du)) * (1 - std::fabs(dv));
      const std::uint16_t want = weight >= 0.5 ? r565(31, 0, 8) : r565(0, 0, 8);
      if (std::fabs(weight - 0.5) > 0.02) {
        EXPECT_EQ(px(x, y), want) << x << ", " << y;
      }
    }
}

using Primitives = DeviceTest;

TEST_F(Primitives, GouraudInterpolatesVertexColours) {
  paint(2, 0, 0, 256, 256, 0xFFFF);
  select_texture(2);
  set_render_preset(PRESET_OPAQUE);
  clear(0);
  // Black on the left, white on the right: each column a little brighter, every row alike.
  const float x[4] = {0, 8, 8, 0}, y[4] = {0, 0, 8, 8};
  const std::uint32_t c[4] = {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000};
  for (int i = 0; i < 4; ++i) QuadBatch[i] = QuadVertex{x[i], y[i], 0, 1, c[i], 0, 0.1f, 0.1f};
  draw_quad();
  for (int col = 0; col < 8; ++col) {
    const double f = (col + 0.5) / 8;
    EXPECT_TRUE(near_colour(px(col, 4), {255 * f, 255 * f, 255 * f})) << col;
    for (int row = 0; row < 8; ++row) ASSERT_EQ(px(col, row), px(col, 0));
  }
}

TEST_F(Primitives, PointLightsThePixelHoldingIt) {
  set_render_preset(PRESET_WIRE_ADD);
  clear(0);
  const struct {
    float x, y;
    int px, py;
  } cases[] = {{3.0f, 4.0f, 3, 4}, {3.99f, 4.5f, 3, 4}, {0.2f, 7.9f, 0, 7}};
  for (const auto& c : cases) {
    clear(0);
    QuadBatch[0] = QuadVertex{c.x, c.y, 0, 1, 0xFFFF6464, 0, 0, 0};
    draw_point();
    draw_point();  // drawn twice, added twice
    int lit = 0;
    for (std::uint16_t p : bb().pixels) lit += p != 0;
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(px(c.px, c.py) >> 11, 31);
  }
  QuadBatch[0].sx = -1;  // off the target: nothing
  clear(0);
  draw_point();
  for (std::uint16_t p : bb().pixels) ASSERT_EQ(p, 0);
}

// A closed five-vertex strip draws every pixel of the rectangle's border exactly once.
TEST_F(Primitives, ClosedLineStripDrawsEachBorderPixelOnce) {
  set_render_preset(PRESET_WIRE_ADD);
  const struct { float l, t, r, b; } rects[] = {{1, 1, 6, 5}, {0.5f, 2.25f, 7.5f, 6.75f}, {2, 2, 3, 3}};
  for (const auto& rc : rects) {
    clear(0);
    const QuadVertex strip[5] = {vtx(rc.l, rc.t), vtx(rc.r, rc.t), vtx(rc.r, rc.b), vtx(rc.l, rc.b), vtx(rc.l, rc.t)};
    draw_line_strip(strip, 5);
    const int l = static_cast<int>(rc.l), t = static_cast<int>(rc.t);
    const int r = static_cast<int>(rc.r), b = static_cast<int>(rc.b);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool border = x >= l && x <= r && y >= t && y <= b && (x == l || x == r || y == t || y == b);
        ASSERT_EQ(cover_count(px(x, y)), border ? 1 : 0) << x << ", " << y;
      }
  }
}

TEST_F(Primitives, LineLeavesOutItsLastPixelAndInterpolatesColour) {
  set_render_preset(PRESET_WIRE_ADD);
  clear(0);
  const QuadVertex line[2] = {vtx(0, 3, 0xFF000000), vtx(8, 3, 0xFFFF0000)};
  draw_line_strip(line, 2);
  for (int x = 0; x < 8; ++x) EXPECT_TRUE(near_colour(px(x, 3), {255 * (x + 0.5) / 8, 0, 0})) << x;
  clear(0);
  const QuadVertex diagonal[2] = {vtx(1, 1), vtx(5, 5)};
  draw_line_strip(diagonal, 2);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(cover_count(px(i, i)), i >= 1 && i < 5 ? 1 : 0) << i;
  clear(0);
  const QuadVertex dot[2] = {vtx(2.1f, 2.1f), vtx(2.9f, 2.6f)};  // inside one pixel: nothing
  draw_line_strip(dot, 2);
  for (std::uint16_t p : bb().pixels) ASSERT_EQ(p, 0);
}

TEST_F(Primitives, WireframeQuadDrawsItsOutlineOnly) {
  set_render_preset(PRESET_WIRE_ADD);
  clear(0);
  quad(1, 1, 6, 6, kCountColour, 0, 0, 0, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool border = x >= 1 && x <= 6 && y >= 1 && y <= 6 && (x == 1 || x == 6 || y == 1 || y == 6);
      ASSERT_EQ(cover_count(px(x, y)), border ? 1 : 0) << x << ", " << y;
    }
}

// A ribbon of ten triangles, alternating in turn, covers its area once with fading colour.
TEST_F(Primitives, TriangleStripCoversItsAreaOnce) {
  set_render_preset(PRESET_ADD_FLAT);
  clear(0);
  QuadVertex strip[12];
  for (int i = 0; i < 6; ++i) {
    strip[2 * i] = vtx(0.5f + 1.2f * i, 1, kCountColour);
    strip[2 * i + 1] = vtx(0.3f + 1.3f * i, 7, kCountColour);
  }
  draw_triangle_strip(strip, 12);
  int covered = 0;
  for (std::uint16_t p : bb().pixels) {
    ASSERT_LE(cover_count(p), 1);
    covered += cover_count(p);
  }
  EXPECT_GT(covered, 30);
}

TEST_F(Primitives, DrawingIsClippedToTheViewport) {
  Display.viewport_width = 4;  // a back buffer wider than the viewport
  set_render_preset(PRESET_ADD_FLAT);
  clear(0);
  quad(-100, -100, 100, 100, 0xFFFFFFFF, 0, 0, 0, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(px(x, y), x < 4 ? 0xFFFF : 0) << x << ", " << y;
}

}  // namespace
}  // namespace nova::testing
