// The rasterizer's inner loops: one span of pixels, a group of lanes at a time, specialised per
// sampling, colour key, colour source and blend so that no per-pixel branch depends on the render
// state.
#pragma once
#include <cstdint>
#include <cstring>

#include "render/raster.h"

namespace nova::raster {

enum class TexMode { Flat, Nearest, Linear };

// Colour factors run from 0 to 256 (256 = unchanged), so a white vertex or full alpha leaves the
// texel exactly as it is: factor(c) = round(c * 256 / 255).
constexpr int colour_factor(int c) { return (c * 256 + 127) / 255; }

// Values at the first pixel centre of the span, and their change per pixel to the right.
// (Plain values without initializers: a primitive's rows are written in a batch before use.)
struct SpanStart {
  std::uint32_t u, v;       // texel units, 16.16 fixed point, wrapping like the page
  std::int32_t r, g, b, a;  // Gouraud colour factors, 16.16 (0..256)
};

// One span of a primitive: count pixels from dst on, and the values at its first pixel.
struct SpanRow {
  std::uint16_t* dst;
  int count;
  SpanStart start;
};

// The span loops keep 32-bit values of a group (up to sixteen pixels) in two halves: half A holds the
// first four pixels of every eight, half B the last four, so that a pack of the two halves puts
// the pixels back in order. Lane j of half h stands for this pixel; a narrower group uses the
// first lanes of each half.
constexpr int half_pixel(int j, int h) { return (j & 3) + (j >> 2) * 8 + 4 * h; }
constexpr int kMaxLanes = 16;

struct SpanStep {
  std::uint32_t du = 0, dv = 0;
  std::int32_t dr = 0, dg = 0, db = 0, da = 0;
};

// What stays fixed over a whole primitive.
struct SpanConst {
  const std::uint16_t* texels = nullptr;  // a 256 x 256 page
  // The end of the target's pixels: a short span may load and store back a whole group within
  // them, its pixels outside the span unchanged.
  const std::uint16_t* end = nullptr;
  // A group's texels can lie side by side in a row of the page: the texture steps at most one
  // texel to the right per pixel and at most one row in a group (upright, or nearly).
  bool rows_local = false;
  // The texel row stays the same along a screen row (an upright quad: v does not change to the
  // right), so screen rows between the same two texel rows can share their filtering.
  bool upright = false;
  // Upright and magnified, or shrunk to no more than 0.8125 texels per pixel: eight pixels lie
  // on at most seven neighbouring texels of a row.
  bool magnified = false;
  // Constant colour: the factor applied to the texel (for the blends that weigh the source by
  // alpha it already includes alpha), and the weight 256 - alpha kept on the destination.
  std::uint16_t mr = 256, mg = 256, mb = 256;
  std::uint16_t keep = 0;
  // The offsets of u, v, red, green, blue and alpha at the pixels of a group from its first
  // pixel: half A, then half B (see half_pixel). Set by set_lanes before any span is drawn.
  std::uint32_t lanes[6][kMaxLanes];
  // Only the values a primitive has are set: u and v where textured, the colours where Gouraud.
  void set_lanes(const SpanStep& s, bool textured = true, bool gouraud = true) {
    const std::uint32_t d[6] = {s.du,
                                s.dv,
                                static_cast<std::uint32_t>(s.dr),
                                static_cast<std::uint32_t>(s.dg),
                                static_cast<std::uint32_t>(s.db),
                                static_cast<std::uint32_t>(s.da)};
    const std::int32_t du = static_cast<std::int32_t>(s.du), dv = static_cast<std::int32_t>(s.dv);
    rows_local = du >= 0 && du <= 65536 && dv > -65536 / kMaxLanes && dv < 65536 / kMaxLanes;
    upright = dv == 0;
    magnified = upright && s.du <= 0xD000;
    for (int q = textured ? 0 : 2; q < (gouraud ? 6 : 2); ++q)
      for (int h = 0; h < 2; ++h)
        for (int j = 0; j < kMaxLanes / 2; ++j)
          lanes[q][kMaxLanes / 2 * h + j] = static_cast<std::uint32_t>(half_pixel(j, h)) * d[q];
  }
};

// Factor of the source term for blend B from colour factor k and alpha factor ka (0..256).
template <BlendKind B>
constexpr int source_factor(int k, int ka) {
  return B == BlendKind::Opaque ? k : (k * ka + 128) >> 8;
}

template <BlendKind B>
inline SpanConst constant_colour(const std::uint16_t* texels, std::uint32_t argb) {
  const int ka = colour_factor(static_cast<int>(argb >> 24));
  SpanConst c;
  c.texels = texels;
  c.mr = static_cast<std::uint16_t>(source_factor<B>(colour_factor((argb >> 16) & 255), ka));
  c.mg = static_cast<std::uint16_t>(source_factor<B>(colour_factor((argb >> 8) & 255), ka));
  c.mb = static_cast<std::uint16_t>(source_factor<B>(colour_factor(argb & 255), ka));
  c.keep = static_cast<std::uint16_t>(256 - ka);
  return c;
}

// The helpers and the group step differ by instruction set (span_avx2.cpp sets NOVA_SPAN_AVX2
// before including this file), so each set has its own namespace and no definition is shared.
#if defined(NOVA_SPAN_AVX2)
#define NOVA_SPAN_ISA avx2
#else
#define NOVA_SPAN_ISA portable
#endif

namespace detail {
inline namespace NOVA_SPAN_ISA {

// GCC vector types. A group is one register of 16-bit lanes: eight pixels in an SSE register,
// sixteen in an AVX2 one. Values that need 32 bits (coordinates, colour factors before rounding)
// take two registers, each holding half of the group (see half_pixel).
#if defined(NOVA_SPAN_AVX2)
constexpr int kLanes = 16;
#else
constexpr int kLanes = 8;
#endif
typedef std::uint16_t u16v __attribute__((vector_size(2 * kLanes)));
typedef std::int16_t i16v __attribute__((vector_size(2 * kLanes)));
typedef std::uint32_t u32h __attribute__((vector_size(2 * kLanes)));
typedef std::int32_t i32h __attribute__((vector_size(2 * kLanes)));
typedef char i8v __attribute__((vector_size(2 * kLanes)));
typedef long long i64v __attribute__((vector_size(2 * kLanes)));

// Everything here must inline into the span loop.
#define NOVA_SPAN_INLINE [[gnu::always_inline]] inline

NOVA_SPAN_INLINE u16v splat(int v) { return u16v{} + static_cast<std::uint16_t>(v); }
NOVA_SPAN_INLINE u32h splat32(std::uint32_t v) { return u32h{} + v; }
NOVA_SPAN_INLINE u16v load(const std::uint16_t* p) {
  u16v v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

NOVA_SPAN_INLINE u16v lane_numbers() {
  u16v n;
  for (int k = 0; k < kLanes; ++k) n[k] = static_cast<std::uint16_t>(k);
  return n;
}

// The 32-bit lanes of a (half A) and b (half B) as one group of 16-bit lanes, saturated to
// -32768..32767 (a value keeps its side of 0 and of any bound within that range).
NOVA_SPAN_INLINE u16v pack(i32h a, i32h b) {
#if defined(NOVA_SPAN_AVX2)
  typedef int v8si __attribute__((vector_size(32)));
  return (u16v)__builtin_ia32_packssdw256((v8si)a, (v8si)b);
#elif defined(__SSE2__)
  return (u16v)__builtin_ia32_packssdw128(a, b);
#else
  const i32h low = i32h{} - 32768, high = i32h{} + 32767;
  a = a < low ? low : a > high ? high : a;
  b = b < low ? low : b > high ? high : b;
  return __builtin_shufflevector((u16v)a, (u16v)b, 0, 2, 4, 6, 8, 10, 12, 14);
#endif
}

NOVA_SPAN_INLINE u16v red(u16v p) { return p >> 11; }
NOVA_SPAN_INLINE u16v green(u16v p) { return (p >> 5) & 63; }
NOVA_SPAN_INLINE u16v blue(u16v p) { return p & 31; }

// A select's mask is whole lanes of ones or zeros, so a byte blend gives the same answer as the
// plain form; any() and all() test every bit (any() also sees texel values, not only masks).
#if defined(NOVA_SPAN_AVX2)
NOVA_SPAN_INLINE u16v select(u16v mask, u16v a, u16v b) {
  return (u16v)__builtin_ia32_pblendvb256((i8v)b, (i8v)a, (i8v)mask);
}
NOVA_SPAN_INLINE bool any(u16v mask) { return !__builtin_ia32_ptestz256((i64v)mask, (i64v)mask); }
NOVA_SPAN_INLINE bool all(u16v mask) { return __builtin_ia32_ptestc256((i64v)mask, (i64v)splat(0xFFFF)); }
#elif defined(__SSE4_1__)
NOVA_SPAN_INLINE u16v select(u16v mask, u16v a, u16v b) {
  return (u16v)__builtin_ia32_pblendvb128((i8v)b, (i8v)a, (i8v)mask);
}
NOVA_SPAN_INLINE bool any(u16v mask) { return !__builtin_ia32_ptestz128((i64v)mask, (i64v)mask); }
NOVA_SPAN_INLINE bool all(u16v mask) { return __builtin_ia32_ptestc128((i64v)mask, (i64v)splat(0xFFFF)); }
#else
NOVA_SPAN_INLINE u16v select(u16v mask, u16v a, u16v b) { return (a & mask) | (b & ~mask); }

NOVA_SPAN_INLINE bool any(u16v mask) {
  std::uint64_t half[2];
  std::memcpy(half, &mask, sizeof half);
  return (half[0] | half[1]) != 0;
}

NOVA_SPAN_INLINE bool all(u16v mask) {
  std::uint64_t half[2];
  std::memcpy(half, &mask, sizeof half);
  return (half[0] & half[1]) == ~std::uint64_t{0};
}
#endif

// The per-pixel offsets of one primitive's values within a group, read where they are used, and
// the lane numbers.
struct Lanes {
  const SpanConst& c;
  u16v number;  // 0, 1, 2, ...
  explicit Lanes(const SpanConst& constant) : c(constant), number(lane_numbers()) {}
  // Half h of the offsets of value q (u, v, red, green, blue, alpha).
  u32h offsets(int q, int h) const {
    u32h r;
    std::memcpy(&r, &c.lanes[q][kMaxLanes / 2 * h], sizeof r);
    return r;
  }
};

// What the fetch step leaves for a group, built lane by lane in registers (going through memory
// would stall on every group: small stores cannot feed one wide load).
struct Fetched {
  u16v t00, t10, t01, t11;  // texels (nearest: t00 only)
  u16v fx, fy;              // bilinear weights of the right and the lower texels
  u16v kr, kg, kb, ka;      // Gouraud colour factors
};

// A group of Gouraud factors from a 16.16 value at the group's first pixel and its lane offsets:
// the integer part clamped to 0..256, as factor_of does. Wrapping adds: only a sliver thinner
// than a pixel could leave the range, and the factor is clamped anyway.
NOVA_SPAN_INLINE u16v factors(std::int32_t at, const Lanes& lanes, int q) {
  const u32h base = splat32(static_cast<std::uint32_t>(at));
  i16v k = (i16v)pack((i32h)(base + lanes.offsets(q, 0)) >> 16, (i32h)(base + lanes.offsets(q, 1)) >> 16);
  const i16v zero = i16v{}, top = i16v{} + 256;
  k = k < zero ? zero : k;
  k = k > top ? top : k;
  return (u16v)k;
}

NOVA_SPAN_INLINE void step_colour(std::int32_t& colour, std::int32_t d) {
  colour = static_cast<std::int32_t>(static_cast<std::uint32_t>(colour) + kLanes * static_cast<std::uint32_t>(d));
}

// The Gouraud factors of a group, then a step of a group to the right.
NOVA_SPAN_INLINE void colour_group(const SpanStep& step, const Lanes& lanes, std::int32_t* colour, Fetched& f) {
  f.kr = factors(colour[0], lanes, 2);
  f.kg = factors(colour[1], lanes, 3);
  f.kb = factors(colour[2], lanes, 4);
  f.ka = factors(colour[3], lanes, 5);
  step_colour(colour[0], step.dr);
  step_colour(colour[1], step.dg);
  step_colour(colour[2], step.db);
  step_colour(colour[3], step.da);
}

// The texels at index, lane by lane; only those of the first half of the lanes where Half (the
// others repeat them).
template <bool Half = false>
NOVA_SPAN_INLINE u16v gather(const std::uint16_t* texels, u16v index) {
  u16v t;
  if constexpr (Half) {
    typedef std::uint16_t half_lanes __attribute__((vector_size(kLanes)));
    half_lanes q;
#pragma GCC unroll 16
    for (int k = 0; k < kLanes / 2; ++k) q[k] = texels[index[k]];
#if defined(NOVA_SPAN_AVX2)
    return __builtin_shufflevector(q, q, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7);
#else
    return __builtin_shufflevector(q, q, 0, 1, 2, 3, 0, 1, 2, 3);
#endif
  }
#pragma GCC unroll 16
  for (int k = 0; k < kLanes; ++k) t[k] = texels[index[k]];
  return t;
}

// Two neighbouring texels of a row in one load, kept in memory order (the left one first).
NOVA_SPAN_INLINE std::uint32_t pair(const std::uint16_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The pairs at index (plus a fixed offset) for the pixels of half h. Where only the first half
// of the group's pixels is needed (Half), the other lanes repeat the needed ones (so that they
// show no keyed texel of their own).
template <bool Half = false>
NOVA_SPAN_INLINE u32h pairs(const std::uint16_t* texels, u16v index, int h) {
  u32h t;
  if constexpr (Half) {
#if defined(NOVA_SPAN_AVX2)
    // The first eight pixels are the first four lanes of each half.
    typedef std::uint32_t quarter __attribute__((vector_size(kLanes)));
    quarter q;
#pragma GCC unroll 16
    for (int j = 0; j < kLanes / 4; ++j) q[j] = pair(texels + index[half_pixel(j, h)]);
    return __builtin_shufflevector(q, q, 0, 1, 2, 3, 0, 1, 2, 3);
#else
    h = 0;  // the first four pixels are half A: half B repeats it
#endif
  }
#pragma GCC unroll 16
  for (int j = 0; j < kLanes / 2; ++j) t[j] = pair(texels + index[half_pixel(j, h)]);
  return t;
}

// The first, or the second, texel of each pair in a, then in b (on x86, the low or the high half
// of each 32-bit lane; sign-extended from 16 bits, every half packs back unchanged).
NOVA_SPAN_INLINE u16v low_words(u32h a, u32h b) { return pack(((i32h)a << 16) >> 16, ((i32h)b << 16) >> 16); }
NOVA_SPAN_INLINE u16v high_words(u32h a, u32h b) { return pack((i32h)a >> 16, (i32h)b >> 16); }
// Bits 8..23 of the 32-bit lanes.
NOVA_SPAN_INLINE u16v middle_words(u32h a, u32h b) { return pack(((i32h)a << 8) >> 16, ((i32h)b << 8) >> 16); }
// Bits 16..23: a texel column or row, below 256.
NOVA_SPAN_INLINE u16v third_bytes(u32h a, u32h b) { return pack((i32h)((a >> 16) & 255), (i32h)((b >> 16) & 255)); }

// The texels p[offset[k]] for offsets below kLanes, from the kLanes texels at p: one shuffle
// within each 128-bit half of the register per run of eight texels, and a blend of the two.
#if defined(NOVA_SPAN_AVX2)
// Eight texels from p in both 128-bit halves of a register.
NOVA_SPAN_INLINE u16v both_halves(const std::uint16_t* p) {
  typedef long long v2di __attribute__((vector_size(16)));
  v2di eight;
  std::memcpy(&eight, p, sizeof eight);
  return (u16v)__builtin_shufflevector(eight, eight, 0, 1, 0, 1);  // GCC and clang alike
}

NOVA_SPAN_INLINE u16v spread(const std::uint16_t* p, u16v offset) {
  const u16v low = both_halves(p), high = both_halves(p + 8);
  // The two bytes of texel t of a run of eight are bytes 2t and 2t + 1.
  const i8v control = (i8v)((offset & 7) * 0x0202 + 0x0100);
  const u16v from_low = (u16v)__builtin_ia32_pshufb256((i8v)low, control);
  const u16v from_high = (u16v)__builtin_ia32_pshufb256((i8v)high, control);
  return select((u16v)(offset > 7), from_high, from_low);
}
#endif

#if defined(NOVA_SPAN_AVX2)
// Eight texels from low in the lower half of a register, eight from high in the upper half.
NOVA_SPAN_INLINE u16v two_halves(const std::uint16_t* low, const std::uint16_t* high) {
  typedef long long v2di __attribute__((vector_size(16)));
  v2di a, b;
  std::memcpy(&a, low, sizeof a);
  std::memcpy(&b, high, sizeof b);
  return (u16v)__builtin_shufflevector(a, b, 0, 1, 2, 3);
}

// A group of a magnified upright row (see SpanConst::magnified: each half of the group, eight
// pixels, lies on at most seven neighbouring texels of one row and their right neighbours): each
// half's eight texels from its first pixel's on, of the row and of the row below, in one load
// each, and one byte shuffle per tap picks every pixel's texel from them, where the spread loads
// need eight loads and eight shuffles. Away from the page's last row and column only (the caller
// checks): there texel i's right neighbour is i + 1 and the one below it i + 256. False where
// the group's texels do not fit (the loads would reach past the page's end).
NOVA_SPAN_INLINE bool eight_each(const std::uint16_t* texels, u16v i00, Fetched& f) {
  // Each half's first index in all of its lanes (bytes 0 and 1 of each 128-bit half).
  const u16v base = (u16v)__builtin_ia32_pshufb256((i8v)i00, (i8v)splat(0x0100));
  const u16v near = i00 - base;
  const unsigned first = i00[0], second = i00[kLanes / 2];
  if (!all((u16v)(near < 7)) || (first > 65536u - 264 || second > 65536u - 264)) return false;
  const u16v top = two_halves(texels + first, texels + second);
  const u16v bottom = two_halves(texels + first + 256, texels + second + 256);
  // The two bytes of texel t of a half are bytes 2t and 2t + 1; its right neighbour follows.
  const i8v left = (i8v)(near * 0x0202 + 0x0100), right = (i8v)(near * 0x0202 + 0x0302);
  f.t00 = (u16v)__builtin_ia32_pshufb256((i8v)top, left);
  f.t10 = (u16v)__builtin_ia32_pshufb256((i8v)top, right);
  f.t01 = (u16v)__builtin_ia32_pshufb256((i8v)bottom, left);
  f.t11 = (u16v)__builtin_ia32_pshufb256((i8v)bottom, right);
  return true;
}
#endif

// Where a group's texels lie side by side in a row of the page (a sprite drawn one to one, or
// magnified along the row), they come from one load rather than one by one: with index[0]
// first, offset[k] = index[k] - first, and the page holding kLanes texels from first on.
// Returns false where the group needs them one by one.
NOVA_SPAN_INLINE bool side_by_side(u16v offset, const Lanes& lanes) {
#if defined(NOVA_SPAN_AVX2)
  (void)lanes;
  return all((u16v)(offset < kLanes));
#else
  return all((u16v)(offset == lanes.number));
#endif
}
NOVA_SPAN_INLINE u16v row_texels(const std::uint16_t* p, u16v offset) {
#if defined(NOVA_SPAN_AVX2)
  return spread(p, offset);
#else
  (void)offset;
  return load(p);
#endif
}

template <bool Half = false>
NOVA_SPAN_INLINE u16v nearest_texels(const std::uint16_t* texels, u16v index, const Lanes& lanes) {
  const unsigned first = index[0];
  const u16v offset = index - static_cast<std::uint16_t>(first);
  if (lanes.c.rows_local && first <= 65536u - kLanes && side_by_side(offset, lanes))
    return row_texels(texels + first, offset);
  return gather<Half>(texels, index);
}

// The four bilinear taps of every lane: the texel under (u, v) at index i00, its right neighbour
// (wrapping within the row), and the two below (wrapping to the first row).
template <bool Upright, bool Half = false>
NOVA_SPAN_INLINE void bilinear_texels(const std::uint16_t* texels, u16v i00, u16v column, u16v row, const Lanes& lanes,
                                      Fetched& f) {
  const u16v last_row = (u16v)(row == 0xFF00), last_column = (u16v)(column == 255);
  if (!any(last_row | last_column)) {
    // Away from the page's last row and column the right neighbour is the next texel and the
    // lower pair lies one row on.
    const unsigned first = i00[0];
#if defined(NOVA_SPAN_AVX2)
    if constexpr (Upright) {
      if (lanes.c.magnified && eight_each(texels, i00, f)) return;
    }
#endif
    const u16v offset = i00 - static_cast<std::uint16_t>(first);
    if (lanes.c.rows_local && first + 257 <= 65536u - kLanes && side_by_side(offset, lanes)) {
      f.t00 = row_texels(texels + first, offset);
      f.t10 = row_texels(texels + first + 1, offset);
      f.t01 = row_texels(texels + first + 256, offset);
      f.t11 = row_texels(texels + first + 257, offset);
      return;
    }
    // Otherwise a pixel's pair of a row is one 32-bit load.
    const u32h top0 = pairs<Half>(texels, i00, 0), top1 = pairs<Half>(texels, i00, 1);
    const u32h bottom0 = pairs<Half>(texels + 256, i00, 0), bottom1 = pairs<Half>(texels + 256, i00, 1);
    f.t00 = low_words(top0, top1), f.t10 = high_words(top0, top1);
    f.t01 = low_words(bottom0, bottom1), f.t11 = high_words(bottom0, bottom1);
    return;
  }
  const u16v i10 = row | ((column + 1) & 255);
  f.t00 = gather(texels, i00);
  f.t10 = gather(texels, i10);
  f.t01 = gather(texels, i00 + 256);
  f.t11 = gather(texels, i10 + 256);
}

// A group of pixels from the span's current position (u, v), which then moves on by a group.
// Texel addresses are worked out a group at a time (they fit in 16 bits, and the page wraps with
// them); lanes past the span's end are fetched too and masked off later.
template <TexMode T, bool Gouraud, bool Upright = false, bool Half = false>
NOVA_SPAN_INLINE void fetch(const std::uint16_t* texels, std::uint32_t& u, std::uint32_t& v, const SpanStep& step,
                            const Lanes& lanes, std::int32_t* colour, Fetched& f) {
  if constexpr (T != TexMode::Flat) {
    const u32h u0 = u + lanes.offsets(0, 0), u1 = u + lanes.offsets(0, 1);
    const u32h v0 = v + lanes.offsets(1, 0), v1 = v + lanes.offsets(1, 1);
    if constexpr (T == TexMode::Nearest) {
      f.t00 = nearest_texels<Half>(texels, (third_bytes(v0, v1) << 8) | third_bytes(u0, u1), lanes);
    } else {
      // Bits 8..23 of each coordinate: the texel's column (or row) above its 8-bit fraction.
      // u and v are already moved back by half a texel (texel centres sit at half-texel
      // positions); the weights are the 8-bit fractions.
      const u16v su = middle_words(u0, u1), sv = middle_words(v0, v1);
      const u16v column = su >> 8, row = sv & 0xFF00;
      bilinear_texels<Upright, Half>(texels, row | column, column, row, lanes, f);
      f.fx = su & 255;
      f.fy = sv & 255;
    }
    u += step.du * kLanes;
    v += step.dv * kLanes;
  }
  if constexpr (Gouraud) colour_group(step, lanes, colour, f);
}

// A group of texels as 5-6-5 channels (scaled up by 8, 4, 8 after bilinear filtering, which
// keeps the fraction), and the lanes the colour key lets through.
struct Texels {
  u16v r, g, b;
  u16v visible;
  u16v raw;  // nearest: the texels as they are in the page
};

template <TexMode T>
constexpr int kRedBlueScale = T == TexMode::Linear ? 3 : 0;  // log2 of the channel scale
template <TexMode T>
constexpr int kGreenScale = T == TexMode::Linear ? 2 : 0;

// One bilinear step between two texels or rows, weight f of 256 on b.
NOVA_SPAN_INLINE u16v lerp(u16v a, u16v b, u16v f, int shift) { return (a * (splat(256) - f) + b * f) >> shift; }

// The first half of bilinear filtering: along the two texel rows, with the right weights fx. It
// does not depend on the lower weight, so pixels that read the same texels with the same fx (the
// same columns of an upright quad, a screen row further down between the same texel rows) share it.
struct RowFiltered {
  u16v tr, br, tg, bg, tb, bb;   // the upper and lower rows' channels, with their fraction
  u16v cover_top, cover_bottom;  // the visible weight along each row (halved), where `mixed`
  bool mixed;                    // some texel is keyed: what is drawn depends on the lower weight
};

template <bool Key>
NOVA_SPAN_INLINE RowFiltered filter_rows(const Fetched& f) {
  RowFiltered out;
  u16v p00 = f.t00, p10 = f.t10, p01 = f.t01, p11 = f.t11;
  const u16v fx = f.fx;
  u16v k00{}, k10{}, k01{}, k11{};
  if constexpr (Key) {
    k00 = (u16v)(p00 != 0);
    k10 = (u16v)(p10 != 0);
    k01 = (u16v)(p01 != 0);
    k11 = (u16v)(p11 != 0);
  }
  out.mixed = Key && !all(k00 & k10 & k01 & k11);
  if (out.mixed) {
    // A keyed texel is transparent: it takes its row partner's colour so that it adds no
    // black, and a row without any visible texel takes the other row's colours. (Inside a
    // sprite all four texels are visible, which needs none of this: the group is drawn whole.)
    const u16v a = select(k00, p00, p10), b = select(k10, p10, p00);
    const u16v c = select(k01, p01, p11), d = select(k11, p11, p01);
    const u16v top_any = k00 | k10, bottom_any = k01 | k11;
    p00 = select(top_any, a, c), p10 = select(top_any, b, d);
    p01 = select(bottom_any, c, a), p11 = select(bottom_any, d, b);
    const u16v full = splat(256);
    out.cover_top = ((k00 & (full - fx)) + (k10 & fx)) >> 1;
    out.cover_bottom = ((k01 & (full - fx)) + (k11 & fx)) >> 1;
  }
  // Keeping 3 (green 2) bits of fraction.
  out.tr = lerp(red(p00), red(p10), fx, 5), out.br = lerp(red(p01), red(p11), fx, 5);
  out.tg = lerp(green(p00), green(p10), fx, 6), out.bg = lerp(green(p01), green(p11), fx, 6);
  out.tb = lerp(blue(p00), blue(p10), fx, 5), out.bb = lerp(blue(p01), blue(p11), fx, 5);
  return out;
}

// The second half: between the rows, with the lower weights fy.
NOVA_SPAN_INLINE Texels filter_between(const RowFiltered& f, u16v fy) {
  Texels t;
  if (f.mixed) {
    // Drawn where at least half of the filter weight lies on visible texels.
    const u16v cover = f.cover_top * (splat(256) - fy) + f.cover_bottom * fy;
    t.visible = (u16v)((cover >> 14) != 0);
  } else {
    t.visible = splat(0xFFFF);
  }
  t.r = lerp(f.tr, f.br, fy, 8);
  t.g = lerp(f.tg, f.bg, fy, 8);
  t.b = lerp(f.tb, f.bb, fy, 8);
  return t;
}

// The upper 16 bits of each lane's signed product, rounded down.
NOVA_SPAN_INLINE i16v multiply_high(i16v a, i16v b) {
#if defined(NOVA_SPAN_AVX2)
  return __builtin_ia32_pmulhw256(a, b);
#elif defined(__SSE2__)
  return __builtin_ia32_pmulhw128(a, b);
#else
  typedef std::int32_t wide __attribute__((vector_size(4 * kLanes)));
  return __builtin_convertvector((__builtin_convertvector(a, wide) * __builtin_convertvector(b, wide)) >> 16, i16v);
#endif
}

// filter_between for many lower weights over the same rows: each value of the upper row with
// twice its difference to the lower row's. A channel's (t * (256 - fy) + b * fy) >> 8 is
// t + floor((b - t) * fy / 256), the upper half of (2 (b - t)) * (128 fy): the channels are below
// 253 and fy below 256, so every factor fits a signed 16-bit lane and the value is exactly
// lerp's, with one multiply instead of two. The visible weight (below 2^15, at most 128 per row)
// comes out the same way: at least 2^14 is at least 64 after the division by 256.
struct RowsApart {
  u16v r, g, b;     // the upper row's channels
  i16v dr, dg, db;  // twice the lower row's minus those
  u16v cover;       // the upper row's visible weight, where `mixed`
  i16v dcover;      // twice the lower row's minus that
  bool mixed;
};

NOVA_SPAN_INLINE RowsApart rows_apart(const RowFiltered& f) {
  RowsApart a;
  a.r = f.tr, a.g = f.tg, a.b = f.tb;
  a.dr = (i16v)((f.br - f.tr) << 1), a.dg = (i16v)((f.bg - f.tg) << 1), a.db = (i16v)((f.bb - f.tb) << 1);
  a.mixed = f.mixed;
  if (f.mixed) a.cover = f.cover_top, a.dcover = (i16v)((f.cover_bottom - f.cover_top) << 1);
  return a;
}

NOVA_SPAN_INLINE Texels filter_between(const RowsApart& f, u16v fy) {
  Texels t;
  const i16v w = (i16v)(fy << 7);
  if (f.mixed) {
    const i16v cover = (i16v)f.cover + multiply_high(f.dcover, w);
    t.visible = (u16v)(cover > 63);
  } else {
    t.visible = splat(0xFFFF);
  }
  t.r = f.r + (u16v)multiply_high(f.dr, w);
  t.g = f.g + (u16v)multiply_high(f.dg, w);
  t.b = f.b + (u16v)multiply_high(f.db, w);
  return t;
}

template <TexMode T, bool Key>
NOVA_SPAN_INLINE Texels sample(const Fetched& f) {
  Texels t;
  if constexpr (T == TexMode::Flat) {
    t.r = splat(31), t.g = splat(63), t.b = splat(31);
    t.visible = splat(0xFFFF);
  } else if constexpr (T == TexMode::Nearest) {
    const u16v p = f.t00;
    t.r = red(p), t.g = green(p), t.b = blue(p);
    t.raw = p;
    t.visible = Key ? (u16v)(p != 0) : splat(0xFFFF);
  } else {
    // Along the rows first, then between them.
    t = filter_between(filter_rows<Key>(f), f.fy);
  }
  return t;
}

NOVA_SPAN_INLINE u16v pack565(u16v r, u16v g, u16v b) { return (r << 11) | (g << 5) | b; }

NOVA_SPAN_INLINE u16v add_saturate(u16v d, u16v s, int top) {
  const i16v sum = (i16v)(d + s);
  const i16v limit = i16v{} + static_cast<std::int16_t>(top);
  return (u16v)(sum > limit ? limit : sum);
}

// A row of a colour-keyed copy, a group at a time: black source pixels leave the destination as
// it is; a group of them is skipped, a group without any is stored whole.
NOVA_SPAN_INLINE void keyed_row(std::uint16_t* __restrict d, const std::uint16_t* __restrict s, int n) {
  int i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    // Without a branch on what the texels hold: a row of a picture changes from visible to
    // transparent and back too irregularly for the processor to guess.
    const u16v src = load(s + i);
    const u16v out = select((u16v)(src == 0), load(d + i), src);
    std::memcpy(d + i, &out, sizeof out);
  }
#if defined(NOVA_SPAN_AVX2)
  if (i + 8 <= n) {  // half a group, in the lower half of a register
    typedef std::uint16_t u16x8 __attribute__((vector_size(16)));
    u16x8 src, old;
    std::memcpy(&src, s + i, sizeof src);
    std::memcpy(&old, d + i, sizeof old);
    const u16x8 black = (u16x8)(src == 0);
    src = (src & ~black) | (old & black);
    std::memcpy(d + i, &src, sizeof src);
    i += 8;
  }
#endif
  // Four pixels in a 64-bit word: a lane's top bit is set where the lane is not 0.
  for (; i + 4 <= n; i += 4) {
    constexpr std::uint64_t kLow = 0x7FFF7FFF7FFF7FFFull, kTop = ~kLow;
    std::uint64_t src, old;
    std::memcpy(&src, s + i, sizeof src);
    std::memcpy(&old, d + i, sizeof old);
    const std::uint64_t shown = (((src & kLow) + kLow) | src) & kTop;
    const std::uint64_t lanes = (shown >> 15) * 0xFFFF;
    const std::uint64_t out = (src & lanes) | (old & ~lanes);
    std::memcpy(d + i, &out, sizeof out);
  }
  for (; i < n; ++i)
    if (s[i]) d[i] = s[i];
}

// A whole rectangle of keyed rows, each inlined (a sprite's rows are a group or two each, so the
// call per row would cost as much as the row).
NOVA_SPAN_INLINE void keyed_rect(std::uint16_t* d, std::ptrdiff_t d_stride, const std::uint16_t* s,
                                 std::ptrdiff_t s_stride, int width, int height) {
  if (width == kLanes) {
    for (; height > 0; --height, d += d_stride, s += s_stride) {
      u16v src = load(s);
      const u16v black = (u16v)(src == 0);
      if (all(black)) continue;
      if (any(black)) src = select(black, load(d), src);
      std::memcpy(d, &src, sizeof src);
    }
    return;
  }
  for (; height > 0; --height, d += d_stride, s += s_stride) keyed_row(d, s, width);
}

#undef NOVA_SPAN_INLINE

// A source term in channel units, rounded: (((c * m) >> scale) + 128) >> 8 for a channel c
// scaled up by 2^scale and a factor m of 0..256. After bilinear filtering (a scale of 3, green 2:
// c below 253) that is floor((c m + 2^(scale + 7)) / 2^(scale + 8)) (the first shift's lost bits
// never carry past the rounding), which AVX2's rounding high multiply gives in one step:
// (c y + 2^14) >> 15 with y = m << (7 - scale), below 2^15. (Unfiltered texels and flat colour
// keep the plain form: there it saves nothing.)
template <TexMode T, int Scale>
[[gnu::always_inline]] inline u16v source_rounded(u16v c, u16v m) {
#if defined(NOVA_SPAN_AVX2)
  if constexpr (T == TexMode::Linear) {
    static_assert(Scale == 2 || Scale == 3);
    return (u16v)__builtin_ia32_pmulhrsw256((i16v)c, (i16v)(m << (7 - Scale)));
  }
#endif
  return (((c * m) >> Scale) + 128) >> 8;
}

// Sampled texels onto the group of pixels at dst, in the lanes of mask_in that the colour key
// lets through; f holds the group's Gouraud factors.
template <TexMode T, bool Gouraud, BlendKind B>
[[gnu::always_inline]] inline void draw_texels(std::uint16_t* __restrict dst, u16v mask_in, const Texels& t,
                                               const Fetched& f, const u16v* constant) {
  const u16v mask = t.visible & mask_in;
  if constexpr (B == BlendKind::Copy) {
    static_assert(T == TexMode::Nearest && !Gouraud);
    const u16v result = select(mask, t.raw, load(dst));
    std::memcpy(dst, &result, sizeof result);
    return;
  }
  const u16v old = load(dst);
  u16v mr, mg, mb, keep;
  if constexpr (Gouraud) {
    if constexpr (B == BlendKind::Opaque) {
      mr = f.kr, mg = f.kg, mb = f.kb;
    } else {
      // (k * ka + 128) >> 8 with k * ka up to 65536: halve both to stay in 16 bits.
      const u16v ka = f.ka >> 1;
      mr = ((f.kr >> 1) * ka + 32) >> 6;
      mg = ((f.kg >> 1) * ka + 32) >> 6;
      mb = ((f.kb >> 1) * ka + 32) >> 6;
    }
    keep = splat(256) - f.ka;
  } else {
    mr = constant[0], mg = constant[1], mb = constant[2], keep = constant[3];
  }
  // Source terms in channel units times 256; + 128 rounds the final step.
  constexpr int rb = kRedBlueScale<T>, gs = kGreenScale<T>;
  const u16v sr = (t.r * mr) >> rb, sg = (t.g * mg) >> gs, sb = (t.b * mb) >> rb;
  const u16v half = splat(128);
  u16v out;
  if constexpr (B == BlendKind::Black) {
    out = splat(0);
  } else if constexpr (B == BlendKind::Opaque) {
    out = pack565(source_rounded<T, rb>(t.r, mr), source_rounded<T, gs>(t.g, mg), source_rounded<T, rb>(t.b, mb));
  } else if constexpr (B == BlendKind::Add) {
    out = pack565(add_saturate(red(old), source_rounded<T, rb>(t.r, mr), 31),
                  add_saturate(green(old), source_rounded<T, gs>(t.g, mg), 63),
                  add_saturate(blue(old), source_rounded<T, rb>(t.b, mb), 31));
  } else {
    out = pack565((sr + red(old) * keep + half) >> 8, (sg + green(old) * keep + half) >> 8,
                  (sb + blue(old) * keep + half) >> 8);
  }
  const u16v result = select(mask, out, old);
  std::memcpy(dst, &result, sizeof result);
}

// One group of pixels at dst, of which the lanes in mask_in are the span's to draw (Half: only
// lanes of the group's first half).
template <TexMode T, bool Key, bool Gouraud, BlendKind B, bool Half = false>
[[gnu::always_inline]] inline void draw_group(std::uint16_t* __restrict dst, u16v mask_in, const std::uint16_t* texels,
                                              std::uint32_t& u, std::uint32_t& v, const SpanStep& step,
                                              const Lanes& lanes, std::int32_t* colour, const u16v* constant) {
  Fetched f;
  fetch<T, Gouraud, false, Half>(texels, u, v, step, lanes, colour, f);
  if constexpr (T == TexMode::Linear && Key) {
    // Four black texels under every pixel: nothing to filter (most of a sprite's corners).
    if (!any((f.t00 | f.t10 | f.t01 | f.t11) & mask_in)) return;
  }
  draw_texels<T, Gouraud, B>(dst, mask_in, sample<T, Key>(f), f, constant);
}

// One span, a group at a time.
template <TexMode T, bool Key, bool Gouraud, BlendKind B>
[[gnu::always_inline]] inline void draw_row(const SpanRow& row, const std::uint16_t* texels, const std::uint16_t* end,
                                            const SpanStep& step, const Lanes& lanes, const u16v* constant) {
  constexpr int n = kLanes;
  constexpr std::uint32_t shift = T == TexMode::Linear ? 32768 : 0;  // half a texel, for bilinear
  std::uint16_t* const dst = row.dst;
  const int count = row.count;
  std::uint32_t u = row.start.u - shift, v = row.start.v - shift;
  std::int32_t colour[4] = {row.start.r, row.start.g, row.start.b, row.start.a};
  const u16v all = splat(0xFFFF);
  int i = 0;
  for (; i + n <= count; i += n)
    draw_group<T, Key, Gouraud, B>(dst + i, all, texels, u, v, step, lanes, colour, constant);
  if (i == count) return;
  // The last pixels: a whole group in place with the others masked off (the target's pixels
  // after the span are loaded and stored back unchanged), or through a small buffer at the
  // very end of the target.
  const u16v inside = (u16v)(lanes.number < static_cast<std::uint16_t>(count - i));
  if (end - (dst + i) >= n) {
    // A group of at most half a group's pixels fetches only their texels (for sprites of one
    // colour: a copy of the group's code for every combination would cost much compile time).
    if (T != TexMode::Flat && !Gouraud && count - i <= n / 2) {
      draw_group<T, Key, Gouraud, B, true>(dst + i, inside, texels, u, v, step, lanes, colour, constant);
    } else {
      draw_group<T, Key, Gouraud, B>(dst + i, inside, texels, u, v, step, lanes, colour, constant);
    }
    return;
  }
  std::uint16_t buffer[n] = {};
  const std::size_t bytes = static_cast<std::size_t>(count - i) * 2;
  std::memcpy(buffer, dst + i, bytes);
  draw_group<T, Key, Gouraud, B>(buffer, inside, texels, u, v, step, lanes, colour, constant);
  std::memcpy(dst + i, buffer, bytes);
}

// A span of nearest texels laid texel for pixel (upright and unscaled) that does not wrap at the
// page's last column: the texels of each group are the group of the texel row at src, one load.
// The pixels are those of draw_row, step for step.
template <bool Key, BlendKind B>
[[gnu::always_inline]] inline void draw_unscaled_run(std::uint16_t* dst, const std::uint16_t* src, int count,
                                                     const std::uint16_t* page_end, const std::uint16_t* end,
                                                     const Lanes& lanes, const u16v* constant) {
  constexpr int n = kLanes;
  Fetched f;
  int i = 0;
  for (; i + n <= count; i += n) {
    f.t00 = load(src + i);
    draw_texels<TexMode::Nearest, false, B>(dst + i, splat(0xFFFF), sample<TexMode::Nearest, Key>(f), f, constant);
  }
  if (i == count) return;
  const std::size_t bytes = static_cast<std::size_t>(count - i) * 2;
  const u16v inside = (u16v)(lanes.number < static_cast<std::uint16_t>(count - i));
  if (page_end - (src + i) >= n) {
    f.t00 = load(src + i);
  } else {
    std::uint16_t texels[n] = {};
    std::memcpy(texels, src + i, bytes);
    f.t00 = load(texels);
  }
  if (end - (dst + i) >= n) {
    draw_texels<TexMode::Nearest, false, B>(dst + i, inside, sample<TexMode::Nearest, Key>(f), f, constant);
    return;
  }
  std::uint16_t buffer[n] = {};
  std::memcpy(buffer, dst + i, bytes);
  draw_texels<TexMode::Nearest, false, B>(buffer, inside, sample<TexMode::Nearest, Key>(f), f, constant);
  std::memcpy(dst + i, buffer, bytes);
}

#if defined(NOVA_SPAN_AVX2)
// A span of nearest texels of an upright quad magnified along its rows (at most a texel a pixel):
// every pixel of a group lies on one of the sixteen texels of the row from the group's first on,
// at an offset that only the fraction of u and the step give, so the group needs neither its
// texel addresses nor the checks of a side by side fetch. Groups that reach past the page's last
// column take the general fetch. The pixels are those of draw_row, step for step.
template <bool Key, BlendKind B>
[[gnu::always_inline]] inline void draw_magnified_row(const SpanRow& row, const std::uint16_t* texels,
                                                      const std::uint16_t* end, const SpanStep& step,
                                                      const Lanes& lanes, const u16v* constant) {
  constexpr int n = kLanes;
  std::uint16_t* const dst = row.dst;
  const int count = row.count;
  const std::uint16_t* const texel_row = texels + (((row.start.v >> 16) & 255) << 8);
  std::uint32_t u = row.start.u, v = row.start.v;
  const u32h along0 = lanes.offsets(0, 0), along1 = lanes.offsets(0, 1);
  auto group = [&](std::uint16_t* at, u16v inside) {
    Fetched f;
    const unsigned column = (u >> 16) & 255;
    if (column <= 256 - n) {
      const u32h fraction = splat32(u & 0xFFFF);
      f.t00 = spread(texel_row + column, pack((i32h)((fraction + along0) >> 16), (i32h)((fraction + along1) >> 16)));
      u += step.du * n;
    } else {
      fetch<TexMode::Nearest, false>(texels, u, v, step, lanes, nullptr, f);
    }
    draw_texels<TexMode::Nearest, false, B>(at, inside, sample<TexMode::Nearest, Key>(f), f, constant);
  };
  int i = 0;
  for (; i + n <= count; i += n) group(dst + i, splat(0xFFFF));
  if (i == count) return;
  const u16v inside = (u16v)(lanes.number < static_cast<std::uint16_t>(count - i));
  if (end - (dst + i) >= n) {
    group(dst + i, inside);
    return;
  }
  std::uint16_t buffer[n] = {};
  const std::size_t bytes = static_cast<std::size_t>(count - i) * 2;
  std::memcpy(buffer, dst + i, bytes);
  group(buffer, inside);
  std::memcpy(dst + i, buffer, bytes);
}
#endif

// Bilinear rows of an upright quad (the texel row the same all along each of them) that start at
// the same u, are equally long and lie between the same two texel rows: they read the same
// texels with the same right weights, so each group is fetched and filtered along the texel rows
// once, then filtered between them and drawn on every screen row with that row's lower weight.
// The pixels are those of draw_group, step for step.
template <bool Key, bool Gouraud, BlendKind B>
[[gnu::always_inline]] inline void draw_rows_between(const SpanRow* rows, int row_count, const std::uint16_t* texels,
                                                     const std::uint16_t* end, const SpanStep& step, const Lanes& lanes,
                                                     const u16v* constant) {
  constexpr int n = kLanes;
  constexpr std::uint32_t shift = 32768;  // half a texel, as in draw_spans
  const int count = rows[0].count;
  std::uint32_t u = rows[0].start.u - shift, v = rows[0].start.v - shift;
  for (int i = 0; i < count; i += n) {
    const bool whole = i + n <= count;
    const u16v inside = whole ? splat(0xFFFF) : (u16v)(lanes.number < static_cast<std::uint16_t>(count - i));
    Fetched f;
    fetch<TexMode::Linear, false, true>(texels, u, v, step, lanes, nullptr, f);
    if (Key && !any((f.t00 | f.t10 | f.t01 | f.t11) & inside)) continue;
    const RowsApart along = rows_apart(filter_rows<Key>(f));
    const std::uint32_t offset = static_cast<std::uint32_t>(i);
    for (int r = 0; r < row_count; ++r) {
      const SpanRow& row = rows[r];
      const Texels t = filter_between(along, splat(static_cast<int>(((row.start.v - shift) >> 8) & 255)));
      if constexpr (Gouraud) {
        // Where draw_spans's colour has got to after i pixels, in the same wrapping arithmetic.
        std::int32_t colour[4] = {static_cast<std::int32_t>(static_cast<std::uint32_t>(row.start.r) +
                                                            offset * static_cast<std::uint32_t>(step.dr)),
                                  static_cast<std::int32_t>(static_cast<std::uint32_t>(row.start.g) +
                                                            offset * static_cast<std::uint32_t>(step.dg)),
                                  static_cast<std::int32_t>(static_cast<std::uint32_t>(row.start.b) +
                                                            offset * static_cast<std::uint32_t>(step.db)),
                                  static_cast<std::int32_t>(static_cast<std::uint32_t>(row.start.a) +
                                                            offset * static_cast<std::uint32_t>(step.da))};
        colour_group(step, lanes, colour, f);
      }
      if (whole || end - (row.dst + i) >= n) {
        draw_texels<TexMode::Linear, Gouraud, B>(row.dst + i, inside, t, f, constant);
        continue;
      }
      std::uint16_t buffer[n] = {};
      const std::size_t bytes = static_cast<std::size_t>(count - i) * 2;
      std::memcpy(buffer, row.dst + i, bytes);
      draw_texels<TexMode::Linear, Gouraud, B>(buffer, inside, t, f, constant);
      std::memcpy(row.dst + i, buffer, bytes);
    }
  }
}

// The bilinear spans of an upright primitive: each run of rows that read the same texels (see
// draw_rows_between) shares its filtering along the texel rows (a run may be one row). (Out of
// line, so that the loop of every other primitive is compiled as if this were not there.)
template <bool Key, bool Gouraud, BlendKind B>
[[gnu::noinline]] void draw_upright_spans(const SpanRow* rows, int row_count, const SpanStep& step, const SpanConst& c,
                                          const u16v* constant) {
  const Lanes lanes(c);
  const std::uint16_t* const texels = c.texels;
  const std::uint16_t* const end = c.end;
  for (int r = 0; r < row_count;) {
    const SpanStart& first = rows[r].start;
    int next = r + 1;
    // The same first u, length and texel row (bits 16..23 of v moved back by half a texel).
    while (next < row_count && rows[next].start.u == first.u && rows[next].count == rows[r].count &&
           (((rows[next].start.v - 32768) ^ (first.v - 32768)) & 0xFF0000) == 0)
      ++next;
    draw_rows_between<Key, Gouraud, B>(rows + r, next - r, texels, end, step, lanes, constant);
    r = next;
  }
}

}  // namespace NOVA_SPAN_ISA
}  // namespace detail
#undef NOVA_SPAN_ISA

// Which instruction set a span loop is compiled for: the loops are the same source, built once
// for any x86-64 (or other) processor and once more for AVX2 in a file of its own.
enum class Isa { Portable, Avx2 };

// Draw the spans of one primitive; pixels outside them are never changed.
template <TexMode T, bool Key, bool Gouraud, BlendKind B, Isa I = Isa::Portable>
void draw_spans(const SpanRow* rows, int row_count, const SpanStep& step_in, const SpanConst& c) {
  using namespace detail;
  // Local copies: the destination could otherwise alias them and force reloads.
  const SpanStep step = step_in;
  const Lanes lanes(c);
  const std::uint16_t* const texels = c.texels;
  const std::uint16_t* const end = c.end;
  const u16v constant[4] = {splat(c.mr), splat(c.mg), splat(c.mb), splat(c.keep)};
  if constexpr (T == TexMode::Linear) {
    if (c.upright) {
      draw_upright_spans<Key, Gouraud, B>(rows, row_count, step, c, constant);
      return;
    }
  }
  if constexpr (T == TexMode::Nearest && !Gouraud) {
    // Texel for pixel (upright, unscaled): a span is a run of its texel row, wrapping at the
    // page's last column; white texels are copied as they are, and the other blends load each
    // group's texels at once.
    if (step.du == 65536 && step.dv == 0) {
      for (int r = 0; r < row_count; ++r) {
        const std::uint16_t* texel_row = texels + (((rows[r].start.v >> 16) & 255) << 8);
        int column = static_cast<int>((rows[r].start.u >> 16) & 255);
        for (int i = 0, count = rows[r].count; i < count; column = 0) {
          const int run = count - i < 256 - column ? count - i : 256 - column;
          std::uint16_t* const dst = rows[r].dst + i;
          if constexpr (B == BlendKind::Copy && Key) {
            keyed_row(dst, texel_row + column, run);
          } else if constexpr (B == BlendKind::Copy) {
            std::memcpy(dst, texel_row + column, static_cast<std::size_t>(run) * 2);
          } else {
            draw_unscaled_run<Key, B>(dst, texel_row + column, run, texels + 65536, end, lanes, constant);
          }
          i += run;
        }
      }
      return;
    }
  }
#if defined(NOVA_SPAN_AVX2)
  if constexpr (T == TexMode::Nearest && !Gouraud) {
    if (step.dv == 0 && step.du <= 65536) {
      for (int r = 0; r < row_count; ++r) draw_magnified_row<Key, B>(rows[r], texels, end, step, lanes, constant);
      return;
    }
  }
#endif
  for (int r = 0; r < row_count; ++r) draw_row<T, Key, Gouraud, B>(rows[r], texels, end, step, lanes, constant);
}

using SpanFn = void (*)(const SpanRow* rows, int row_count, const SpanStep& step, const SpanConst& c);

template <Isa I = Isa::Portable>
void copy_keyed_row(std::uint16_t* dst, const std::uint16_t* src, int count) {
  detail::keyed_row(dst, src, count);
}

template <Isa I = Isa::Portable>
void copy_keyed_rect(std::uint16_t* dst, std::ptrdiff_t dst_stride, const std::uint16_t* src, std::ptrdiff_t src_stride,
                     int width, int height) {
  detail::keyed_rect(dst, dst_stride, src, src_stride, width, height);
}

// The span loop for one combination of sampling, colour key, colour source and blend, from a
// family of loops: Loops::get<T, Key, Gouraud, B>() names one of them.
template <class Loops, TexMode T, bool Key, bool Gouraud>
SpanFn select_span(BlendKind b) {
  switch (b) {
    case BlendKind::Opaque:
      return Loops::template get<T, Key, Gouraud, BlendKind::Opaque>();
    case BlendKind::Add:
      return Loops::template get<T, Key, Gouraud, BlendKind::Add>();
    case BlendKind::Alpha:
      return Loops::template get<T, Key, Gouraud, BlendKind::Alpha>();
    case BlendKind::Copy:
      if constexpr (T == TexMode::Nearest && !Gouraud) return Loops::template get<T, Key, Gouraud, BlendKind::Copy>();
      return Loops::template get<T, Key, Gouraud, BlendKind::Opaque>();
    case BlendKind::Black:
      break;
  }
  return Loops::template get<T, Key, Gouraud, BlendKind::Black>();
}

template <class Loops, TexMode T>
SpanFn select_span(bool key, bool gouraud, BlendKind b) {
  if (key) return gouraud ? select_span<Loops, T, true, true>(b) : select_span<Loops, T, true, false>(b);
  return gouraud ? select_span<Loops, T, false, true>(b) : select_span<Loops, T, false, false>(b);
}

// Untextured spans have no colour key.
template <class Loops>
SpanFn select_span(TexMode t, bool key, bool gouraud, BlendKind b) {
  switch (t) {
    case TexMode::Flat:
      return gouraud ? select_span<Loops, TexMode::Flat, false, true>(b)
                     : select_span<Loops, TexMode::Flat, false, false>(b);
    case TexMode::Nearest:
      return select_span<Loops, TexMode::Nearest>(key, gouraud, b);
    case TexMode::Linear:
      break;
  }
  return select_span<Loops, TexMode::Linear>(key, gouraud, b);
}

#if defined(__x86_64__) || defined(__i386__)
// The same loops built for AVX2 (span_avx2.cpp); only to be called where the processor has it.
SpanFn avx2_span(TexMode t, bool key, bool gouraud, BlendKind b);
KeyedRowCopy avx2_keyed_row_copy();
KeyedRectCopy avx2_keyed_rect_copy();
#endif

}  // namespace nova::raster
