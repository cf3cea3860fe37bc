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
struct SpanStep {
  std::uint32_t du = 0, dv = 0;
  std::int32_t dr = 0, dg = 0, db = 0, da = 0;
};

// What stays fixed over a whole primitive.
struct SpanConst {
  const std::uint16_t* texels = nullptr;  // a 256 x 256 page
  // Constant colour: the factor applied to the texel (for the blends that weigh the source by
  // alpha it already includes alpha), and the weight 256 - alpha kept on the destination.
  std::uint16_t mr = 256, mg = 256, mb = 256;
  std::uint16_t keep = 0;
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

namespace detail {

// Everything here must inline into the span loop.
#define NOVA_SPAN_INLINE [[gnu::always_inline]] inline

NOVA_SPAN_INLINE u16x8 splat(int v) {
  const std::uint16_t s = static_cast<std::uint16_t>(v);
  return u16x8{s, s, s, s, s, s, s, s};
}
NOVA_SPAN_INLINE u16x8 load(const std::uint16_t* p) {
  u16x8 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

NOVA_SPAN_INLINE u16x8 red(u16x8 p) { return p >> 11; }
NOVA_SPAN_INLINE u16x8 green(u16x8 p) { return (p >> 5) & 63; }
NOVA_SPAN_INLINE u16x8 blue(u16x8 p) { return p & 31; }

NOVA_SPAN_INLINE u16x8 select(u16x8 mask, u16x8 a, u16x8 b) { return (a & mask) | (b & ~mask); }

NOVA_SPAN_INLINE bool any(u16x8 mask) {
  std::uint64_t half[2];
  std::memcpy(half, &mask, sizeof half);
  return (half[0] | half[1]) != 0;
}

NOVA_SPAN_INLINE std::uint16_t factor_of(std::int32_t fixed) {
  const std::int32_t k = fixed >> 16;
  return static_cast<std::uint16_t>(k < 0 ? 0 : k > 256 ? 256 : k);
}

// What the fetch step leaves for eight pixels.
struct Fetched {
  alignas(16) std::uint16_t t00[8], t10[8], t01[8], t11[8];  // texels (nearest: t00 only)
  alignas(16) std::uint16_t fx[8], fy[8];                    // bilinear weights of the right / lower texels
  alignas(16) std::uint16_t kr[8], kg[8], kb[8], ka[8];      // Gouraud colour factors
};

// Walks n pixels from the span's current position, leaving lanes past n as zero texels.
template <TexMode T, bool Gouraud>
NOVA_SPAN_INLINE void fetch(const std::uint16_t* texels, int n, std::uint32_t& u, std::uint32_t& v,
                            const SpanStep& step, std::int32_t* colour, Fetched& f) {
  for (int k = 0; k < 8; ++k) {
    if (k < n) {
      if constexpr (T == TexMode::Nearest) {
        f.t00[k] = texels[((v >> 8) & 0xFF00) | ((u >> 16) & 255)];
      } else if constexpr (T == TexMode::Linear) {
        // Texel centres sit at half-texel positions; the weights are the 8-bit fractions beyond.
        const std::uint32_t us = u - 32768, vs = v - 32768;
        const std::uint32_t x0 = (us >> 16) & 255, x1 = (x0 + 1) & 255;
        const std::uint32_t y0 = (vs >> 8) & 0xFF00, y1 = (y0 + 256) & 0xFF00;
        f.t00[k] = texels[y0 | x0];
        f.t10[k] = texels[y0 | x1];
        f.t01[k] = texels[y1 | x0];
        f.t11[k] = texels[y1 | x1];
        f.fx[k] = static_cast<std::uint16_t>((us >> 8) & 255);
        f.fy[k] = static_cast<std::uint16_t>((vs >> 8) & 255);
      }
      if constexpr (Gouraud) {
        f.kr[k] = factor_of(colour[0]);
        f.kg[k] = factor_of(colour[1]);
        f.kb[k] = factor_of(colour[2]);
        f.ka[k] = factor_of(colour[3]);
        // Wrapping adds: only a sliver thinner than a pixel could leave the range, and the
        // factor is clamped anyway.
        colour[0] = static_cast<std::int32_t>(static_cast<std::uint32_t>(colour[0]) + static_cast<std::uint32_t>(step.dr));
        colour[1] = static_cast<std::int32_t>(static_cast<std::uint32_t>(colour[1]) + static_cast<std::uint32_t>(step.dg));
        colour[2] = static_cast<std::int32_t>(static_cast<std::uint32_t>(colour[2]) + static_cast<std::uint32_t>(step.db));
        colour[3] = static_cast<std::int32_t>(static_cast<std::uint32_t>(colour[3]) + static_cast<std::uint32_t>(step.da));
      }
      u += step.du;
      v += step.dv;
    } else {
      f.t00[k] = f.t10[k] = f.t01[k] = f.t11[k] = 0;
      f.fx[k] = f.fy[k] = 0;
      f.kr[k] = f.kg[k] = f.kb[k] = f.ka[k] = 0;
    }
  }
}

// Eight texels as 5-6-5 channels (scaled up by 8, 4, 8 after bilinear filtering, which keeps the
// fraction), and the lanes the colour key lets through.
struct Texels {
  u16x8 r, g, b;
  u16x8 visible;
};

template <TexMode T>
constexpr int kRedBlueScale = T == TexMode::Linear ? 3 : 0;  // log2 of the channel scale
template <TexMode T>
constexpr int kGreenScale = T == TexMode::Linear ? 2 : 0;

// One bilinear step between two texels or rows, weight f of 256 on b.
NOVA_SPAN_INLINE u16x8 lerp(u16x8 a, u16x8 b, u16x8 f, int shift) {
  return (a * (splat(256) - f) + b * f) >> shift;
}

template <TexMode T, bool Key>
NOVA_SPAN_INLINE Texels sample(const Fetched& f) {
  Texels t;
  if constexpr (T == TexMode::Flat) {
    t.r = splat(31), t.g = splat(63), t.b = splat(31);
    t.visible = splat(0xFFFF);
  } else if constexpr (T == TexMode::Nearest) {
    const u16x8 p = load(f.t00);
    t.r = red(p), t.g = green(p), t.b = blue(p);
    t.visible = Key ? (u16x8)(p != 0) : splat(0xFFFF);
  } else {
    u16x8 p00 = load(f.t00), p10 = load(f.t10), p01 = load(f.t01), p11 = load(f.t11);
    const u16x8 fx = load(f.fx), fy = load(f.fy);
    u16x8 k00{}, k10{}, k01{}, k11{}, top_any{}, bottom_any{};
    if constexpr (Key) {
      // A keyed texel is transparent: it takes its row partner's colour so that it adds no
      // black, and a row without any visible texel takes the other row's colour.
      k00 = (u16x8)(p00 != 0);
      k10 = (u16x8)(p10 != 0);
      k01 = (u16x8)(p01 != 0);
      k11 = (u16x8)(p11 != 0);
      const u16x8 a = select(k00, p00, p10), b = select(k10, p10, p00);
      const u16x8 c = select(k01, p01, p11), d = select(k11, p11, p01);
      p00 = a, p10 = b, p01 = c, p11 = d;
      top_any = k00 | k10;
      bottom_any = k01 | k11;
    }
    // Along the rows first, keeping 3 (green 2) bits of fraction, then between the rows.
    u16x8 tr = lerp(red(p00), red(p10), fx, 5), br = lerp(red(p01), red(p11), fx, 5);
    u16x8 tg = lerp(green(p00), green(p10), fx, 6), bg = lerp(green(p01), green(p11), fx, 6);
    u16x8 tb = lerp(blue(p00), blue(p10), fx, 5), bb = lerp(blue(p01), blue(p11), fx, 5);
    if constexpr (Key) {
      const u16x8 r0 = select(top_any, tr, br), r1 = select(bottom_any, br, tr);
      const u16x8 g0 = select(top_any, tg, bg), g1 = select(bottom_any, bg, tg);
      const u16x8 b0 = select(top_any, tb, bb), b1 = select(bottom_any, bb, tb);
      tr = r0, br = r1, tg = g0, bg = g1, tb = b0, bb = b1;
      // Drawn where at least half of the filter weight lies on visible texels.
      const u16x8 full = splat(256);
      const u16x8 cover_top = (k00 & (full - fx)) + (k10 & fx);
      const u16x8 cover_bottom = (k01 & (full - fx)) + (k11 & fx);
      const u16x8 cover = (cover_top >> 1) * (full - fy) + (cover_bottom >> 1) * fy;
      t.visible = (u16x8)((cover >> 14) != 0);
    } else {
      t.visible = splat(0xFFFF);
    }
    t.r = lerp(tr, br, fy, 8);
    t.g = lerp(tg, bg, fy, 8);
    t.b = lerp(tb, bb, fy, 8);
  }
  return t;
}

NOVA_SPAN_INLINE u16x8 pack565(u16x8 r, u16x8 g, u16x8 b) { return (r << 11) | (g << 5) | b; }

NOVA_SPAN_INLINE u16x8 add_saturate(u16x8 d, u16x8 s, int top) {
  const i16x8 sum = (i16x8)(d + s);
  const std::int16_t t = static_cast<std::int16_t>(top);
  const i16x8 limit = {t, t, t, t, t, t, t, t};
  return (u16x8)(sum > limit ? limit : sum);
}

#undef NOVA_SPAN_INLINE

}  // namespace detail

// Draw count pixels from dst on; pixels past the end are never read or written.
template <TexMode T, bool Key, bool Gouraud, BlendKind B>
void draw_span(std::uint16_t* dst, int count, const SpanStart& start, const SpanStep& step,
               const SpanConst& c) {
  using namespace detail;
  std::uint32_t u = start.u, v = start.v;
  std::int32_t colour[4] = {start.r, start.g, start.b, start.a};
  const u16x8 lane = {0, 1, 2, 3, 4, 5, 6, 7};
  Fetched f;
  for (int i = 0; i < count; i += 8) {
    const int n = count - i < 8 ? count - i : 8;
    fetch<T, Gouraud>(c.texels, n, u, v, step, colour, f);
    const Texels t = sample<T, Key>(f);
    u16x8 mask = t.visible;
    if (n < 8) mask &= (u16x8)(lane < splat(n));
    if (!any(mask)) continue;

    u16x8 old{};
    if (n == 8) {
      old = load(dst + i);
    } else {
      std::memcpy(&old, dst + i, static_cast<std::size_t>(n) * 2);
    }
    u16x8 mr, mg, mb, keep;
    if constexpr (Gouraud) {
      const u16x8 ka = load(f.ka);
      const u16x8 kr = load(f.kr), kg = load(f.kg), kb = load(f.kb);
      if constexpr (B == BlendKind::Opaque) {
        mr = kr, mg = kg, mb = kb;
      } else {
        // (k * ka + 128) >> 8 with k * ka up to 65536: halve both to stay in 16 bits.
        mr = ((kr >> 1) * (ka >> 1) + 32) >> 6;
        mg = ((kg >> 1) * (ka >> 1) + 32) >> 6;
        mb = ((kb >> 1) * (ka >> 1) + 32) >> 6;
      }
      keep = splat(256) - ka;
    } else {
      mr = splat(c.mr), mg = splat(c.mg), mb = splat(c.mb), keep = splat(c.keep);
    }
    // Source terms in channel units times 256; + 128 rounds the final step.
    constexpr int rb = kRedBlueScale<T>, gs = kGreenScale<T>;
    const u16x8 sr = (t.r * mr) >> rb, sg = (t.g * mg) >> gs, sb = (t.b * mb) >> rb;
    const u16x8 half = splat(128);
    u16x8 out;
    if constexpr (B == BlendKind::Black) {
      out = splat(0);
    } else if constexpr (B == BlendKind::Opaque) {
      out = pack565((sr + half) >> 8, (sg + half) >> 8, (sb + half) >> 8);
    } else if constexpr (B == BlendKind::Add) {
      out = pack565(add_saturate(red(old), (sr + half) >> 8, 31), add_saturate(green(old), (sg + half) >> 8, 63),
                    add_saturate(blue(old), (sb + half) >> 8, 31));
    } else {
      out = pack565((sr + red(old) * keep + half) >> 8, (sg + green(old) * keep + half) >> 8,
                    (sb + blue(old) * keep + half) >> 8);
    }
    const u16x8 result = select(mask, out, old);
    if (n == 8) {
      std::memcpy(dst + i, &result, sizeof result);
    } else {
      std::memcpy(dst + i, &result, static_cast<std::size_t>(n) * 2);
    }
  }
}

}  // namespace nova::raster
