// .gfx header checks and the 24-bit to RGB565 conversion; no file or display access here.
#include "render/gfx_decode.h"

namespace nova {

namespace {

// Validates a picture header, then writes its pixels into a surface as RGB565. The parser makes
// the size checks that the converter relies on, so it must succeed first. In decode_gfx both
// checks come before the first write, which keeps a failed surface unchanged.
std::int32_t le32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}
int le16(const std::uint8_t* p) { return p[0] | p[1] << 8; }

}  // namespace

bool parse_gfx_header(const std::uint8_t* header, const Surface& surface, GfxHeader& out) {
  const std::uint8_t* info = header + 14;
  const std::int64_t width = le32(info + 4);
  const std::int64_t height = le32(info + 8);
  if (le16(info + 14) != 24 || le32(info + 16) != 0) return false;
  // In 64 bits, negating a height of -2147483648 cannot overflow.
  const std::int64_t rows = height < 0 ? -height : height;
  if (width <= 0 || rows == 0 || width > surface.width || rows > surface.height) return false;
  // Rejects a surface whose pixel storage is smaller than its stated size.
  if (surface.pixels.size() < static_cast<std::size_t>(surface.width) * surface.height) return false;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(rows);
  out.top_down = height < 0;
  return true;
}

void convert_gfx_pixels(const std::uint8_t* pixels, const GfxHeader& header, Surface& surface) {
  for (int i = 0; i < header.height; ++i) {
    // Bottom-up files start with the lowest row: at height 3, row 0 goes to y = 2.
    const int y = header.top_down ? i : header.height - 1 - i;
    // Rows are read with no padding, matching pixel_bytes(): at width 5, row 2 starts at byte 30.
    const std::uint8_t* bgr = pixels + static_cast<std::size_t>(i) * header.width * 3;
    std::uint16_t* out = surface.row(y);
    // Plain truncation to 5-6-5 bits, as the 16-bit display stores colours; anything that
    // truncates to 0 is black and therefore transparent.
    for (int x = 0; x < header.width; ++x, bgr += 3) out[x] = rgb565(bgr[2], bgr[1], bgr[0]);
  }
}

bool decode_gfx(const std::uint8_t* data, std::size_t size, Surface& surface) {
  GfxHeader header;
  if (!data || size < GFX_HEADER_SIZE || !parse_gfx_header(data, surface, header)) return false;
  // The size check above keeps this unsigned subtraction from wrapping; surplus bytes are ignored.
  if (size - GFX_HEADER_SIZE < header.pixel_bytes()) return false;
  convert_gfx_pixels(data + GFX_HEADER_SIZE, header, surface);
  return true;
}

}  // namespace nova
