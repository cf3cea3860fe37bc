// The rasterizer's inner loops: one span of pixels, eight at a time, specialised per sampling,
// colour key, colour source and blend so that no per-pixel branch depends on the render state.
#pragma once
#include <cstdint>
#include <cstring>

#include "render/raster.h"

namespace nova::raster {

// GCC vector type: eight 16-bit lanes, one SSE register. Addresses and steps are worked out in
// plain integers per pixel; only the colour arithmetic runs eight lanes wide.
typedef std::uint16_t u16x8 __attribute__((vector_size(16)));
typedef std::int16_t i16x8 __attribute__((vector_size(16)));

enum class TexMode { Flat, Nearest, Linear };

// Colour factors run from 0 to 256 (256 = unchanged), so a white vertex or full alpha leaves the
// texel exactly as it is: factor(c) = round(c * 256 / 255).
constexpr int colour_factor(int c) { return (c * 256 + 127) / 255; }

// Values at the first pixel centre of the span, and their change per pixel to the right.
struct SpanStart {
  std::uint32_t u = 0, v = 0;             // texel units, 16.16 fixed point, wrapping like the page
  std::int32_t r = 0, g = 0, b = 0, a = 0;  // Gouraud colour factors, 16.16 (0..256)
};
typedef std::uint32_t u32x4 __attribute__((vector_size(16)));

struct SpanStep {
  std::uint32_t du = 0, dv = 0;
  std::int32_t dr = 0, dg = 0, db = 0, da = 0;
  // Offsets of pixels 0..3 and 4..7 of a group from its first pixel, in u and in v.
  u32x4 lanes[4] = {};
  void set_lanes() {
    for (std::uint32_t k = 0; k < 4; ++k) {
      lanes[0][k] = k * du, lanes[1][k] = (k + 4) * du;
      lanes[2][k] = k * dv, lanes[3][k] = (k + 4) * dv;
    }
  }
};

// What stays fixed over a whole primitive.
struct SpanConst {
  const std::uint16_t* texels = nullptr;  // a 256 x 256 page
  // Constant colour: the factor applied to the texel (for the blends that weigh the source by
  // alpha it already includes alpha), and the weight 256 - alpha kept on the destination.
  std::uint16_t mr = 256, mg = 256, mb = 256;
  std::uint16_t keep = 0;
  // Which primitive the spans belong to (0: none in particular). Loops may keep work done for
  // one span for the next spans of the same primitive, never beyond it.
  std::uint64_t primitive = 0;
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

// Everything here must inline into the span loop.
#define NOVA_SPAN_INLINE [[gnu::always_inline]] inline

// The sampling and blending maths below is written once for any lane count: eight lanes in
// one SSE register, and (in the AVX2 build only) sixteen in one AVX2 register.
template <class V>
struct Lanes;
template <>
struct Lanes<u16x8> {
  using Signed = i16x8;
};
#if defined(NOVA_SPAN_AVX2)
typedef std::uint16_t u16x16 __attribute__((vector_size(32)));
typedef std::int16_t i16x16 __attribute__((vector_size(32)));
template <>
struct Lanes<u16x16> {
  using Signed = i16x16;
};
#endif

template <class V = u16x8>
NOVA_SPAN_INLINE V splat(int v) {
  return V{} + static_cast<std::uint16_t>(v);
}
NOVA_SPAN_INLINE u16x8 load(const std::uint16_t* p) {
  u16x8 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Eight small values (below 32768) from the 32-bit lanes of a, then of b.
NOVA_SPAN_INLINE u16x8 low_halves(u32x4 a, u32x4 b) {
#if defined(__SSE2__)
  typedef int v4si __attribute__((vector_size(16)));
  return (u16x8)__builtin_ia32_packssdw128((v4si)a, (v4si)b);
#else
  return __builtin_shuffle((u16x8)a, (u16x8)b, u16x8{0, 2, 4, 6, 8, 10, 12, 14});
#endif
}

template <class V>
NOVA_SPAN_INLINE V red(V p) {
  return p >> 11;
}
template <class V>
NOVA_SPAN_INLINE V green(V p) {
  return (p >> 5) & 63;
}
template <class V>
NOVA_SPAN_INLINE V blue(V p) {
  return p & 31;
}

// A select's mask is whole lanes of ones or zeros, so a byte blend gives the same answer as the
// plain form; any() and all() test every bit (any() also sees texel values, not only masks).
#if defined(__SSE4_1__) || defined(NOVA_SPAN_AVX2)
typedef char i8x16 __attribute__((vector_size(16)));
typedef long long i64x2 __attribute__((vector_size(16)));

NOVA_SPAN_INLINE u16x8 select(u16x8 mask, u16x8 a, u16x8 b) {
  return (u16x8)__builtin_ia32_pblendvb128((i8x16)b, (i8x16)a, (i8x16)mask);
}
NOVA_SPAN_INLINE bool any(u16x8 mask) { return !__builtin_ia32_ptestz128((i64x2)mask, (i64x2)mask); }
NOVA_SPAN_INLINE bool all(u16x8 mask) { return __builtin_ia32_ptestc128((i64x2)mask, (i64x2)splat(0xFFFF)); }
#if defined(NOVA_SPAN_AVX2)
typedef char i8x32 __attribute__((vector_size(32)));
typedef long long i64x4 __attribute__((vector_size(32)));

NOVA_SPAN_INLINE u16x16 select(u16x16 mask, u16x16 a, u16x16 b) {
  return (u16x16)__builtin_ia32_pblendvb256((i8x32)b, (i8x32)a, (i8x32)mask);
}
NOVA_SPAN_INLINE bool any(u16x16 mask) { return !__builtin_ia32_ptestz256((i64x4)mask, (i64x4)mask); }
NOVA_SPAN_INLINE bool all(u16x16 mask) {
  return __builtin_ia32_ptestc256((i64x4)mask, (i64x4)splat<u16x16>(0xFFFF));
}
#endif
#else
NOVA_SPAN_INLINE u16x8 select(u16x8 mask, u16x8 a, u16x8 b) { return (a & mask) | (b & ~mask); }

NOVA_SPAN_INLINE bool any(u16x8 mask) {
  std::uint64_t half[2];
  std::memcpy(half, &mask, sizeof half);
  return (half[0] | half[1]) != 0;
}

NOVA_SPAN_INLINE bool all(u16x8 mask) {
  std::uint64_t half[2];
  std::memcpy(half, &mask, sizeof half);
  return (half[0] & half[1]) == ~std::uint64_t{0};
}
#endif

NOVA_SPAN_INLINE std::uint16_t factor_of(std::int32_t fixed) {
  const std::int32_t k = fixed >> 16;
  return static_cast<std::uint16_t>(k < 0 ? 0 : k > 256 ? 256 : k);
}

// What the fetch step leaves for eight pixels, built lane by lane in registers (going through
// memory would stall on every group: eight small stores cannot feed one wide load).
struct Fetched {
  u16x8 t00, t10, t01, t11;  // texels (nearest: t00 only)
  u16x8 fx, fy;              // bilinear weights of the right and the lower texels
  u16x8 kr, kg, kb, ka;      // Gouraud colour factors
};

// The Gouraud factors of one pixel, then a step to the right.
NOVA_SPAN_INLINE void colour_lane(int k, const SpanStep& step, std::int32_t* colour, Fetched& f) {
  f.kr[k] = factor_of(colour[0]);
  f.kg[k] = factor_of(colour[1]);
  f.kb[k] = factor_of(colour[2]);
  f.ka[k] = factor_of(colour[3]);
  // Wrapping adds: only a sliver thinner than a pixel could leave the range, and the factor is
  // clamped anyway.
  colour[0] = static_cast<std::int32_t>(static_cast<std::uint32_t>(colour[0]) + static_cast<std::uint32_t>(step.dr));
  colour[1] = static_cast<std::int32_t>(static_cast<std::uint32_t>(colour[1]) + static_cast<std::uint32_t>(step.dg));
  colour[2] = static_cast<std::int32_t>(static_cast<std::uint32_t>(colour[2]) + static_cast<std::uint32_t>(step.db));
  colour[3] = static_cast<std::int32_t>(static_cast<std::uint32_t>(colour[3]) + static_cast<std::uint32_t>(step.da));
}

NOVA_SPAN_INLINE u16x8 gather(const std::uint16_t* texels, u16x8 index) {
  return u16x8{texels[index[0]], texels[index[1]], texels[index[2]], texels[index[3]],
               texels[index[4]], texels[index[5]], texels[index[6]], texels[index[7]]};
}

// Two neighbouring texels of a row in one load, kept in memory order (the left one first).
NOVA_SPAN_INLINE std::uint32_t pair(const std::uint16_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The first, or the second, texel of each pair in a, then in b (on x86, the low or the high half
// of each 32-bit lane).
NOVA_SPAN_INLINE u16x8 low_words(u32x4 a, u32x4 b) {
#if defined(__SSE2__)
  typedef int v4si __attribute__((vector_size(16)));
  // Sign-extended from 16 bits, every half packs back unchanged.
  return (u16x8)__builtin_ia32_packssdw128(((v4si)a << 16) >> 16, ((v4si)b << 16) >> 16);
#else
  return __builtin_shuffle((u16x8)a, (u16x8)b, u16x8{0, 2, 4, 6, 8, 10, 12, 14});
#endif
}
NOVA_SPAN_INLINE u16x8 high_words(u32x4 a, u32x4 b) {
#if defined(__SSE2__)
  typedef int v4si __attribute__((vector_size(16)));
  return (u16x8)__builtin_ia32_packssdw128((v4si)a >> 16, (v4si)b >> 16);
#else
  return __builtin_shuffle((u16x8)a, (u16x8)b, u16x8{1, 3, 5, 7, 9, 11, 13, 15});
#endif
}

// Bits 8..23 of the 32-bit lanes of a, then of b.
NOVA_SPAN_INLINE u16x8 middle_words(u32x4 a, u32x4 b) {
#if defined(__SSE2__)
  typedef int v4si __attribute__((vector_size(16)));
  return (u16x8)__builtin_ia32_packssdw128(((v4si)a << 8) >> 16, ((v4si)b << 8) >> 16);
#else
  return low_words(a >> 8, b >> 8);
#endif
}

// Eight pixels from the span's current position (u, v), which then moves on by eight. Texel
// addresses are worked out eight lanes at a time (they fit in 16 bits, and the page wraps with
// them); lanes past the span's end are fetched too and masked off later.
template <TexMode T, bool Gouraud>
NOVA_SPAN_INLINE void fetch(const std::uint16_t* texels, std::uint32_t& u, std::uint32_t& v, const SpanStep& step,
                            std::int32_t* colour, Fetched& f) {
  if constexpr (T != TexMode::Flat) {
    const u32x4 u0 = u + step.lanes[0], u1 = u + step.lanes[1];
    const u32x4 v0 = v + step.lanes[2], v1 = v + step.lanes[3];
    if constexpr (T == TexMode::Nearest) {
      const u16x8 column = low_halves((u0 >> 16) & 255, (u1 >> 16) & 255);
      const u16x8 row = low_halves((v0 >> 16) & 255, (v1 >> 16) & 255) << 8;
      f.t00 = gather(texels, row | column);
    } else {
      // Bits 8..23 of each coordinate: the texel's column (or row) above its 8-bit fraction.
      const u16x8 su = middle_words(u0, u1), sv = middle_words(v0, v1);
      const u16x8 column = su >> 8, row = sv & 0xFF00;
      // u and v are already moved back by half a texel (texel centres sit at half-texel
      // positions): the texel under (u, v), its right neighbour (wrapping within the row), and
      // the two below; the weights are the 8-bit fractions.
      const u16x8 i00 = row | column;
      const u16x8 last_row = (u16x8)(row == splat(0xFF00)), last_column = (u16x8)(column == splat(255));
      if (!any(last_row | last_column)) {
        // Away from the page's last row and column the right neighbour is the next texel and
        // the lower pair lies one row on: two 32-bit loads per pixel instead of four 16-bit ones.
        const u32x4 top0 = {pair(texels + i00[0]), pair(texels + i00[1]), pair(texels + i00[2]), pair(texels + i00[3])};
        const u32x4 top1 = {pair(texels + i00[4]), pair(texels + i00[5]), pair(texels + i00[6]), pair(texels + i00[7])};
        const u32x4 bottom0 = {pair(texels + i00[0] + 256), pair(texels + i00[1] + 256), pair(texels + i00[2] + 256),
                               pair(texels + i00[3] + 256)};
        const u32x4 bottom1 = {pair(texels + i00[4] + 256), pair(texels + i00[5] + 256), pair(texels + i00[6] + 256),
                               pair(texels + i00[7] + 256)};
        f.t00 = low_words(top0, top1), f.t10 = high_words(top0, top1);
        f.t01 = low_words(bottom0, bottom1), f.t11 = high_words(bottom0, bottom1);
      } else {
        const u16x8 i10 = row | ((column + 1) & 255);
        f.t00 = gather(texels, i00);
        f.t10 = gather(texels, i10);
        f.t01 = gather(texels, i00 + 256);
        f.t11 = gather(texels, i10 + 256);
      }
      f.fx = su & 255;
      f.fy = sv & 255;
    }
    u += step.du * 8;
    v += step.dv * 8;
  }
  if constexpr (Gouraud) {
    for (int k = 0; k < 8; ++k) colour_lane(k, step, colour, f);
  }
}

// Texels as 5-6-5 channels (scaled up by 8, 4, 8 after bilinear filtering, which keeps the
// fraction), and the lanes the colour key lets through.
template <class V = u16x8>
struct Texels {
  V r, g, b;
  V visible;
};

template <TexMode T>
constexpr int kRedBlueScale = T == TexMode::Linear ? 3 : 0;  // log2 of the channel scale
template <TexMode T>
constexpr int kGreenScale = T == TexMode::Linear ? 2 : 0;

// One bilinear step between two texels or rows, weight f of 256 on b: a * (256 - f) + b * f,
// written with one multiply. Every sum it is used for lies within 0..65535, so the 16-bit lanes
// (where b - a may wrap) give exactly the same value.
template <class V>
NOVA_SPAN_INLINE V lerp(V a, V b, V f, int shift) {
  return (a * (splat<V>(256) - f) + b * f) >> shift;
}

// The first half of bilinear filtering: along the two texel rows, with the right weights fx (of
// 256). It does not depend on the lower weight, so pixels that share their texels and fx (the
// same column of an upright quad, a screen row below) share it too.
template <class V>
struct RowFiltered {
  V tr, br, tg, bg, tb, bb;    // the top and bottom rows' channels, with their fraction
  V cover_top, cover_bottom;   // visible weight of each row (halved), where `mixed`
  bool mixed = false;          // some texel is keyed: visibility depends on the weights
};

template <bool Key, class V>
NOVA_SPAN_INLINE RowFiltered<V> filter_rows(V p00, V p10, V p01, V p11, V fx) {
  RowFiltered<V> f;
  V k00{}, k10{}, k01{}, k11{};
  if constexpr (Key) {
    k00 = (V)(p00 != 0);
    k10 = (V)(p10 != 0);
    k01 = (V)(p01 != 0);
    k11 = (V)(p11 != 0);
  }
  if (Key && !all(k00 & k10 & k01 & k11)) {
    // A keyed texel is transparent: it takes its row partner's colour so that it adds no
    // black, and a row without any visible texel takes the other row's colours. (Inside a
    // sprite all four texels are visible, which needs none of this: the group is drawn whole.)
    const V a = select(k00, p00, p10), b = select(k10, p10, p00);
    const V c = select(k01, p01, p11), d = select(k11, p11, p01);
    const V top_any = k00 | k10, bottom_any = k01 | k11;
    p00 = select(top_any, a, c), p10 = select(top_any, b, d);
    p01 = select(bottom_any, c, a), p11 = select(bottom_any, d, b);
    const V full = splat<V>(256);
    f.cover_top = ((k00 & (full - fx)) + (k10 & fx)) >> 1;
    f.cover_bottom = ((k01 & (full - fx)) + (k11 & fx)) >> 1;
    f.mixed = true;
  }
  // Keeping 3 (green 2) bits of fraction.
  f.tr = lerp(red(p00), red(p10), fx, 5), f.br = lerp(red(p01), red(p11), fx, 5);
  f.tg = lerp(green(p00), green(p10), fx, 6), f.bg = lerp(green(p01), green(p11), fx, 6);
  f.tb = lerp(blue(p00), blue(p10), fx, 5), f.bb = lerp(blue(p01), blue(p11), fx, 5);
  return f;
}

// The second half: between the rows, with the lower weights fy (of 256).
template <class V>
NOVA_SPAN_INLINE Texels<V> filter_between(const RowFiltered<V>& f, V fy) {
  Texels<V> t;
  if (f.mixed) {
    // Drawn where at least half of the filter weight lies on visible texels.
    const V cover = f.cover_top * (splat<V>(256) - fy) + f.cover_bottom * fy;
    t.visible = (V)((cover >> 14) != 0);
  } else {
    t.visible = splat<V>(0xFFFF);
  }
  t.r = lerp(f.tr, f.br, fy, 8);
  t.g = lerp(f.tg, f.bg, fy, 8);
  t.b = lerp(f.tb, f.bb, fy, 8);
  return t;
}

// Bilinear filtering of the four texels around each pixel, with the right and lower weights fx
// and fy (of 256).
template <bool Key, class V>
NOVA_SPAN_INLINE Texels<V> filter(V p00, V p10, V p01, V p11, V fx, V fy) {
  return filter_between(filter_rows<Key>(p00, p10, p01, p11, fx), fy);
}

template <TexMode T, bool Key>
NOVA_SPAN_INLINE Texels<> sample(const Fetched& f) {
  Texels<> t;
  if constexpr (T == TexMode::Flat) {
    t.r = splat(31), t.g = splat(63), t.b = splat(31);
    t.visible = splat(0xFFFF);
  } else if constexpr (T == TexMode::Nearest) {
    const u16x8 p = f.t00;
    t.r = red(p), t.g = green(p), t.b = blue(p);
    t.visible = Key ? (u16x8)(p != 0) : splat(0xFFFF);
  } else {
    t = filter<Key>(f.t00, f.t10, f.t01, f.t11, f.fx, f.fy);
  }
  return t;
}

template <class V>
NOVA_SPAN_INLINE V pack565(V r, V g, V b) {
  return (r << 11) | (g << 5) | b;
}

template <class V>
NOVA_SPAN_INLINE V add_saturate(V d, V s, int top) {
  using S = typename Lanes<V>::Signed;
  const S sum = (S)(d + s);
  const S limit = S{} + static_cast<std::int16_t>(top);
  return (V)(sum > limit ? limit : sum);
}

// The pixels blend B makes of the sampled texels t (T's scale) with colour factors mr, mg, mb
// (alpha already in them where the blend weighs by it) over old, keeping keep of 256 of old.
template <TexMode T, BlendKind B, class V>
NOVA_SPAN_INLINE V blend(V old, const Texels<V>& t, V mr, V mg, V mb, V keep) {
  // Source terms in channel units times 256; + 128 rounds the final step.
  constexpr int rb = kRedBlueScale<T>, gs = kGreenScale<T>;
  const V sr = (t.r * mr) >> rb, sg = (t.g * mg) >> gs, sb = (t.b * mb) >> rb;
  const V half = splat<V>(128);
  if constexpr (B == BlendKind::Black) {
    return splat<V>(0);
  } else if constexpr (B == BlendKind::Opaque) {
    return pack565((sr + half) >> 8, (sg + half) >> 8, (sb + half) >> 8);
  } else if constexpr (B == BlendKind::Add) {
    return pack565(add_saturate(red(old), (sr + half) >> 8, 31), add_saturate(green(old), (sg + half) >> 8, 63),
                   add_saturate(blue(old), (sb + half) >> 8, 31));
  } else {
    return pack565((sr + red(old) * keep + half) >> 8, (sg + green(old) * keep + half) >> 8,
                   (sb + blue(old) * keep + half) >> 8);
  }
}

#undef NOVA_SPAN_INLINE

// One group of eight pixels at dst, of which the lanes in `lanes` are the span's to draw.
template <TexMode T, bool Key, bool Gouraud, BlendKind B>
[[gnu::always_inline]] inline void draw_group(std::uint16_t* __restrict dst, u16x8 lanes, const std::uint16_t* texels,
                                              std::uint32_t& u, std::uint32_t& v, const SpanStep& step,
                                              std::int32_t* colour, const u16x8* constant) {
  using namespace detail;
  Fetched f{};
  fetch<T, Gouraud>(texels, u, v, step, colour, f);
  if constexpr (T == TexMode::Linear && Key) {
    // Four black texels under every pixel: nothing to filter (most of a sprite's corners).
    if (!any((f.t00 | f.t10 | f.t01 | f.t11) & lanes)) return;
  }
  const Texels<> t = sample<T, Key>(f);
  const u16x8 mask = t.visible & lanes;
  if (!any(mask)) return;

  const u16x8 old = load(dst);
  u16x8 mr, mg, mb, keep;
  if constexpr (Gouraud) {
    if constexpr (B == BlendKind::Opaque) {
      mr = f.kr, mg = f.kg, mb = f.kb;
    } else {
      // (k * ka + 128) >> 8 with k * ka up to 65536: halve both to stay in 16 bits.
      const u16x8 ka = f.ka >> 1;
      mr = ((f.kr >> 1) * ka + 32) >> 6;
      mg = ((f.kg >> 1) * ka + 32) >> 6;
      mb = ((f.kb >> 1) * ka + 32) >> 6;
    }
    keep = splat(256) - f.ka;
  } else {
    mr = constant[0], mg = constant[1], mb = constant[2], keep = constant[3];
  }
  const u16x8 out = blend<T, B>(old, t, mr, mg, mb, keep);
  const u16x8 result = select(mask, out, old);
  std::memcpy(dst, &result, sizeof result);
}

}  // namespace NOVA_SPAN_ISA
}  // namespace detail
#undef NOVA_SPAN_ISA

// Which instruction set a span loop is compiled for: the loops are the same source, built once
// for any x86-64 (or other) processor and once more for AVX2 in a file of its own.
enum class Isa { Portable, Avx2 };

// Draw count pixels from dst on; pixels outside the span are never changed.
template <TexMode T, bool Key, bool Gouraud, BlendKind B, Isa I = Isa::Portable>
void draw_span(std::uint16_t* __restrict dst, int count, const SpanStart& start, const SpanStep& step_in,
               const SpanConst& c) {
  using namespace detail;
  // Local copies: the destination could otherwise alias them and force reloads.
  const SpanStep step = step_in;
  const std::uint16_t* const texels = c.texels;
  const u16x8 constant[4] = {splat(c.mr), splat(c.mg), splat(c.mb), splat(c.keep)};
  const u16x8 all = splat(0xFFFF);
  const u16x8 lane = {0, 1, 2, 3, 4, 5, 6, 7};
  const std::uint32_t shift = T == TexMode::Linear ? 32768 : 0;  // half a texel, for bilinear
  const std::uint32_t u_start = start.u - shift, v_start = start.v - shift;
  std::uint32_t u = u_start, v = v_start;
  std::int32_t colour[4] = {start.r, start.g, start.b, start.a};
  int i = 0;
  for (; i + 8 <= count; i += 8)
    draw_group<T, Key, Gouraud, B>(dst + i, all, texels, u, v, step, colour, constant);
  if (i == count) return;
  if (count >= 8) {
    // The last eight pixels of the span, of which only those not drawn yet.
    const std::uint32_t back = static_cast<std::uint32_t>(count - 8);
    u = u_start + back * step.du;
    v = v_start + back * step.dv;
    colour[0] = static_cast<std::int32_t>(static_cast<std::uint32_t>(start.r) + back * static_cast<std::uint32_t>(step.dr));
    colour[1] = static_cast<std::int32_t>(static_cast<std::uint32_t>(start.g) + back * static_cast<std::uint32_t>(step.dg));
    colour[2] = static_cast<std::int32_t>(static_cast<std::uint32_t>(start.b) + back * static_cast<std::uint32_t>(step.db));
    colour[3] = static_cast<std::int32_t>(static_cast<std::uint32_t>(start.a) + back * static_cast<std::uint32_t>(step.da));
    const u16x8 fresh = (u16x8)(lane >= splat(i - (count - 8)));
    draw_group<T, Key, Gouraud, B>(dst + count - 8, fresh, texels, u, v, step, colour, constant);
    return;
  }
  // A span shorter than a group goes through a small buffer.
  std::uint16_t buffer[8] = {};
  std::memcpy(buffer, dst, static_cast<std::size_t>(count) * 2);
  draw_group<T, Key, Gouraud, B>(buffer, (u16x8)(lane < splat(count)), texels, u, v, step, colour, constant);
  std::memcpy(dst, buffer, static_cast<std::size_t>(count) * 2);
}

using SpanFn = void (*)(std::uint16_t*, int, const SpanStart&, const SpanStep&, const SpanConst&);

// The span loop for one combination of sampling, colour key, colour source and blend, from a
// family of loops: Loops::get<T, Key, Gouraud, B>() names one of them.
template <class Loops, TexMode T, bool Key, bool Gouraud>
SpanFn select_span(BlendKind b) {
  switch (b) {
    case BlendKind::Opaque: return Loops::template get<T, Key, Gouraud, BlendKind::Opaque>();
    case BlendKind::Add: return Loops::template get<T, Key, Gouraud, BlendKind::Add>();
    case BlendKind::Alpha: return Loops::template get<T, Key, Gouraud, BlendKind::Alpha>();
    case BlendKind::Black: break;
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
      return gouraud ? select_span<Loops, TexMode::Flat, false, true>(b) : select_span<Loops, TexMode::Flat, false, false>(b);
    case TexMode::Nearest: return select_span<Loops, TexMode::Nearest>(key, gouraud, b);
    case TexMode::Linear: break;
  }
  return select_span<Loops, TexMode::Linear>(key, gouraud, b);
}

#if defined(__x86_64__) || defined(__i386__)
// The same loops built for AVX2 (span_avx2.cpp); only to be called where the processor has it.
SpanFn avx2_span(TexMode t, bool key, bool gouraud, BlendKind b);
#endif

}  // namespace nova::raster
