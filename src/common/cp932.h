// UTF-8 text to Shift-JIS in its Windows form (CP932) and back: the encoding of the submission
// page and of the form it posts.
#pragma once
#include <optional>
#include <string>

namespace nova {

// nullopt when the text holds a character CP932 has no code for.
std::optional<std::string> to_cp932(const std::string& utf8);

// nullopt when the bytes are not CP932 text (a byte sequence with no character, or one cut off).
std::optional<std::string> from_cp932(const std::string& cp932);

}  // namespace nova
