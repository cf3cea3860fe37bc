// The game's picture file (.gfx): a 24-bit bottom-up bitmap stamped "MM", pixels from byte 54.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "launcher/gfz_conversion.h"

namespace nova::assets {

// The launcher writes the same files when it converts the shipped pictures: one writer for both.
using launcher::encode_gfx;
using launcher::RgbPicture;

// Reads the layout encode_gfx writes (either signature); nullopt when the bytes do not hold one.
std::optional<RgbPicture> decode_gfx(const std::vector<std::uint8_t>& bytes);

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::optional<std::vector<std::uint8_t>> read_file(const std::string& path);

}  // namespace nova::assets
