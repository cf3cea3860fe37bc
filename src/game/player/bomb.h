// The bomb's record: while it runs, the ship cannot be hit.
#pragma once
#include <array>

namespace nova {

struct BombCorner {
  float x = 0, y = 0;
};

// active, frame and body_on are cleared by every new game; the rest is set at each launch.
struct BombState {
  int active = 0;
  int frame = 0;  // frames since launch, 1..300 while active
  int body_on = 0;
  float top_speed = 0;
  float bottom_speed = 0;
  std::array<BombCorner, 4> corner{};  // top-left, top-right, bottom-right, bottom-left
  int flip = 0;                        // +1 or -1: which of the two body frames is drawn
};
inline BombState Bomb;

}  // namespace nova
