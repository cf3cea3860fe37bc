// The span loops and the keyed row copy compiled a second time for processors with AVX2, chosen
// at run time.
#include <cstdint>
#include <cstring>

#include "render/raster.h"

#if defined(__x86_64__) || defined(__i386__)

// Only the loops below are built for AVX2; everything included above stays plain x86-64, so no
// code that might run on an older processor comes from this file. The loops are instantiated
// with Isa::Avx2, which keeps them apart from the portable ones of the same source.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#define NOVA_SPAN_AVX2 1
#include "render/span_kernels.h"

namespace nova::raster {

namespace {

struct Avx2Loops {
  template <TexMode T, bool Key, bool Gouraud, BlendKind B>
  static SpanFn get() {
    return &draw_spans<T, Key, Gouraud, B, Isa::Avx2>;
  }
};

}  // namespace

SpanFn avx2_span(TexMode t, bool key, bool gouraud, BlendKind b) { return select_span<Avx2Loops>(t, key, gouraud, b); }

KeyedRowCopy avx2_keyed_row_copy() { return &copy_keyed_row<Isa::Avx2>; }

KeyedRectCopy avx2_keyed_rect_copy() { return &copy_keyed_rect<Isa::Avx2>; }

}  // namespace nova::raster

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
