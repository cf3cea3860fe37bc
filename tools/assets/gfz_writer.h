// Shipped pictures (.gfz): baseline JPEG files whose leading marker bytes are damaged.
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
// The repair and the decoder are the launcher's own.
using launcher::decode_jpeg;
using launcher::repair_markers;

}  // namespace nova::assets
