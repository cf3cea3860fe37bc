// PNG writing through libpng's simplified interface.
#include "render/png.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace nova {

bool write_png(const std::string& path, const Surface& surface, int width, int height) {
  if (width <= 0 || height <= 0 || width > surface.width || height > surface.height) return false;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  std::uint8_t* out = rgb.data();
  for (int y = 0; y < height; ++y) {
    const std::uint16_t* row = surface.row(y);
    for (int x = 0; x < width; ++x) {
      const int r = row[x] >> 11, g = (row[x] >> 5) & 63, b = row[x] & 31;
      *out++ = static_cast<std::uint8_t>(r << 3 | r >> 2);
      *out++ = static_cast<std::uint8_t>(g << 2 | g >> 4);
      *out++ = static_cast<std::uint8_t>(b << 3 | b >> 2);
    }
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr);
  png_image_free(&image);
  return ok != 0;
}

}  // namespace nova
