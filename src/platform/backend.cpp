// The backend in use, and the key names of input scripts.
#include <cstring>

#include "platform/platform.h"

namespace nova::platform {

namespace {
// Owns the backend. backend() dereferences it unchecked, so set_backend must run first; setting
// another destroys the old one and leaves earlier references dangling.
std::unique_ptr<Backend> current;

constexpr const char* kKeyNames[KEY_COUNT] = {
    "left", "right", "up",  "down",  "c",      "x",    "s",     "z",      "esc",      "f1",   "f2",  "f5",
    "f6",   "f11",   "f12", "space", "period", "plus", "minus", "pageup", "pagedown", "home", "end", "1",
    "2",    "3",     "4",   "5",     "6",      "7",    "8",     "9",      "h",        "i",    "b"};
}  // namespace

Backend& backend() { return *current; }
void set_backend(std::unique_ptr<Backend> b) { current = std::move(b); }
bool has_backend() { return current != nullptr; }

// The match is exact, case included; key stays untouched on failure.
bool key_from_name(const std::string& name, Key& key) {
  for (int i = 0; i < KEY_COUNT; ++i) {
    if (name == kKeyNames[i]) {
      key = static_cast<Key>(i);
      return true;
    }
  }
  return false;
}

bool key_sends_event(Key key) {
  return key == Key::Left || key == Key::Right || static_cast<int>(key) >= static_cast<int>(Key::Esc);
}

const char* key_name(Key key) {
  const int i = static_cast<int>(key);
  return i >= 0 && i < KEY_COUNT ? kKeyNames[i] : "?";
}

}  // namespace nova::platform
