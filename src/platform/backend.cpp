// The backend in use, and the key names of input scripts.
#include <cstring>

#include "platform/platform.h"

namespace nova::platform {

namespace {
std::unique_ptr<Backend> current;

constexpr const char* kKeyNames[KEY_COUNT] = {"left", "right", "up", "down", "c",  "x",   "s",  "z",
                                              "esc",  "f1",    "f2", "f5",   "f6", "f11", "f12"};
}  // namespace

Backend& backend() { return *current; }
void set_backend(std::unique_ptr<Backend> b) { current = std::move(b); }
bool has_backend() { return current != nullptr; }

bool key_from_name(const std::string& name, Key& key) {
  for (int i = 0; i < KEY_COUNT; ++i) {
    if (name == kKeyNames[i]) {
      key = static_cast<Key>(i);
      return true;
    }
  }
  return false;
}

const char* key_name(Key key) {
  const int i = static_cast<int>(key);
  return i >= 0 && i < KEY_COUNT ? kKeyNames[i] : "?";
}

}  // namespace nova::platform
