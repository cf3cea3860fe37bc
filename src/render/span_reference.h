// The span loop one pixel at a time in plain integers: the definition the vector loops must match
// bit for bit, and the loop used where no vector loop is chosen.
#pragma once
#include <cstdint>

#include "render/span_kernels.h"

namespace nova::raster {

namespace reference {

// The vector loops work in 16-bit lanes; every step here wraps the same way.
inline std::uint16_t w(std::uint32_t v) { return static_cast<std::uint16_t>(v); }

// Reads the 16.16 value as signed, so a sum that wrapped below zero becomes 0. 256 means full
// weight: 0x00800000 gives 128, and 0x01800000 gives 384, clamped to 256.
inline int factor_of(std::uint32_t fixed) {
  const std::int32_t k = static_cast<std::int32_t>(fixed) >> 16;
  return k < 0 ? 0 : k > 256 ? 256 : k;
}

// f runs from 0 to 255 out of 256. Shift 5 on five-bit input leaves three extra bits (31 * 256 >>
// 5 = 248), so the second pass at shift 8 still fits 16 bits.
inline int lerp(int a, int b, int f, int shift) { return w(w(w(a * (256 - f)) + w(b * f)) >> shift); }

}  // namespace reference

template <TexMode T, bool Key, bool Gouraud, BlendKind B>
void reference_span(std::uint16_t* dst, int count, const SpanStart& start, const SpanStep& step, const SpanConst& c) {
  using reference::w;
  const std::uint32_t shift = T == TexMode::Linear ? 32768 : 0;
  for (int n = 0; n < count; ++n) {
    const std::uint32_t k = static_cast<std::uint32_t>(n);
    const std::uint32_t u = start.u - shift + k * step.du, v = start.v - shift + k * step.dv;
    int r = 31, g = 63, b = 31;  // flat: the vertex colour alone
    bool visible = true;
    if constexpr (T == TexMode::Nearest) {
      const std::uint16_t p = c.texels[((v >> 16) & 255) << 8 | ((u >> 16) & 255)];
      r = p >> 11, g = (p >> 5) & 63, b = p & 31;
      visible = !Key || p != 0;
    } else if constexpr (T == TexMode::Linear) {
      const int column = (u >> 16) & 255, row = (v >> 16) & 255;
      const int fx = (u >> 8) & 255, fy = (v >> 8) & 255;
      const int i00 = row << 8 | column, i10 = row << 8 | ((column + 1) & 255);
      std::uint16_t p00 = c.texels[i00], p10 = c.texels[i10];
      std::uint16_t p01 = c.texels[(i00 + 256) & 0xFFFF], p11 = c.texels[(i10 + 256) & 0xFFFF];
      if constexpr (Key) {
        const bool k00 = p00 != 0, k10 = p10 != 0, k01 = p01 != 0, k11 = p11 != 0;
        // A black texel takes its row partner's colour; a black row takes the other row's.
        const std::uint16_t a = k00 ? p00 : p10, bb = k10 ? p10 : p00;
        const std::uint16_t cc = k01 ? p01 : p11, d = k11 ? p11 : p01;
        const bool top = k00 || k10, bottom = k01 || k11;
        p00 = top ? a : cc, p10 = top ? bb : d;
        p01 = bottom ? cc : a, p11 = bottom ? d : bb;
        const int cover_top = (k00 ? 256 - fx : 0) + (k10 ? fx : 0);
        const int cover_bottom = (k01 ? 256 - fx : 0) + (k11 ? fx : 0);
        const int cover = w(w((cover_top >> 1) * (256 - fy)) + w((cover_bottom >> 1) * fy));
        visible = (cover >> 14) != 0;
      }
      using reference::lerp;
      r = lerp(lerp(p00 >> 11, p10 >> 11, fx, 5), lerp(p01 >> 11, p11 >> 11, fx, 5), fy, 8);
      g = lerp(lerp((p00 >> 5) & 63, (p10 >> 5) & 63, fx, 6), lerp((p01 >> 5) & 63, (p11 >> 5) & 63, fx, 6), fy, 8);
      b = lerp(lerp(p00 & 31, p10 & 31, fx, 5), lerp(p01 & 31, p11 & 31, fx, 5), fy, 8);
    }
    if (!visible) continue;

    int mr = c.mr, mg = c.mg, mb = c.mb, keep = c.keep;
    if constexpr (Gouraud) {
      const int kr =
          reference::factor_of(static_cast<std::uint32_t>(start.r) + k * static_cast<std::uint32_t>(step.dr));
      const int kg =
          reference::factor_of(static_cast<std::uint32_t>(start.g) + k * static_cast<std::uint32_t>(step.dg));
      const int kb =
          reference::factor_of(static_cast<std::uint32_t>(start.b) + k * static_cast<std::uint32_t>(step.db));
      const int ka =
          reference::factor_of(static_cast<std::uint32_t>(start.a) + k * static_cast<std::uint32_t>(step.da));
      if constexpr (B == BlendKind::Opaque) {
        mr = kr, mg = kg, mb = kb;
      } else {
        mr = w(w((kr >> 1) * (ka >> 1)) + 32) >> 6;
        mg = w(w((kg >> 1) * (ka >> 1)) + 32) >> 6;
        mb = w(w((kb >> 1) * (ka >> 1)) + 32) >> 6;
      }
      keep = w(256 - ka);
    }
    constexpr int rb = detail::kRedBlueScale<T>, gs = detail::kGreenScale<T>;
    const int sr = w(r * mr) >> rb, sg = w(g * mg) >> gs, sb = w(b * mb) >> rb;
    const std::uint16_t old = dst[n];
    const int oldr = old >> 11, oldg = (old >> 5) & 63, oldb = old & 31;
    int outr = 0, outg = 0, outb = 0;
    if constexpr (B == BlendKind::Opaque || B == BlendKind::Copy) {
      outr = w(sr + 128) >> 8, outg = w(sg + 128) >> 8, outb = w(sb + 128) >> 8;
    } else if constexpr (B == BlendKind::Add) {
      auto add = [](int d, int s, int top) {
        const int sum = static_cast<std::int16_t>(w(d + s));
        return sum > top ? top : sum;
      };
      outr = add(oldr, w(sr + 128) >> 8, 31);
      outg = add(oldg, w(sg + 128) >> 8, 63);
      outb = add(oldb, w(sb + 128) >> 8, 31);
    } else if constexpr (B == BlendKind::Alpha) {
      outr = w(sr + w(oldr * keep) + 128) >> 8;
      outg = w(sg + w(oldg * keep) + 128) >> 8;
      outb = w(sb + w(oldb * keep) + 128) >> 8;
    }
    dst[n] = w(outr << 11 | outg << 5 | outb);
  }
}

inline void reference_keyed_row(std::uint16_t* dst, const std::uint16_t* src, int count) {
  for (int i = 0; i < count; ++i)
    if (src[i]) dst[i] = src[i];
}

template <TexMode T, bool Key, bool Gouraud, BlendKind B>
void reference_spans(const SpanRow* rows, int row_count, const SpanStep& step, const SpanConst& c) {
  // Rows run in order, so where they overlap, later ones blend over earlier results.
  for (int r = 0; r < row_count; ++r)
    reference_span<T, Key, Gouraud, B>(rows[r].dst, rows[r].count, rows[r].start, step, c);
}

}  // namespace nova::raster
