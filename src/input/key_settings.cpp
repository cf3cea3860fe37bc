// Reading, checking and first writing of the key settings file ("control = key" lines).
#include "input/key_settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/text_scan.h"
#include "core/startup_warnings.h"
#include "platform/key_bindings.h"
#include "platform/read_file.h"
#include "platform/replace_file.h"

namespace nova {

namespace {

using platform::Key;

struct Control {
  // Must be lower case, since same_name lowers only the file's side.
  const char* name;  // as written in the file
  Key key;
  // Used only for the text of a new file, so it has to name the same key as the field before it.
  const char* default_key;
};
constexpr Control kControls[] = {{"fire", Key::C, "C"}, {"hand", Key::X, "X"},       {"hand_down", Key::S, "S"},
                                 {"bomb", Key::Z, "Z"}, {"left", Key::Left, "Left"}, {"right", Key::Right, "Right"},
                                 {"up", Key::Up, "Up"}, {"down", Key::Down, "Down"}};
constexpr int kControlCount = static_cast<int>(sizeof kControls / sizeof kControls[0]);

const char kExplanation[] =
    "# nova: the keys of the game controls, one line each: control = key\n"
    "# Key names as SDL writes them, in any case: A..Z, 0..9, Left, Right, Up, Down, Space,\n"
    "# Return, Tab, Left Shift, Right Shift, Left Ctrl, Right Ctrl, Left Alt, Keypad 0..Keypad 9.\n"
    "# Esc, F1, F2, F5, F6, F11 and F12 are the window's own keys and cannot be given here.\n"
    "# A line that cannot be read is reported and its control keeps its default key;\n"
    "# delete this file to have every default back.\n";

// A damaged file can be anything; past this size it is not read at all.
constexpr std::size_t kMaxBytes = 64 * 1024;

// Folds ASCII letters of a only: "FIRE" matches "fire", but no spelling would match a b that holds
// a capital.
bool same_name(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

void trim_end(std::string& s) {
  while (!s.empty() && TextScanner<MemoryBytes>::is_space(static_cast<unsigned char>(s.back()))) s.pop_back();
}

// Text of a damaged line as it may be shown on a terminal: printable, short.
std::string shown(const std::string& s) {
  // Counts bytes, not characters: 40 bytes show the first 32 and "...", and a two-byte UTF-8
  // letter becomes two question marks.
  std::string out;
  for (char c : s.substr(0, 32)) out += c >= ' ' && c <= '~' ? c : '?';
  return "'" + out + (s.size() > 32 ? "...'" : "'");
}

constexpr char kNotALine[] = "expected 'control = key' (line ignored)";

// One line: "" when it is good, blank or a comment; else why it is not.
std::string apply_line(const std::string& line, bool given[]) {
  TextScanner<MemoryBytes> scan(MemoryBytes{reinterpret_cast<const std::uint8_t*>(line.data()), line.size()});
  scan.skip_space();
  if (scan.literal('#')) return "";
  std::string name, key_name;
  int c;
  while (!scan.literal('=')) {
    if (!scan.byte(c)) return name.empty() ? "" : kNotALine;
    name += static_cast<char>(c);
  }
  scan.skip_space();
  while (scan.byte(c)) key_name += static_cast<char>(c);
  trim_end(name);
  trim_end(key_name);
  if (name.empty() || key_name.empty()) return kNotALine;
  int i = 0;
  while (i < kControlCount && !same_name(name, kControls[i].name)) ++i;
  if (i == kControlCount) return "unknown control " + shown(name) + " (line ignored)";
  const std::string control = kControls[i].name;
  if (given[i]) return control + " is given twice (the first line holds)";
  const std::string kept = " (" + control + " keeps its default key)";
  switch (platform::bind_key(kControls[i].key, key_name)) {
    case platform::BindResult::BOUND:
      given[i] = true;
      return "";
    case platform::BindResult::WINDOW_KEY:
      return shown(key_name) + " is a window key" + kept;
    case platform::BindResult::UNKNOWN_KEY:
    default:
      return "no key named " + shown(key_name) + kept;
  }
}

}  // namespace

std::string apply_key_settings(const std::string& bytes, const char* file_name) {
  bool given[kControlCount] = {};
  std::size_t at = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a UTF-8 mark
  int number = 0, bad = 0;
  std::string first;
  while (at < bytes.size()) {
    const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
    ++number;
    const std::string why = apply_line(bytes.substr(at, end - at), given);
    at = end + 1;
    if (why.empty()) continue;
    if (bad++ == 0) first = std::string("nova: ") + file_name + " line " + std::to_string(number) + ": " + why;
  }
  if (bad > 1) first += "; " + std::to_string(bad - 1) + (bad == 2 ? " more bad line" : " more bad lines");
  return first;
}

std::string default_key_settings() {
  std::string text = kExplanation;
  for (const Control& c : kControls) text += std::string(c.name) + " = " + c.default_key + "\n";
  return text;
}

void load_key_settings(const char* path) {
  platform::reset_key_bindings();
  const platform::FileRead file = platform::read_regular_file(path, kMaxBytes);
  if (!file.ok) {
    if (file.missing) {
      // First start: the file shows the player what can be changed. Not required: a folder
      // that cannot be written keeps the defaults without a word.
      const std::string text = default_key_settings();
      platform::replace_file(path, text.data(), text.size());
    } else {
      startup_warning(std::string("nova: cannot read ") + path + " (" + file.reason + "); the default keys hold");
    }
    return;
  }
  const std::string message = apply_key_settings(file.bytes, path);
  if (!message.empty()) startup_warning(message);
}

}  // namespace nova
