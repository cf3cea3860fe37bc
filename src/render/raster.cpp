// Triangle, quad, line and point set-up: edges, attribute planes and the choice of span loop.
#include "render/raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "render/span_kernels.h"
#include "render/span_reference.h"

namespace nova::raster {

namespace {

// Vertices farther out than this are not drawn (nothing the game draws comes near it), which
// keeps every coordinate, edge and attribute finite and every conversion to integer defined.
constexpr double kCoordinateLimit = 1.0e7;
// Fixed-point limits (16.16): texture coordinates wrap over 2^32; colour factors (0..256)
// start within 2^26; neither changes by more than 2^24 (a whole page, or the whole colour
// range) per pixel.
constexpr double kWrapLimit = 2147483520.0;
constexpr std::int64_t kColourLimit = std::int64_t{1} << 26;
constexpr std::int64_t kStepLimit = std::int64_t{1} << 24;
constexpr int kRowBatch = 64;

struct VectorLoops {
  template <TexMode T, bool Key, bool Gouraud, BlendKind B>
  static SpanFn get() {
    return &draw_spans<T, Key, Gouraud, B>;
  }
};
struct ReferenceLoops {
  template <TexMode T, bool Key, bool Gouraud, BlendKind B>
  static SpanFn get() {
    return &reference_spans<T, Key, Gouraud, B>;
  }
};

bool has_avx2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
#else
  return false;
#endif
}

SpanPath best_path() { return has_avx2() ? SpanPath::Avx2 : SpanPath::Vector; }
SpanPath current_path = best_path();

SpanFn span_of(SpanPath path, TexMode t, bool key, bool gouraud, BlendKind blend) {
  switch (path) {
    case SpanPath::Reference:
      return select_span<ReferenceLoops>(t, key, gouraud, blend);
#if defined(__x86_64__) || defined(__i386__)
    case SpanPath::Avx2:
      if (has_avx2()) return avx2_span(t, key, gouraud, blend);
      break;
#endif
    default:
      break;
  }
  return select_span<VectorLoops>(t, key, gouraud, blend);
}

// Every span loop of every path, looked up per primitive instead of chosen through a chain of
// switches and a call into span_avx2.cpp.
struct SpanTable {
  static constexpr int kPaths = 3, kModes = 3, kBlends = 5;
  SpanFn fn[kPaths][kModes][2][2][kBlends];
  SpanTable() {
    for (int path = 0; path < kPaths; ++path)
      for (int t = 0; t < kModes; ++t)
        for (int key = 0; key < 2; ++key)
          for (int g = 0; g < 2; ++g)
            for (int b = 0; b < kBlends; ++b)
              fn[path][t][key][g][b] = span_of(static_cast<SpanPath>(path), static_cast<TexMode>(t), key != 0, g != 0,
                                               static_cast<BlendKind>(b));
  }
};

const SpanTable span_table;

SpanFn choose_span(const Pipeline& p, bool gouraud, BlendKind blend) {
  const TexMode t = !p.texels ? TexMode::Flat : p.linear ? TexMode::Linear : TexMode::Nearest;
  return span_table
      .fn[static_cast<int>(current_path)][static_cast<int>(t)][p.colour_key][gouraud][static_cast<int>(blend)];
}

// Inline: the blend reduction reads its factors straight back.
[[gnu::always_inline]] inline SpanConst constant_for(const Pipeline& p, std::uint32_t argb) {
  switch (p.blend) {
    case BlendKind::Opaque:
    case BlendKind::Copy:  // the opaque draw it stands for
      return constant_colour<BlendKind::Opaque>(p.texels, argb);
    case BlendKind::Add:
      return constant_colour<BlendKind::Add>(p.texels, argb);
    case BlendKind::Alpha:
      return constant_colour<BlendKind::Alpha>(p.texels, argb);
    case BlendKind::Black:
      break;
  }
  return constant_colour<BlendKind::Black>(p.texels, argb);
}

// The cheapest blend that gives the same pixels as p.blend for a primitive of one colour c:
// fully opaque alpha keeps nothing of the destination, so it is opaque; opaque nearest texels at
// full colour are the texels themselves. None where nothing would change: an added black, or a
// fully transparent alpha.
enum class Reduced { Draw, Nothing };
Reduced reduce_blend(const Pipeline& p, const SpanConst& c, BlendKind& blend) {
  blend = p.blend;
  const bool black = c.mr == 0 && c.mg == 0 && c.mb == 0;
  if (blend == BlendKind::Add && black) return Reduced::Nothing;
  if (blend == BlendKind::Alpha && black && c.keep == 256) return Reduced::Nothing;
  if (blend == BlendKind::Alpha && c.keep == 0) blend = BlendKind::Opaque;
  if (blend == BlendKind::Opaque && p.texels && !p.linear && c.mr == 256 && c.mg == 256 && c.mb == 256)
    blend = BlendKind::Copy;
  return Reduced::Draw;
}

bool usable(const QuadVertex& v) {
  return std::fabs(v.sx) <= kCoordinateLimit && std::fabs(v.sy) <= kCoordinateLimit && std::isfinite(v.tu) &&
         std::isfinite(v.tv);
}

// Rounding of values already clamped near the clip rectangle (no library call per row).
int ceil_small(double x) {
  const double shifted = x + 4.0;  // positive, so truncation rounds down
  int i = static_cast<int>(shifted);
  if (i < shifted) ++i;
  return i - 4;
}
int floor_small(double x) {
  const int i = static_cast<int>(x);
  return i > x ? i - 1 : i;
}
// std::ceil of a value well within the range of int, as an int: truncation rounds toward zero.
int ceil_int(double x) {
  const int i = static_cast<int>(x);
  return i < x ? i + 1 : i;
}

std::int32_t to_fixed(double value, double limit) {
  double f = value * 65536.0;
  if (!(f > -limit)) f = -limit;  // also catches NaN
  if (f > limit) f = limit;
  return static_cast<std::int32_t>(f);
}
std::uint32_t to_fixed_wrapping(double value) { return static_cast<std::uint32_t>(to_fixed(value, kWrapLimit)); }

// A vertex colour channel as a 0..256 factor (see colour_factor).
double channel_factor(std::uint32_t argb, int shift) {
  return static_cast<double>((argb >> shift) & 255) * (256.0 / 255.0);
}

double det_of(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) {
  return (static_cast<double>(b.sx) - a.sx) * (static_cast<double>(c.sy) - a.sy) -
         (static_cast<double>(c.sx) - a.sx) * (static_cast<double>(b.sy) - a.sy);
}

// An attribute a(x, y) = base + dx * x + dy * y, fitted through three vertices.
struct Plane {
  double base, dx, dy;
  double at(double x, double y) const { return base + dx * x + dy * y; }
};

// The three vertices that planes are fitted through, as the offsets of the other two from the
// first; det is their determinant (not zero).
struct Basis {
  double x0, y0, x1, y1, x2, y2, det;
  Basis(const QuadVertex* const* f, double d)
      : x0(f[0]->sx),
        y0(f[0]->sy),
        x1(static_cast<double>(f[1]->sx) - f[0]->sx),
        y1(static_cast<double>(f[1]->sy) - f[0]->sy),
        x2(static_cast<double>(f[2]->sx) - f[0]->sx),
        y2(static_cast<double>(f[2]->sy) - f[0]->sy),
        det(d) {}
};

Plane plane_of(const Basis& f, const double* value) {
  Plane p;
  p.dx = ((value[1] - value[0]) * f.y2 - (value[2] - value[0]) * f.y1) / f.det;
  p.dy = ((value[2] - value[0]) * f.x1 - (value[1] - value[0]) * f.x2) / f.det;
  p.base = value[0] - p.dx * f.x0 - p.dy * f.y0;
  return p;
}

constexpr std::int64_t kOne = std::int64_t{1} << 32;  // 32.32 fixed point for edge positions

std::int64_t to_fixed32(double value) {  // clamped far beyond any clip rectangle
  const double limit = 16777216.0;
  return static_cast<std::int64_t>(std::clamp(value, -limit, limit) * 4294967296.0);
}

// An edge, always taken from its upper end (then its left end) so that the two primitives that
// share it compute bit-identical crossings and split the pixels along it exactly. Its crossing
// of each row centre is stepped exactly in 32.32 fixed point from its first row.
// The rows whose centres lie in [y_top, y_bottom) are the edge's: a row's centre row + 0.5 is
// at or below y exactly when row >= ceil(y - 0.5), as computed in double (where y - 0.5 is
// rounded at all, no integer lies near it).
struct Edge {
  double slope;
  int first_row;         // the first row whose centre is at or below y_top
  int end_row;           // the first row whose centre is at or below y_bottom
  std::int64_t x_first;  // crossing of that row's centre
  std::int64_t step;     // change per row
  bool active_at(int row) const { return first_row <= row && row < end_row; }
  std::int64_t x_at_row(int row) const { return x_first + (row - first_row) * step; }
};

// The first row whose centre is at or below y, of rows -1 to height + 1.
int row_stop(double y, double height) { return ceil_small(std::clamp(y, -1.0, height + 1) - 0.5); }

bool make_edge(const QuadVertex& a, const QuadVertex& b, Edge& e) {
  const QuadVertex* top = &a;
  const QuadVertex* bottom = &b;
  if (b.sy < a.sy || (b.sy == a.sy && b.sx < a.sx)) std::swap(top, bottom);
  if (top->sy == bottom->sy) return false;  // horizontal: no row centre lies on its inside
  const double y_top = top->sy, y_bottom = bottom->sy;
  e.slope = (static_cast<double>(bottom->sx) - top->sx) / (y_bottom - top->sy);
  e.first_row = ceil_int(y_top - 0.5);
  e.end_row = ceil_int(y_bottom - 0.5);
  e.x_first = to_fixed32(top->sx + (e.first_row + 0.5 - y_top) * e.slope);
  // An edge steeper than this spans less than a row, so its step is never taken.
  e.step = to_fixed32(std::clamp(e.slope, -33554432.0, 33554432.0));
  return true;
}

bool culled(Cull cull, double det) {
  // With y growing downward a positive determinant is a clockwise turn on the screen.
  return (cull == Cull::Clockwise && det > 0) || (cull == Cull::CounterClockwise && det < 0);
}

bool same_colour(const QuadVertex* const* v, int n) {
  for (int i = 1; i < n; ++i)
    if (v[i]->color != v[0]->color) return false;
  return true;
}

// An attribute plane in 16.16 fixed point from the pixel centre (0.5, row0 + 0.5) on, stepped
// exactly in 64-bit integers per pixel and per row.
struct FixedPlane {
  std::int64_t base, dx, dy;
  std::int64_t at(int x, int row_offset) const { return base + x * dx + row_offset * dy; }
};

FixedPlane fixed_plane(const Plane& p, int row0) {
  const double limit = 4.0e18;
  auto fix = [&](double v) { return static_cast<std::int64_t>(std::clamp(v * 65536.0, -limit, limit)); };
  // Gradients beyond a whole page (or colour range) per pixel are clamped: only slivers far
  // thinner than a pixel have them.
  FixedPlane f;
  f.base = fix(p.at(0.5, row0 + 0.5));
  f.dx = std::clamp(fix(p.dx), -kStepLimit, kStepLimit);
  f.dy = std::clamp(fix(p.dy), -kStepLimit, kStepLimit);
  return f;
}

std::int32_t colour_start(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp(v, -kColourLimit, kColourLimit));
}

// One polygon ready for its rows: edges, rows, the attribute planes (u, v, red, green, blue,
// alpha) and what the span loop needs. Only the edges counted and the planes of the values the
// polygon has are set.
struct Polygon {
  Edge edges[4];
  int edge_count = 0;
  double height = 0;
  int row0 = 0, row1 = 0, clip_width = 0;
  FixedPlane planes[6];
  SpanFn span = nullptr;
  SpanStep step;
};

enum { PLANE_U, PLANE_V, PLANE_R, PLANE_G, PLANE_B, PLANE_A };

// An attribute stepped along the rows: its value at x = 0 of the current row, in 64 bits (for
// colour starts that may need clamping).
struct RowValue {
  std::int64_t at_row = 0, dx = 0, dy = 0;
  RowValue() = default;
  explicit RowValue(const FixedPlane& p) : at_row(p.base), dx(p.dx), dy(p.dy) {}
  std::int64_t at(int x) const { return at_row + x * dx; }
  std::int32_t start(int x) const { return colour_start(at(x)); }
  void next(std::int64_t n) { at_row += n * dy; }
};

// The same where a span takes only the low 32 bits of the value (texture coordinates, which wrap
// with the page, and colour factors that need no clamping): the low bits of the 64-bit sums,
// stepped in wrapping 32-bit arithmetic.
struct RowValue32 {
  std::uint32_t at_row = 0, dx = 0, dy = 0;
  RowValue32() = default;
  explicit RowValue32(const FixedPlane& p)
      : at_row(static_cast<std::uint32_t>(p.base)),
        dx(static_cast<std::uint32_t>(p.dx)),
        dy(static_cast<std::uint32_t>(p.dy)) {}
  std::uint32_t at(int x) const { return at_row + static_cast<std::uint32_t>(x) * dx; }
  void next(std::int64_t n) { at_row += static_cast<std::uint32_t>(n) * dy; }
};

// The four colour factors of a Gouraud polygon, stepped along the rows. Clamped: each in 64 bits
// and clamped to kColourLimit where a span starts.
struct ClampedColours {
  RowValue r, g, b, a;
  explicit ClampedColours(const FixedPlane* p) : r(p[0]), g(p[1]), b(p[2]), a(p[3]) {}
  void next(std::int64_t n) { r.next(n), g.next(n), b.next(n), a.next(n); }
  void start(SpanStart& s, int x) const { s.r = r.start(x), s.g = g.start(x), s.b = b.start(x), s.a = a.start(x); }
};

// Unclamped: the low 32 bits of all four (as RowValue32 steps one) side by side in a vector.
struct VectorColours {
  typedef std::uint32_t Lanes __attribute__((vector_size(16)));
  Lanes at_row, dx, dy;
  explicit VectorColours(const FixedPlane* p) {
    for (int c = 0; c < 4; ++c) {
      at_row[c] = static_cast<std::uint32_t>(p[c].base);
      dx[c] = static_cast<std::uint32_t>(p[c].dx);
      dy[c] = static_cast<std::uint32_t>(p[c].dy);
    }
  }
  void next(std::int64_t n) { at_row += static_cast<std::uint32_t>(n) * dy; }
  void start(SpanStart& s, int x) const {
    static_assert(offsetof(SpanStart, a) == offsetof(SpanStart, r) + 3 * sizeof(std::int32_t));
    const Lanes value = at_row + static_cast<std::uint32_t>(x) * dx;
    std::memcpy(reinterpret_cast<char*>(&s) + offsetof(SpanStart, r), &value, sizeof value);
  }
};

// One colour over the whole polygon: the span loop takes no factors.
struct NoColours {
  explicit NoColours(const FixedPlane*) {}
  void next(std::int64_t) {}
  void start(SpanStart& s, int) const { s.r = s.g = s.b = s.a = 0; }
};

// Walk the rows of the polygon and hand its spans to the span loop in batches. The attribute
// values at the first pixel of a span are exact, stepped per row. The active pair of edges
// changes only where a row passes a vertex, so the rows between two such rows run in a loop of
// their own, cut where a batch fills.
// (Out of line, so that its row loop has the registers to itself.)
template <bool Textured, bool Gouraud, bool Clamp>
[[gnu::noinline]] void walk_rows(const Polygon& poly, const SpanConst& constant, Surface& s) {
  using Colours = std::conditional_t<!Gouraud, NoColours, std::conditional_t<Clamp, ClampedColours, VectorColours>>;
  std::uint16_t* const pixels = s.pixels.data();
  const std::ptrdiff_t width = s.width;
  const std::int64_t clip_width = poly.clip_width;
  RowValue32 u, v;
  if constexpr (Textured) u = RowValue32(poly.planes[PLANE_U]), v = RowValue32(poly.planes[PLANE_V]);
  Colours colours(poly.planes + PLANE_R);
  auto next_rows = [&](std::int64_t n) {
    if constexpr (Textured) u.next(n), v.next(n);
    colours.next(n);
  };
  SpanRow rows[kRowBatch];
  SpanRow* out = rows;
  for (int row = poly.row0; row < poly.row1;) {
    // The rows up to the next vertex share their edges: they stop at the first row past an
    // active edge's bottom or an edge's top below, or at the polygon's last row. (For the rows
    // 0 to row1 that this counts, the first row whose centre is at or below y is first_row or
    // end_row; row_stop's clamp and rounding change nothing there.)
    const Edge* left_edge = nullptr;
    const Edge* right_edge = nullptr;
    int until = poly.row1;
    for (int i = 0; i < poly.edge_count; ++i) {
      const Edge& e = poly.edges[i];
      if (e.active_at(row)) {
        until = std::min(until, e.end_row);
        if (!left_edge) {
          left_edge = &e;
        } else {
          right_edge = &e;
        }
      } else if (row < e.first_row) {
        until = std::min(until, e.first_row);
      }
    }
    const int stop = std::max(row + 1, until);
    if (!right_edge) {
      next_rows(stop - row);
      row = stop;
      continue;
    }
    std::int64_t left = left_edge->x_at_row(row);
    std::int64_t right = right_edge->x_at_row(row);
    if (left > right || (left == right && left_edge->slope > right_edge->slope)) {
      std::swap(left_edge, right_edge);
      std::swap(left, right);
    }
    const std::int64_t left_step = left_edge->step, right_step = right_edge->step;
    // The first pixel whose centre is at or right of x is ceil(x - 0.5), which in 32.32 fixed
    // point is (x + 1/2 - 2^-32) >> 32: the edges are stepped with that offset added.
    left += kOne / 2 - 1;
    right += kOne / 2 - 1;
    // Both edges move linearly over the rows, so where they are inside the clip on the first and
    // the last row of the run they are on every row, and need no clamping.
    const std::int64_t last = stop - 1 - row;
    auto inside = [&](std::int64_t x) {
      return static_cast<std::uint64_t>(x >> 32) <= static_cast<std::uint64_t>(clip_width);
    };
    const bool clamp =
        !(inside(left) && inside(left + last * left_step) && inside(right) && inside(right + last * right_step));
    std::uint16_t* line = pixels + row * width;
    auto run = [&](auto clamped) {
      while (row < stop) {
        const int end = static_cast<int>(std::min<std::ptrdiff_t>(stop, row + (rows + kRowBatch - out)));
        for (; row < end; ++row, line += width, left += left_step, right += right_step, next_rows(1)) {
          std::int64_t from = left >> 32, to = right >> 32;
          if constexpr (decltype(clamped)::value) {
            from = from < 0 ? 0 : from > clip_width ? clip_width : from;
            to = to < 0 ? 0 : to > clip_width ? clip_width : to;
          }
          const int x0 = static_cast<int>(from), x1 = static_cast<int>(to);
          if (x0 >= x1) continue;
          SpanRow& span = *out++;
          span.dst = line + x0;
          span.count = x1 - x0;
          span.start.u = Textured ? u.at(x0) : 0;
          span.start.v = Textured ? v.at(x0) : 0;
          colours.start(span.start, x0);
        }
        if (out == rows + kRowBatch) {
          poly.span(rows, kRowBatch, poly.step, constant);
          out = rows;
        }
      }
    };
    clamp ? run(std::true_type{}) : run(std::false_type{});
  }
  if (out > rows) poly.span(rows, static_cast<int>(out - rows), poly.step, constant);
}

// Whether every colour factor a span of the polygon can start with lies within kColourLimit, so
// that no start needs clamping: an affine value over the rows and columns the polygon may cover
// is largest at a corner of them.
bool colour_within_limits(const Polygon& poly, const QuadVertex* const* v, int n) {
  double x_min = v[0]->sx, x_max = v[0]->sx;
  for (int i = 1; i < n; ++i) {
    x_min = std::min<double>(x_min, v[i]->sx);
    x_max = std::max<double>(x_max, v[i]->sx);
  }
  // A span's first pixel lies within a pixel of the vertices' columns (a margin beyond the
  // rounding of the edges).
  const int x0 = std::clamp(floor_small(std::clamp(x_min, -4.0, poly.clip_width + 4.0)) - 1, 0, poly.clip_width);
  const int x1 = std::clamp(floor_small(std::clamp(x_max, -4.0, poly.clip_width + 4.0)) + 2, 0, poly.clip_width);
  for (int q = PLANE_R; q <= PLANE_A; ++q)
    for (int x : {x0, x1})
      for (int row : {0, poly.row1 - 1 - poly.row0}) {
        const std::int64_t value = poly.planes[q].at(x, row);
        if (value < -kColourLimit || value > kColourLimit) return false;
      }
  return true;
}

// Planes that fill_quad has fitted through the same three vertices when it looked whether a quad
// is affine, for fill_convex to take where it fits the same values (the whole quad, or its first
// triangle). Only the flags are set up front: the rest is written as it is fitted.
struct KnownPlanes {
  bool u_known, v_known;  // u and v, fitted through us and vs
  double us[3], vs[3];
  Plane u, v;
  int colours_known;  // colour[shift / 8] for each channel's shift below 8 * colours_known
  Plane colour[4];
};

bool same_bits(const double* a, const double* b) {
  for (int i = 0; i < 3; ++i)
    if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) return false;
  return true;
}

// Fill the convex polygon v[0..n) (3 or 4 vertices); its attributes come from the planes through
// the three vertices of basis f.
void fill_convex(const Target& t, const Pipeline& p, const QuadVertex* const* v, int n, const QuadVertex* const* fv,
                 const Basis& f, const KnownPlanes* known = nullptr) {
  Surface& s = *t.surface;
  Polygon poly;
  double y_min = v[0]->sy, y_max = v[0]->sy;
  for (int i = 1; i < n; ++i) {
    y_min = std::min<double>(y_min, v[i]->sy);
    y_max = std::max<double>(y_max, v[i]->sy);
  }
  poly.height = t.clip_height;
  poly.row0 = std::max(0, row_stop(y_min, poly.height));
  poly.row1 = std::min(t.clip_height, row_stop(y_max, poly.height));
  if (poly.row0 >= poly.row1) return;
  poly.clip_width = t.clip_width;

  const bool gouraud = p.gouraud && !same_colour(v, n);
  SpanConst constant = constant_for(p, v[0]->color);
  BlendKind blend = p.blend;
  if (!gouraud && reduce_blend(p, constant, blend) == Reduced::Nothing) return;
  for (int i = 0; i < n; ++i)
    if (make_edge(*v[i], *v[i + 1 < n ? i + 1 : 0], poly.edges[poly.edge_count])) ++poly.edge_count;
  poly.span = choose_span(p, gouraud, blend);
  SpanStep& step = poly.step;
  if (p.texels) {
    // Whole pages can be dropped from the coordinates, since the page repeats.
    const double page_u = std::floor(fv[0]->tu), page_v = std::floor(fv[0]->tv);
    const double us[3] = {(fv[0]->tu - page_u) * 256, (fv[1]->tu - page_u) * 256, (fv[2]->tu - page_u) * 256};
    const double vs[3] = {(fv[0]->tv - page_v) * 256, (fv[1]->tv - page_v) * 256, (fv[2]->tv - page_v) * 256};
    // Within the first page (the usual case) these are the values fill_quad fitted.
    const bool known_u = known && known->u_known && same_bits(us, known->us);
    const bool known_v = known && known->v_known && same_bits(vs, known->vs);
    poly.planes[PLANE_U] = fixed_plane(known_u ? known->u : plane_of(f, us), poly.row0);
    poly.planes[PLANE_V] = fixed_plane(known_v ? known->v : plane_of(f, vs), poly.row0);
    step.du = static_cast<std::uint32_t>(poly.planes[PLANE_U].dx);
    step.dv = static_cast<std::uint32_t>(poly.planes[PLANE_V].dx);
  }
  bool clamp_colour = false;
  if (gouraud) {
    std::int32_t* steps[4] = {&step.dr, &step.dg, &step.db, &step.da};
    constexpr int kShift[4] = {16, 8, 0, 24};  // red, green, blue, alpha
    for (int c = 0; c < 4; ++c) {
      const int shift = kShift[c];
      const double k[3] = {channel_factor(fv[0]->color, shift), channel_factor(fv[1]->color, shift),
                           channel_factor(fv[2]->color, shift)};
      Plane plane = known && shift / 8 < known->colours_known ? known->colour[shift / 8] : plane_of(f, k);
      plane.base += 0.5;  // rounds the factor to the nearest step when the loop drops the fraction
      poly.planes[PLANE_R + c] = fixed_plane(plane, poly.row0);
      *steps[c] = static_cast<std::int32_t>(poly.planes[PLANE_R + c].dx);
    }
    clamp_colour = !colour_within_limits(poly, v, n);
  }
  constant.set_lanes(step, p.texels != nullptr, gouraud);
  constant.end = s.pixels.data() + s.pixels.size();
  if (p.texels) {
    if (!gouraud) return walk_rows<true, false, false>(poly, constant, s);
    return clamp_colour ? walk_rows<true, true, true>(poly, constant, s)
                        : walk_rows<true, true, false>(poly, constant, s);
  }
  if (!gouraud) return walk_rows<false, false, false>(poly, constant, s);
  clamp_colour ? walk_rows<false, true, true>(poly, constant, s) : walk_rows<false, true, false>(poly, constant, s);
}

// A triangle of usable vertices v with determinant det; known as for fill_convex.
void fill_usable_triangle(const Target& t, const Pipeline& p, const QuadVertex* const* v, double det,
                          const KnownPlanes* known = nullptr) {
  if (det == 0 || culled(p.cull, det)) return;
  fill_convex(t, p, v, 3, v, Basis(v, det), known);
}

// One pixel with the colour and texture coordinates given.
void plot(const Target& t, const Pipeline& p, int x, int y, std::uint32_t argb, double tu, double tv) {
  if (x < 0 || y < 0 || x >= t.clip_width || y >= t.clip_height) return;
  SpanRow one{};
  one.dst = t.surface->row(y) + x;
  one.count = 1;
  if (p.texels) {
    one.start.u = to_fixed_wrapping((tu - std::floor(tu)) * 256);
    one.start.v = to_fixed_wrapping((tv - std::floor(tv)) * 256);
  }
  SpanConst constant = constant_for(p, argb);
  constant.set_lanes(SpanStep{});
  constant.end = t.surface->pixels.data() + t.surface->pixels.size();
  choose_span(p, false, p.blend)(&one, 1, SpanStep{}, constant);
}

void reference_keyed_rect(std::uint16_t* dst, std::ptrdiff_t dst_stride, const std::uint16_t* src,
                          std::ptrdiff_t src_stride, int width, int height) {
  for (; height > 0; --height, dst += dst_stride, src += src_stride) reference_keyed_row(dst, src, width);
}

std::uint32_t mix_colour(std::uint32_t a, std::uint32_t b, double f) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double ca = (a >> shift) & 255, cb = (b >> shift) & 255;
    // Half up on a value that is never negative; std::lround would differ just below a half.
    out |= static_cast<std::uint32_t>(ca + (cb - ca) * f + 0.5) << shift;  // NOLINT(bugprone-incorrect-roundings)
  }
  return out;
}

}  // namespace

bool use_span_path(SpanPath path) {
  if (path == SpanPath::Avx2 && !has_avx2()) return false;
  current_path = path;
  return true;
}

SpanPath span_path() { return current_path; }

KeyedRowCopy keyed_row_copy() {
  switch (current_path) {
    case SpanPath::Reference:
      return &reference_keyed_row;
#if defined(__x86_64__) || defined(__i386__)
    case SpanPath::Avx2:
      return avx2_keyed_row_copy();
#endif
    default:
      break;
  }
  return &copy_keyed_row<>;
}

KeyedRectCopy keyed_rect_copy() {
  switch (current_path) {
    case SpanPath::Reference:
      return &reference_keyed_rect;
#if defined(__x86_64__) || defined(__i386__)
    case SpanPath::Avx2:
      return avx2_keyed_rect_copy();
#endif
    default:
      break;
  }
  return &copy_keyed_rect<>;
}

void fill_triangle(const Target& t, const Pipeline& p, const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) {
  if (!t.surface || !usable(a) || !usable(b) || !usable(c)) return;
  const QuadVertex* v[3] = {&a, &b, &c};
  fill_usable_triangle(t, p, v, det_of(a, b, c));
}

void fill_quad(const Target& t, const Pipeline& p, const QuadVertex* q) {
  if (!t.surface) return;
  for (int i = 0; i < 4; ++i)
    if (!usable(q[i])) return;
  const double d012 = det_of(q[0], q[1], q[2]), d023 = det_of(q[0], q[2], q[3]);
  const double d123 = det_of(q[1], q[2], q[3]), d301 = det_of(q[3], q[0], q[1]);
  const bool convex = (d012 > 0 && d023 > 0 && d123 > 0 && d301 > 0) || (d012 < 0 && d023 < 0 && d123 < 0 && d301 < 0);
  KnownPlanes known;
  known.u_known = known.v_known = false;
  known.colours_known = 0;
  if (convex) {
    // One polygon when the plane through 0, 1, 2 also gives vertex 3's attributes, as it does for
    // every rectangle and parallelogram sprite; otherwise each triangle has its own planes.
    const QuadVertex* v[4] = {&q[0], &q[1], &q[2], &q[3]};
    const QuadVertex* fv[3] = {&q[0], &q[1], &q[2]};
    const Basis f(fv, d012);
    bool affine = true;
    if (p.texels) {
      known.us[0] = q[0].tu * 256.0, known.us[1] = q[1].tu * 256.0, known.us[2] = q[2].tu * 256.0;
      known.vs[0] = q[0].tv * 256.0, known.vs[1] = q[1].tv * 256.0, known.vs[2] = q[2].tv * 256.0;
      known.u = plane_of(f, known.us);
      known.u_known = true;
      affine = std::fabs(known.u.at(q[3].sx, q[3].sy) - q[3].tu * 256.0) < 1e-3;
      if (affine) {
        known.v = plane_of(f, known.vs);
        known.v_known = true;
        affine = std::fabs(known.v.at(q[3].sx, q[3].sy) - q[3].tv * 256.0) < 1e-3;
      }
    }
    if (affine && p.gouraud && !same_colour(v, 4)) {
      for (int shift = 0; shift < 32 && affine; shift += 8) {
        const double k[3] = {channel_factor(q[0].color, shift), channel_factor(q[1].color, shift),
                             channel_factor(q[2].color, shift)};
        known.colour[shift / 8] = plane_of(f, k);
        known.colours_known = shift / 8 + 1;
        affine = std::fabs(known.colour[shift / 8].at(q[3].sx, q[3].sy) - channel_factor(q[3].color, shift)) < 0.25;
      }
    }
    if (affine) {
      if (culled(p.cull, d012)) return;
      fill_convex(t, p, v, 4, fv, f, &known);
      return;
    }
  }
  // The first triangle has the vertices and the determinant that the planes above were fitted
  // with, so it takes them over; both determinants are the ones fill_triangle would find.
  const QuadVertex* first[3] = {&q[0], &q[1], &q[2]};
  const QuadVertex* second[3] = {&q[0], &q[2], &q[3]};
  fill_usable_triangle(t, p, first, d012, &known);
  fill_usable_triangle(t, p, second, d023);
}

void draw_line(const Target& t, const Pipeline& p, const QuadVertex& a, const QuadVertex& b) {
  if (!t.surface || !usable(a) || !usable(b)) return;
  const double dx = static_cast<double>(b.sx) - a.sx, dy = static_cast<double>(b.sy) - a.sy;
  const bool x_major = std::fabs(dx) >= std::fabs(dy);
  const double from = x_major ? a.sx : a.sy, to = x_major ? b.sx : b.sy, length = x_major ? dx : dy;
  const int first = floor_small(from), last = floor_small(to);
  if (first == last) return;
  const int limit = x_major ? t.clip_width : t.clip_height;
  // The pixels from first towards last, last itself left out, that lie inside the clip.
  int lo = first < last ? first : last + 1;
  int hi = first < last ? last - 1 : first;
  lo = std::max(lo, 0);
  hi = std::min(hi, limit - 1);
  const bool same = a.color == b.color;
  for (int m = lo; m <= hi; ++m) {
    const double f = std::clamp((m + 0.5 - from) / length, 0.0, 1.0);
    const double minor = x_major ? a.sy + f * dy : a.sx + f * dx;
    const int n = floor_small(minor);
    const std::uint32_t colour = same ? a.color : mix_colour(a.color, b.color, f);
    const double tu = a.tu + (static_cast<double>(b.tu) - a.tu) * f;
    const double tv = a.tv + (static_cast<double>(b.tv) - a.tv) * f;
    if (x_major) {
      plot(t, p, m, n, colour, tu, tv);
    } else {
      plot(t, p, n, m, colour, tu, tv);
    }
  }
}

void draw_point(const Target& t, const Pipeline& p, const QuadVertex& v) {
  if (!t.surface || !usable(v)) return;
  plot(t, p, floor_small(v.sx), floor_small(v.sy), v.color, v.tu, v.tv);
}

}  // namespace nova::raster
