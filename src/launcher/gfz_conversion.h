// Turning a shipped picture (.gfz: a JPEG whose leading marker bytes are damaged) into the
// game's picture file (.gfx: a 24-bit bottom-up bitmap stamped "MM"), all in memory.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace nova::launcher {

struct RgbPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // top row first, 3 bytes per pixel
};

// FF D8 FF E0 00 at the start, "JFIF" at byte 7 and "Photoshop 3.0.8BIM" at byte 25 (counting
// from 1): the SOI and APP0 markers, the JFIF identifier and the APP13 identifier ('.' where its
// terminating NUL stands, which no decoder reads). A short file is extended with zeros.
std::vector<std::uint8_t> repair_markers(std::vector<std::uint8_t> gfz);

// Decoded RGB pixels; nullopt when the bytes are not a JPEG libjpeg decodes without a warning,
// or when the picture is larger than any the game shows.
std::optional<RgbPicture> decode_jpeg(const std::vector<std::uint8_t>& jpeg);

// The bitmap file of the game's reader: 54 header bytes, pixels from byte 54, no row padding.
std::vector<std::uint8_t> encode_gfx(const RgbPicture& pic);

// repair_markers, decode_jpeg and encode_gfx in one step; nullopt when the picture cannot be
// decoded.
std::optional<std::vector<std::uint8_t>> gfx_from_gfz(std::vector<std::uint8_t> gfz);

}  // namespace nova::launcher
