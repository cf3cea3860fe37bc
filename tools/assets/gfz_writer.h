// Shipped pictures (.gfz): baseline JPEG files whose leading marker bytes are damaged, and the
// launcher's repair that restores them.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "gfx_writer.h"

namespace nova::assets {

// A standard JFIF file (SOI, APP0 "JFIF", APP13 "Photoshop 3.0" resource block, baseline frame).
std::vector<std::uint8_t> encode_jpeg(const RgbPicture& pic);
// The bytes the launcher overwrites (1-based positions 1..5, 7..10 and 25..42), scrambled.
std::vector<std::uint8_t> damage_markers(std::vector<std::uint8_t> jpeg);
// The launcher's repair: FF D8 FF E0 00 at the start, "JFIF" at position 7 and
// "Photoshop 3.0.8BIM" at position 25 (a '.' where the identifier's terminating NUL stands).
std::vector<std::uint8_t> repair_markers(std::vector<std::uint8_t> gfz);
// Decoded RGB pixels; nullopt when the bytes are not a decodable JPEG.
std::optional<RgbPicture> decode_jpeg(const std::vector<std::uint8_t>& jpeg);

}  // namespace nova::assets
