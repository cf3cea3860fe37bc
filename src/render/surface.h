// An RGB565 picture: the primary surface, the back buffer, texture pages and picture surfaces.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nova {

// Pure black (0) is the source colour key of every surface.
struct Surface {
  int width = 0;
  int height = 0;
  bool system_memory = false;
  std::vector<std::uint16_t> pixels;  // row-major, width * height

  Surface() = default;
  Surface(int w, int h, bool system = false)
      : width(w), height(h), system_memory(system), pixels(static_cast<std::size_t>(w) * h, 0) {}

  std::uint16_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
  const std::uint16_t* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
  std::uint16_t& at(int x, int y) { return row(y)[x]; }
  std::uint16_t at(int x, int y) const { return row(y)[x]; }
};

// Integer rectangle, half-open: left <= x < right, top <= y < bottom.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

constexpr std::uint16_t rgb565(int r, int g, int b) {
  return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

}  // namespace nova
