// Rectangle copies between surfaces and colour fills, with the device's rules: a copy whose
// source or destination rectangle does not lie inside its surface is refused (nothing drawn);
// callers clip their rectangles themselves, as the drawing operations describe.
#pragma once
#include <cstdint>

#include "render/surface.h"

namespace nova {

// Whether r is a non-empty rectangle inside s: what the device asks of every copy's and fill's
// rectangles.
bool rect_inside(const Rect& r, const Surface& s);

// Copy src_rect of src to (x, y) of dst, one to one. keyed: black source pixels are skipped.
// Returns 1 when drawn, 0 when refused or a surface is missing.
int blt_fast(Surface* dst, int x, int y, const Surface* src, const Rect& src_rect, bool keyed);

// Copy src_rect of src onto dst_rect of dst, stretched when the sizes differ (nearest).
// keyed: black source pixels are skipped. brighten: the OR raster operation (dst |= src).
int blt(Surface* dst, const Rect& dst_rect, const Surface* src, const Rect& src_rect, bool keyed,
        bool brighten = false);

// Fill rect (or the whole surface when rect is null) with a 16-bit colour value.
int blt_fill(Surface* dst, const Rect* rect, std::uint16_t colour);

}  // namespace nova
