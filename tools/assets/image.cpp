// The generator's working picture: blending, copying and quantising to 8-bit RGB.
#include "image.h"

#include <png.h>

#include <algorithm>
#include <cmath>

namespace nova::assets {

Rect intersect(Rect a, Rect b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool overlaps(Rect a, Rect b) { return !intersect(a, b).empty(); }

Image::Image(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * height),
      solid_(static_cast<std::size_t>(width) * height, 0) {}

// Neither this nor add checks bounds or changes the opaque mask.
void Image::blend(int x, int y, Rgb c, float a) {
  Rgb& p = pixels_[index(x, y)];
  p = p + (c - p) * a;
}

void Image::add(int x, int y, Rgb c) {
  Rgb& p = pixels_[index(x, y)];
  // Sums may pass 1; they are clamped when the picture is quantised.
  p = p + c;
}

void Image::copy_from(const Image& src, Rect from, int dx, int dy) {
  for (int y = from.top; y < from.bottom; ++y)
    for (int x = from.left; x < from.right; ++x) {
      const int tx = dx + x - from.left, ty = dy + y - from.top;
      // Just the target is clipped. The source rectangle must lie inside src. Black pixels are
      // copied like others.
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      pixels_[index(tx, ty)] = src.get(x, y);
      solid_[index(tx, ty)] = src.solid(x, y) ? 1 : 0;
    }
}

namespace {

int quantise(float v) {
  const float c = std::clamp(v, 0.0f, 1.0f) * 255.0f;
  return static_cast<int>(std::lround(c));
}

}  // namespace

std::vector<std::uint8_t> Image::to_rgb8() const {
  std::vector<std::uint8_t> out(pixels_.size() * 3);
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    int r = quantise(pixels_[i].r), g = quantise(pixels_[i].g), b = quantise(pixels_[i].b);
    // A solid pixel of (7, 3, 7) would become 0 in RGB565, so it is raised to (10, 10, 12). Black
    // without the mark stays 0 and remains transparent.
    if (solid_[i] && to_rgb565(r, g, b) == 0) {
      // The darkest shade that survives the 16-bit conversion, so a dark hull stays opaque.
      r = std::max(r, 10);
      g = std::max(g, 10);
      b = std::max(b, 12);
    }
    out[i * 3] = static_cast<std::uint8_t>(r);
    out[i * 3 + 1] = static_cast<std::uint8_t>(g);
    out[i * 3 + 2] = static_cast<std::uint8_t>(b);
  }
  return out;
}

bool save_png(const std::string& path, const Image& img) {
  const std::vector<std::uint8_t> rgb = img.to_rgb8();
  png_image pi{};
  pi.version = PNG_IMAGE_VERSION;
  pi.width = static_cast<png_uint_32>(img.width());
  pi.height = static_cast<png_uint_32>(img.height());
  pi.format = PNG_FORMAT_RGB;
  // A row stride of 0 tells libpng that the rows are tightly packed, as to_rgb8 returns them.
  const int ok = png_image_write_to_file(&pi, path.c_str(), 0, rgb.data(), 0, nullptr);
  png_image_free(&pi);
  return ok != 0;
}

}  // namespace nova::assets
