// The top-level entries of a --state dump, by name, as the text the game wrote for each.
#pragma once
#include <cstdlib>
#include <map>
#include <string>

namespace nova::test {

// The writer puts every top-level key on a line of its own, indented by two spaces; deeper
// keys are indented further. Each entry's text runs to the next top-level key.
inline std::map<std::string, std::string> dump_entries(const std::string& json) {
  std::map<std::string, std::string> entries;
  const std::string marker = "\n  \"";
  std::size_t at = json.find(marker);
  while (at != std::string::npos) {
    const std::size_t name_begin = at + marker.size();
    const std::size_t name_end = json.find('"', name_begin);
    std::size_t next = json.find(marker, name_end);
    const std::size_t end = next == std::string::npos ? json.rfind('}') : next;
    const std::size_t value = name_end + 3;  // past the quote, the colon and the space
    std::string text = json.substr(value, end - value);
    if (!text.empty() && text.back() == ',') text.pop_back();
    entries[json.substr(name_begin, name_end - name_begin)] = text;
    at = next;
  }
  return entries;
}

// The number after `"key": ` inside `text` (a whole dump or one entry); -999999 when missing.
inline double dump_number(const std::string& text, const std::string& key) {
  const std::size_t at = text.find("\"" + key + "\": ");
  if (at == std::string::npos) return -999999;
  return std::strtod(text.c_str() + at + key.size() + 4, nullptr);
}

}  // namespace nova::test
