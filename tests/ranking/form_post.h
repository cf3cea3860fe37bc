// Building the body the launcher's page posts: its fields in order, form-encoded like a browser.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace nova::ranking::test {

using Fields = std::vector<std::pair<std::string, std::string>>;

inline std::string form_encode(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    const bool plain = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '-' ||
                       b == '_' || b == '.' || b == '*';
    if (plain) {
      out += c;
    } else if (b == ' ') {
      out += '+';
    } else {
      out += '%';
      out += digits[b >> 4];
      out += digits[b & 15];
    }
  }
  return out;
}

inline std::string body_of(const Fields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) body += (body.empty() ? "" : "&") + name + "=" + form_encode(value);
  return body;
}

// The score field as the page writes it: each number after a blank, or after its minus sign.
inline std::string score_field(std::int32_t a, std::int32_t b, std::int32_t c) {
  auto text = [](std::int32_t v) { return (v < 0 ? "" : " ") + std::to_string(v); };
  return text(a) + "," + text(b) + "," + text(c);
}

// A text area's line ends as a browser sends them.
inline std::string crlf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\r' ? std::string("\r\n") : std::string(1, c);
  return out;
}

}  // namespace nova::ranking::test
