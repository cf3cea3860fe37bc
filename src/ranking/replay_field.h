// The form's "replay" field: the replay file as lines of hexadecimal digits, its last line
// filled up with zero bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace nova::ranking {

enum class ReplayFieldFault { NONE, NOT_HEX, TOO_LARGE, DAMAGED };

struct ReplayField {
  ReplayFieldFault fault = ReplayFieldFault::NONE;
  std::vector<std::uint8_t> file;  // the replay file's bytes, the filling removed
};

// Only hex digits and line ends are taken; the digits decode to at most one 50-byte block more
// than the largest file the game writes. The file ends after its header and 4000 records (read
// as the game reads them); what follows must be zero bytes of the last block.
ReplayField decode_replay_field(const std::string& text);

}  // namespace nova::ranking
