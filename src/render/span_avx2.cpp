// The span loops compiled a second time for processors with AVX2, chosen at run time, and a
// sixteen-pixel loop for magnified bilinear rows.
#include <array>
#include <cstdint>
#include <cstring>

#include "render/raster.h"

#if defined(__x86_64__) || defined(__i386__)

// Only the loops below are built for AVX2; everything included above stays plain x86-64, so no
// code that might run on an older processor comes from this file. The loops are instantiated
// with Isa::Avx2, which keeps them apart from the portable ones of the same source. Clang
// ignores GCC's target pragma, so it gets the same region through its own attribute pragma.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#define NOVA_SPAN_AVX2 1
#include <immintrin.h>

#include "render/span_kernels.h"

namespace nova::raster {

namespace {

using detail::RowFiltered;
using detail::u16x16;
typedef std::uint32_t u32x8 __attribute__((vector_size(32)));
typedef int i32x8 __attribute__((vector_size(32)));
typedef char i8x32 __attribute__((vector_size(32)));

// A row of a quad whose texture rows run along the screen's rows (every upright rectangle
// sprite) reads one texel row pair, and when it is magnified (or shrunk only a little) eight
// neighbouring pixels read at most eight neighbouring texels of each row. Such a row is drawn
// sixteen pixels at a time: each half of a group loads the eight texels from its first column
// and picks each pixel's four from them with one byte shuffle, in place of sixteen loads. The
// filtering and blending are the same code as everywhere, so the pixels are the same.
constexpr std::uint32_t kMaxShuffleStep = 0xD000;  // 0.8125 texels per pixel
constexpr int kLastTableColumn = 248;               // the table's eight texels stay in the row

[[gnu::always_inline]] inline u16x16 shuffle(u16x16 table, u16x16 bytes) {
  return (u16x16)__builtin_ia32_pshufb256((i8x32)table, (i8x32)bytes);
}

// u of the sixteen pixels of a group: lanes 0..3 and 8..11 in one vector, 4..7 and 12..15 in
// the other, the order in which AVX2's pack (within each half) puts them back in a row.
struct WideStep {
  u32x8 a, b;
  explicit WideStep(std::uint32_t du) {
    static constexpr std::uint32_t order_a[8] = {0, 1, 2, 3, 8, 9, 10, 11};
    static constexpr std::uint32_t order_b[8] = {4, 5, 6, 7, 12, 13, 14, 15};
    for (int k = 0; k < 8; ++k) a[k] = order_a[k] * du, b[k] = order_b[k] * du;
  }
};

enum class GroupState : std::uint8_t { Plain, Empty, Filtered };

// The row half of filtering for sixteen pixels from u on: Plain when their texels do not fit the
// tables (the eight-pixel loop draws them), Empty when all their texels are keyed.
template <bool Key>
[[gnu::always_inline]] inline GroupState filter_group_rows(const std::uint16_t* top, const std::uint16_t* bottom,
                                                           std::uint32_t u, const WideStep& step,
                                                           RowFiltered<u16x16>& out) {
  using namespace detail;
  // Bits 8..23 of each u: the texel's column above its 8-bit fraction.
  const u32x8 ua = u + step.a, ub = u + step.b;
  const u16x16 su = (u16x16)__builtin_ia32_packssdw256(((i32x8)ua << 8) >> 16, ((i32x8)ub << 8) >> 16);
  const u16x16 column = su >> 8;
  const int c0 = column[0], c8 = column[8];
  if (c0 > kLastTableColumn || c8 > kLastTableColumn) return GroupState::Plain;
  const std::uint16_t l = static_cast<std::uint16_t>(c0), h = static_cast<std::uint16_t>(c8);
  const u16x16 index = column - u16x16{l, l, l, l, l, l, l, l, h, h, h, h, h, h, h, h};
  if (any((u16x16)(index > 6))) return GroupState::Plain;  // the right neighbour must be there too
  // Each half's table straight into its register half (through memory it would stall).
  const u16x16 top_row = (u16x16)_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(top + c8),
                                                     reinterpret_cast<const __m128i*>(top + c0));
  const u16x16 bottom_row = (u16x16)_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(bottom + c8),
                                                        reinterpret_cast<const __m128i*>(bottom + c0));
  // The two bytes of texel i are bytes 2i and 2i + 1 of its half.
  const u16x16 left = index * 0x0202 + 0x0100, right = left + 0x0202;
  const u16x16 p00 = shuffle(top_row, left), p10 = shuffle(top_row, right);
  const u16x16 p01 = shuffle(bottom_row, left), p11 = shuffle(bottom_row, right);
  if (Key && !any(p00 | p10 | p01 | p11)) return GroupState::Empty;
  out = filter_rows<Key>(p00, p10, p01, p11, su & 255);
  return GroupState::Filtered;
}

// The rest of filtering with the row's lower weights, and the blend onto sixteen pixels.
template <BlendKind B>
[[gnu::always_inline]] inline void draw_filtered_group(std::uint16_t* __restrict dst, const RowFiltered<u16x16>& f,
                                                       u16x16 fy, const u16x16* constant) {
  using namespace detail;
  const Texels<u16x16> t = filter_between(f, fy);
  if (!any(t.visible)) return;
  u16x16 old;
  std::memcpy(&old, dst, sizeof old);
  const u16x16 out = blend<TexMode::Linear, B>(old, t, constant[0], constant[1], constant[2], constant[3]);
  const u16x16 result = select(t.visible, out, old);
  std::memcpy(dst, &result, sizeof result);
}

// The row halves of the last span drawn, kept for the spans below it while they start at the
// same u and read the same texel rows: the rows of an upright magnified quad that fall between
// the same two texel rows (a dozen rows for a ring 400 pixels tall) filter along the rows once.
struct RowCache {
  static constexpr int kGroups = 40;  // the widest back buffer, 640 pixels
  std::uint64_t primitive = 0;
  std::uint32_t u = 0, row = 0;
  int count = 0;
  std::array<GroupState, kGroups> state{};
  std::array<RowFiltered<u16x16>, kGroups> group{};
};

// A row of an upright, magnified quad sixteen pixels at a time (any group whose texels do not
// fit, and the last pixels, by the eight-pixel loop).
template <bool Key, BlendKind B>
[[gnu::noinline]] void draw_magnified_row(std::uint16_t* __restrict dst, int count, const SpanStart& start,
                                          const SpanStep& step, const SpanConst& c) {
  constexpr SpanFn plain = &draw_span<TexMode::Linear, Key, false, B, Isa::Avx2>;
  const int groups = count / 16;
  // The texel centres sit half a texel on, as in the eight-pixel loop.
  const std::uint32_t v = start.v - 32768;
  const std::uint32_t row = (v >> 16) & 255;
  static RowCache cache;
  if (c.primitive == 0 || cache.primitive != c.primitive || cache.u != start.u || cache.row != row ||
      cache.count != count) {
    const std::uint16_t* top = c.texels + row * 256;
    const std::uint16_t* bottom = c.texels + ((row + 1) & 255) * 256;
    const WideStep wide(step.du);
    for (int g = 0; g < groups; ++g) {
      const std::uint32_t u = start.u - 32768 + static_cast<std::uint32_t>(16 * g) * step.du;
      cache.state[g] = filter_group_rows<Key>(top, bottom, u, wide, cache.group[g]);
    }
    cache.primitive = c.primitive, cache.u = start.u, cache.row = row, cache.count = count;
  }
  const u16x16 fy = detail::splat<u16x16>(static_cast<int>((v >> 8) & 255));
  const u16x16 constant[4] = {detail::splat<u16x16>(c.mr), detail::splat<u16x16>(c.mg),
                              detail::splat<u16x16>(c.mb), detail::splat<u16x16>(c.keep)};
  SpanStart rest = start;
  for (int g = 0; g < groups; ++g) {
    if (cache.state[g] == GroupState::Filtered) {
      draw_filtered_group<B>(dst + 16 * g, cache.group[g], fy, constant);
    } else if (cache.state[g] == GroupState::Plain) {
      rest.u = start.u + static_cast<std::uint32_t>(16 * g) * step.du;
      plain(dst + 16 * g, 16, rest, step, c);
    }
  }
  const int done = 16 * groups;
  if (done == count) return;
  rest.u = start.u + static_cast<std::uint32_t>(done) * step.du;
  plain(dst + done, count - done, rest, step, c);
}

// Bilinear spans of one colour: the rows of upright, magnified quads take the sixteen-pixel
// loop, every other span the eight-pixel one straight away.
template <bool Key, BlendKind B>
void draw_linear_span(std::uint16_t* __restrict dst, int count, const SpanStart& start, const SpanStep& step,
                      const SpanConst& c) {
  if (step.dv != 0 || step.du > kMaxShuffleStep || count < 16 || count > 16 * RowCache::kGroups + 15) {
    draw_span<TexMode::Linear, Key, false, B, Isa::Avx2>(dst, count, start, step, c);
    return;
  }
  draw_magnified_row<Key, B>(dst, count, start, step, c);
}

struct Avx2Loops {
  template <TexMode T, bool Key, bool Gouraud, BlendKind B>
  static SpanFn get() {
    if constexpr (T == TexMode::Linear && !Gouraud) {
      return &draw_linear_span<Key, B>;
    } else {
      return &draw_span<T, Key, Gouraud, B, Isa::Avx2>;
    }
  }
};

}  // namespace

SpanFn avx2_span(TexMode t, bool key, bool gouraud, BlendKind b) {
  return select_span<Avx2Loops>(t, key, gouraud, b);
}

}  // namespace nova::raster

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
