// The .gfx picture format: a 24-bit bitmap whose pixels start at byte 54, read into RGB565.
#pragma once
#include <cstddef>
#include <cstdint>

#include "render/surface.h"

namespace nova {

constexpr std::size_t GFX_HEADER_SIZE = 54;  // 14-byte file header + 40-byte info header

// What the header says about the picture, once it is known to fit the surface.
struct GfxHeader {
  int width = 0;
  int height = 0;         // always positive here
  bool top_down = false;  // a negative height in the file: rows stored top row first
  std::size_t pixel_bytes() const { return static_cast<std::size_t>(width) * height * 3; }
};

// Reads the 54 header bytes. False when the picture is not 24 bits per pixel uncompressed, has
// no pixels, or is wider or taller than surface. The pixel offset field is not used.
bool parse_gfx_header(const std::uint8_t* header, const Surface& surface, GfxHeader& out);

// Converts pixel_bytes() bytes of blue-green-red rows into the top-left corner of surface.
void convert_gfx_pixels(const std::uint8_t* pixels, const GfxHeader& header, Surface& surface);

// A whole file in memory: header, then the pixel block from byte 54. On false the surface is
// left exactly as it was.
bool decode_gfx(const std::uint8_t* data, std::size_t size, Surface& surface);

}  // namespace nova
