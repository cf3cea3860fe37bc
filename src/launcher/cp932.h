// UTF-8 text to Shift-JIS in its Windows form (CP932), the encoding of the submission page.
#pragma once
#include <optional>
#include <string>

namespace nova::launcher {

// nullopt when the text holds a character CP932 has no code for.
std::optional<std::string> to_cp932(const std::string& utf8);

}  // namespace nova::launcher
