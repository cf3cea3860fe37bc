// Icons are painted at each size rather than scaled down from one picture, so the small ones
// stay sharp: a rounded night-blue tile with a city's lights low down and the ship rising.
#include "icons.h"

#include <png.h>

#include <cmath>
#include <filesystem>

#include "art.h"
#include "sprites.h"

namespace nova::assets {

namespace {

using namespace palette;

// Coverage of the tile's rounded square at a pixel centre (1 inside, 0 outside, soft edge).
float tile_coverage(float x, float y, float size) {
  const float r = size * 0.18f;
  const float half = size / 2;
  const float qx = std::fabs(x - half) - (half - r), qy = std::fabs(y - half) - (half - r);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
  return clamp01(0.5f - outside);
}

Image paint_icon(int size) {
  Image img(size, size);
  const float s = static_cast<float>(size);
  // The sky: deep sea blue at the top to a warm city glow at the bottom.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float t = (y + 0.5f) / s;
      Rgb c = mix(SEA_DEEP, SEA, t);
      c = c + CITY_LIGHT * (0.22f * smoothstep(0.6f, 1.0f, t));
      img.set(x, y, c);
    }
  // A row of city lights, where there is room for them.
  if (size >= 32) {
    Rng rng(2027);
    const int lights = size / 6;
    for (int i = 0; i < lights; ++i) {
      const float x = rng.uniform(0.08f, 0.92f) * s, y = rng.uniform(0.8f, 0.93f) * s;
      const float r = std::max(0.6f, s / 110);
      const Rgb c = i % 3 ? CITY_LIGHT : CITY_CYAN;
      for (int py = static_cast<int>(y - r - 1); py <= static_cast<int>(y + r + 1); ++py)
        for (int px = static_cast<int>(x - r - 1); px <= static_cast<int>(x + r + 1); ++px)
          if (px >= 0 && py >= 0 && px < size && py < size)
            img.blend(px, py, c, clamp01(r + 0.5f - std::hypot(px + 0.5f - x, py + 0.5f - y)));
    }
  }
  // The ship, nose up, filling most of the tile.
  const int margin = std::max(1, size / 10);
  const Rect area{margin, margin - size / 32, size - margin, size - margin - size / 32};
  draw_ship(canvas_for(img, area, 32, 32), 0.0f, false);
  return img;
}

bool save_rgba_png(const std::string& path, const Image& img) {
  const std::vector<std::uint8_t> rgb = img.to_rgb8();
  const int n = img.width() * img.height();
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n) * 4);
  for (int i = 0; i < n; ++i) {
    // NOLINTNEXTLINE(bugprone-integer-division): the pixel's row, then its centre
    const float a = tile_coverage(i % img.width() + 0.5f, i / img.width() + 0.5f, static_cast<float>(img.width()));
    for (int k = 0; k < 3; ++k) rgba[i * 4 + k] = rgb[i * 3 + k];
    rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
  }
  png_image pi{};
  pi.version = PNG_IMAGE_VERSION;
  pi.width = static_cast<png_uint_32>(img.width());
  pi.height = static_cast<png_uint_32>(img.height());
  pi.format = PNG_FORMAT_RGBA;
  const int ok = png_image_write_to_file(&pi, path.c_str(), 0, rgba.data(), 0, nullptr);
  png_image_free(&pi);
  return ok != 0;
}

}  // namespace

const std::vector<int>& icon_sizes() {
  static const std::vector<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256};
  return sizes;
}

bool write_icons(const std::string& dir, const std::string& name, std::string& error) {
  for (int size : icon_sizes()) {
    const std::string side = std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(dir) / "hicolor" / (side + "x" + side) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string file = (folder / (name + ".png")).string();
    if (ec || !save_rgba_png(file, paint_icon(size))) {
      error = "cannot write " + file;
      return false;
    }
  }
  return true;
}

}  // namespace nova::assets
