// Key state with the "pressed since the last query" latch, fed by key events.
#pragma once
#include <algorithm>
#include <iterator>

#include "platform/platform.h"

namespace nova::platform {

class KeyLatch {
 public:
  void press(Key key) {
    down_[index(key)] = true;
    latched_[index(key)] = true;
  }
  void release(Key key) { down_[index(key)] = false; }
  // Down now, or pressed since the previous query of this key: a tap between frames counts.
  bool query(Key key) {
    const int i = index(key);
    const bool result = down_[i] || latched_[i];
    latched_[i] = false;
    return result;
  }
  void clear_latches() { std::fill(std::begin(latched_), std::end(latched_), false); }

 private:
  static int index(Key key) { return static_cast<int>(key); }
  bool down_[KEY_COUNT] = {};
  bool latched_[KEY_COUNT] = {};
};

}  // namespace nova::platform
