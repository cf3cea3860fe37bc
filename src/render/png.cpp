// PNG writing through libpng's simplified interface.
#include "render/png.h"

#include <png.h>

#include <cerrno>

#include <cstring>
#include <vector>

#include "platform/write_file.h"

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
  // Encoded in memory and written here: libpng's own file writer removes the path when a write
  // fails, which must not happen to a device such as /dev/stdout.
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), width * 3, nullptr)) {
    png_image_free(&image);
    errno = 0;
    return false;
  }
  std::vector<std::uint8_t> bytes(size);
  const int ok = png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), width * 3, nullptr);
  png_image_free(&image);
  if (!ok) {
    errno = 0;
    return false;
  }
  errno = platform::write_file(path, bytes.data(), size);
  return errno == 0;
}

}  // namespace nova
