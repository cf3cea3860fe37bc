// The generator's working picture: float RGB pixels plus a mask of pixels meant to be opaque.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace nova::assets {

struct Rgb {
  float r = 0, g = 0, b = 0;
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb mix(Rgb a, Rgb b, float t) { return a + (b - a) * t; }
// 0xRRGGBB in 0..255 per channel to 0..1 floats.
constexpr Rgb hex(std::uint32_t v) {
  return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f};
}

// Integer rectangle, half-open: left <= x < right, top <= y < bottom.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
};
Rect intersect(Rect a, Rect b);
bool overlaps(Rect a, Rect b);

class Image {
 public:
  Image() = default;
  Image(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  Rect bounds() const { return {0, 0, width_, height_}; }

  Rgb get(int x, int y) const { return pixels_[index(x, y)]; }
  void set(int x, int y, Rgb c) { pixels_[index(x, y)] = c; }
  // Source-over with coverage a (0..1).
  void blend(int x, int y, Rgb c, float a);
  void add(int x, int y, Rgb c);
  // Opaque pixels are kept visibly non-black when the picture is quantised (black is transparent).
  void mark_solid(int x, int y) { solid_[index(x, y)] = 1; }
  bool solid(int x, int y) const { return solid_[index(x, y)] != 0; }
  void clear_solid(int x, int y) { solid_[index(x, y)] = 0; }

  // Copy a rectangle of another picture to (dx, dy), mask included.
  void copy_from(const Image& src, Rect from, int dx, int dy);

  // 8-bit RGB triples, top row first. Solid pixels that would turn black in RGB565 are lifted.
  std::vector<std::uint8_t> to_rgb8() const;

 private:
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
  int width_ = 0, height_ = 0;
  std::vector<Rgb> pixels_;
  std::vector<std::uint8_t> solid_;
};

// The picture as an 8-bit RGB PNG file (contact sheets, the launcher's pictures).
bool save_png(const std::string& path, const Image& img);

// The game's 16-bit form of an 8-bit colour; 0 means transparent.
constexpr std::uint16_t to_rgb565(int r, int g, int b) {
  return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

}  // namespace nova::assets
