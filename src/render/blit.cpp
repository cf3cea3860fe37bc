// Rectangle copies (one to one, stretched, colour-keyed, brightening) and colour fills.
#include "render/blit.h"

#include <algorithm>
#include <cstring>

#include "render/draw_log.h"
#include "render/pixel_work.h"
#include "render/raster.h"

namespace nova {

namespace {

// Eight 16-bit pixels in one 16-byte vector, a GCC and Clang extension.
typedef std::uint16_t u16x8 __attribute__((vector_size(16)));

void fill_row(std::uint16_t* d, std::size_t n, std::uint16_t colour) {
  // A colour whose two bytes are equal, such as 0x0000 or 0xFFFF, can be written bytewise by
  // memset; 0x1234 needs the loops below.
  if ((colour & 0xFF) == colour >> 8) {
    std::memset(d, colour & 0xFF, n * sizeof *d);
    return;
  }
  const u16x8 c = {colour, colour, colour, colour, colour, colour, colour, colour};
  std::size_t i = 0;
  // memcpy lets d have any pixel alignment. For n = 19, two blocks write 16 pixels and the tail
  // loop the last 3.
  for (; i + 8 <= n; i += 8) std::memcpy(d + i, &c, sizeof c);
  for (; i < n; ++i) d[i] = colour;
}

int copy_fast(Surface* dst, int x, int y, const Surface* src, const Rect& src_rect, bool keyed) {
  if (!dst || !src || !rect_inside(src_rect, *src)) return 0;
  const Rect dst_rect{x, y, x + src_rect.width(), y + src_rect.height()};
  if (!rect_inside(dst_rect, *dst)) return 0;
  if (!pixel_work()) return 1;  // the device's answer, without the copy
  const int w = src_rect.width(), h = src_rect.height();
  const std::uint16_t* s = src->row(src_rect.top) + src_rect.left;
  std::uint16_t* d = dst->row(y) + x;
  if (keyed) {
    raster::keyed_rect_copy()(d, dst->width, s, src->width, w, h);
    return 1;
  }
  for (int row = 0; row < h; ++row, s += src->width, d += dst->width)
    std::memmove(d, s, static_cast<std::size_t>(w) * sizeof *d);
  return 1;
}

int copy_stretched(Surface* dst, const Rect& dst_rect, const Surface* src, const Rect& src_rect, bool keyed,
                   bool brighten) {
  if (!dst || !src || !rect_inside(src_rect, *src) || !rect_inside(dst_rect, *dst)) return 0;
  const int dw = dst_rect.width(), dh = dst_rect.height();
  const int sw = src_rect.width(), sh = src_rect.height();
  if (dw == sw && dh == sh && !brighten) return copy_fast(dst, dst_rect.left, dst_rect.top, src, src_rect, keyed);
  if (!pixel_work()) return 1;
  // Stretching takes, for each destination pixel, the source pixel under its centre.
  for (int row = 0; row < dh; ++row) {
    const int sy = src_rect.top + static_cast<int>((2LL * row + 1) * sh / (2LL * dh));
    const std::uint16_t* s = src->row(sy);
    std::uint16_t* d = dst->row(dst_rect.top + row) + dst_rect.left;
    for (int col = 0; col < dw; ++col) {
      const std::uint16_t p = s[src_rect.left + static_cast<int>((2LL * col + 1) * sw / (2LL * dw))];
      if (keyed && p == 0) continue;
      d[col] = brighten ? static_cast<std::uint16_t>(d[col] | p) : p;
    }
  }
  return 1;
}

}  // namespace

// The device refuses rectangles that are empty, inverted or not inside their surface.
bool rect_inside(const Rect& r, const Surface& s) {
  return r.left >= 0 && r.top >= 0 && r.right <= s.width && r.bottom <= s.height && r.left < r.right &&
         r.top < r.bottom;
}

int blt_fast(Surface* dst, int x, int y, const Surface* src, const Rect& src_rect, bool keyed) {
  const int drawn = copy_fast(dst, x, y, src, src_rect, keyed);
  // Refused copies are logged too, with drawn as 0. The rectangle is rebuilt here because
  // copy_fast keeps its own to itself.
  if (draw_log_on()) {
    const Rect at{x, y, x + src_rect.width(), y + src_rect.height()};
    log_copy("copy", dst, at, src, src_rect, keyed, drawn);
  }
  return drawn;
}

int blt(Surface* dst, const Rect& dst_rect, const Surface* src, const Rect& src_rect, bool keyed, bool brighten) {
  const int drawn = copy_stretched(dst, dst_rect, src, src_rect, keyed, brighten);
  if (draw_log_on()) log_copy(brighten ? "copy_or" : "copy", dst, dst_rect, src, src_rect, keyed, drawn);
  return drawn;
}

int blt_fill(Surface* dst, const Rect* rect, std::uint16_t colour) {
  if (!dst) return 0;
  const Rect r = rect ? *rect : Rect{0, 0, dst->width, dst->height};
  const int drawn = rect_inside(r, *dst) ? 1 : 0;
  if (draw_log_on()) log_fill(dst, r, colour, drawn);
  if (!drawn || !pixel_work()) return drawn;
  const std::size_t n = static_cast<std::size_t>(r.width());
  for (int y = r.top; y < r.bottom; ++y) fill_row(dst->row(y) + r.left, n, colour);
  return 1;
}

}  // namespace nova
