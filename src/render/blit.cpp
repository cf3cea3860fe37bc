// Rectangle copies and colour fills.
#include "render/blit.h"

#include <algorithm>

namespace nova {

static bool inside(const Rect& r, const Surface& s) {
  return r.left >= 0 && r.top >= 0 && r.right <= s.width && r.bottom <= s.height &&
         r.left < r.right && r.top < r.bottom;
}

int blt_fast(Surface* dst, int x, int y, const Surface* src, const Rect& src_rect, bool keyed) {
  if (!dst || !src || !inside(src_rect, *src)) return 0;
  const Rect dst_rect{x, y, x + src_rect.width(), y + src_rect.height()};
  if (!inside(dst_rect, *dst)) return 0;
  const int w = src_rect.width();
  for (int row = 0; row < src_rect.height(); ++row) {
    const std::uint16_t* s = src->row(src_rect.top + row) + src_rect.left;
    std::uint16_t* d = dst->row(y + row) + x;
    if (!keyed) {
      std::copy(s, s + w, d);
    } else {
      for (int i = 0; i < w; ++i)
        if (s[i]) d[i] = s[i];
    }
  }
  return 1;
}

int blt(Surface*, const Rect&, const Surface*, const Rect&, bool, bool) { return 0; }

int blt_fill(Surface* dst, const Rect* rect, std::uint16_t colour) {
  if (!dst) return 0;
  const Rect r = rect ? *rect : Rect{0, 0, dst->width, dst->height};
  if (!inside(r, *dst)) return 0;
  for (int y = r.top; y < r.bottom; ++y) std::fill(dst->row(y) + r.left, dst->row(y) + r.right, colour);
  return 1;
}

}  // namespace nova
