// The stage tests' starting world: a game in play, the ship alive at (160, 400), seed 12345.
#pragma once

#include "core/modes.h"
#include "game/player/player.h"
#include "game/stage/stage_ops.h"
#include "support/world.h"

namespace nova::test {

inline void reset_stage_world() {
  reset_world(12345);
  GameMode = MODE_PLAY;
  Player.x = 160.0f;
  Player.y = 400.0f;
}

}  // namespace nova::test
