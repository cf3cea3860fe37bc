// SHA-256 of a byte string, as 64 lower-case hex digits: the identity of a posted replay.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace nova::ranking {

std::string sha256_hex(const std::vector<std::uint8_t>& bytes);

}  // namespace nova::ranking
