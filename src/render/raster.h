// The software rasterizer behind the drawing model: filled triangles and convex quads, lines and
// points of pre-transformed vertices onto an RGB565 surface.
#pragma once
#include <cstddef>
#include <cstdint>

#include "render/draw.h"
#include "render/surface.h"

namespace nova::raster {

enum class Cull { None, Clockwise, CounterClockwise };
// Copy is never asked for: the rasterizer picks it for nearest texels at full colour over an
// opaque (or fully opaque alpha) primitive, which then land exactly as they are in the page.
enum class BlendKind { Opaque, Add, Alpha, Black, Copy };

// The drawing behaviour that the device's render states add up to.
struct Pipeline {
  const std::uint16_t* texels = nullptr;  // a 256 x 256 page; null draws the vertex colour
  bool linear = false;                    // bilinear magnification
  bool colour_key = false;                // black texels are not drawn
  BlendKind blend = BlendKind::Opaque;
  bool gouraud = true;  // false: the first vertex's colour over the whole primitive
  Cull cull = Cull::None;
};

// Where pixels go: the surface, clipped to its top-left clip_width x clip_height.
struct Target {
  Surface* surface = nullptr;
  int clip_width = 0;
  int clip_height = 0;
};

// The span loops that draw: eight pixels at a time in vector lanes (Vector, built for any
// processor), the same loops built for AVX2 (the default where the processor has it), or the
// plain one-pixel-at-a-time loops they match bit for bit (Reference).
enum class SpanPath { Reference, Vector, Avx2 };
bool use_span_path(SpanPath path);  // false, and nothing changes, if this processor cannot run it
SpanPath span_path();

// A row of a colour-keyed copy (black source pixels leave the destination as it is), from the
// family of loops in use.
using KeyedRowCopy = void (*)(std::uint16_t* dst, const std::uint16_t* src, int count);
KeyedRowCopy keyed_row_copy();
// The same for height rows of width pixels; the strides count pixels from one row to the next.
using KeyedRectCopy = void (*)(std::uint16_t* dst, std::ptrdiff_t dst_stride, const std::uint16_t* src,
                               std::ptrdiff_t src_stride, int width, int height);
KeyedRectCopy keyed_rect_copy();

// Pixel centres sit at half-integer positions: pixel (x, y) covers [x, x + 1) x [y, y + 1), and
// a primitive covers the pixels whose centres lie inside it, with the top-left rule for centres
// on an edge. Texel (i, j) of a page is centred at ((i + 0.5) / 256, (j + 0.5) / 256).
void fill_triangle(const Target& t, const Pipeline& p, const QuadVertex& a, const QuadVertex& b, const QuadVertex& c);
// Four vertices as the fan (0, 1, 2), (0, 2, 3); a convex quad whose attributes are affine is
// filled as one polygon, which covers the same pixels as its two triangles.
void fill_quad(const Target& t, const Pipeline& p, const QuadVertex* v);
// The pixels from the one holding a to the one holding b, that last pixel left out, so a closed
// strip of lines draws each corner once.
void draw_line(const Target& t, const Pipeline& p, const QuadVertex& a, const QuadVertex& b);
void draw_point(const Target& t, const Pipeline& p, const QuadVertex& v);

}  // namespace nova::raster
