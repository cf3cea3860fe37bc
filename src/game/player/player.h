// The player's ship.
#pragma once

namespace nova {

// Reset by every new game.
struct PlayerState {
  float x = 160.0f;
  float y = 650.0f;
  float zoom = 120.0f;
  int controls_enabled = 0;
  int life = 10;
  int hurt = 0;
  int hurt_frame = 0;
  int deliveries = 0;
};
extern PlayerState Player;

}  // namespace nova
