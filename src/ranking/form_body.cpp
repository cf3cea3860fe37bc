// Splitting and decoding a form body.
#include "ranking/form_body.h"

#include <algorithm>

namespace nova::ranking {

namespace {

// Splits a form body into fields and turns each one back into bytes. The body is cut at each '&',
// each piece at its first '=', and only then are the halves decoded, so an encoded "%26" or "%3D"
// stays data. One malformed escape makes decode return nullopt, which rejects the entire body.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> decode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] != '%') {
      out += text[i];
    } else {
      const int high = i + 1 < text.size() ? hex_value(text[i + 1]) : -1;
      const int low = i + 2 < text.size() ? hex_value(text[i + 2]) : -1;
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    }
  }
  return out;
}

}  // namespace

std::optional<FormFields> parse_form_body(const std::string& body) {
  FormFields fields;
  if (body.empty()) return fields;
  std::size_t at = 0;
  for (;;) {
    // Without a further '&', find returns npos and min makes it body.size(), the value that ends
    // the loop. "a=1&" therefore yields a second field, empty in name and value.
    const std::size_t end = std::min(body.find('&', at), body.size());
    const std::string pair = body.substr(at, end - at);
    const std::size_t eq = pair.find('=');
    const auto name = decode(pair.substr(0, eq));
    const auto value = decode(eq == std::string::npos ? "" : pair.substr(eq + 1));
    if (!name || !value) return std::nullopt;
    fields.emplace_back(*name, *value);
    if (end == body.size()) return fields;
    at = end + 1;
  }
}

}  // namespace nova::ranking
