// The ship's scripted fly-in and exit, and its movement from the control word.
#include "game/player/player.h"

#include "core/modes.h"
#include "game/player/hand.h"
#include "game/player/player_ops.h"
#include "game/scenery/scenery.h"
#include "input/controls.h"

namespace nova {

PlayerState Player;

void script_player_motion() {
  PlayerState& p = Player;
  if (StageClock < CONTROLS_ON_FRAME) {
    // Arrival: the ship climbs from below the screen, hangs still, then sinks back to its
    // place while it shrinks from the near-camera overdraw to its normal size.
    if (p.zoom > 0) {
      p.zoom -= 0.24;
    } else if (p.zoom < 0) {
      p.zoom = 0;
    }
    if (StageClock < 200) {
      p.y -= 2.4;
    } else if (StageClock > 225) {
      p.y += 0.5;
    }
  }
  if (StageClock == CONTROLS_ON_FRAME) p.controls_enabled = 1;
  if (StageClock == CONTROLS_OFF_FRAME) p.controls_enabled = 0;
  if (StageClock > CONTROLS_OFF_FRAME) {
    // Exit: the ship sinks with the scenery and grows, as if descending toward the camera.
    p.y += ScrollSpeed;
    p.zoom += 0.06;
  }
}

void move_player() {
  PlayerState& p = Player;
  p.frame_u0 = 0.0f;
  p.frame_u1 = 0.125f;
  p.frame_v0 = 0.0f;
  p.frame_v1 = 0.125f;
  if (GameMode != MODE_PLAY || !p.controls_enabled || p.life <= 0) return;

  // Every delivered item slows the ship by 0.01 px per frame on both axes.
  float h = static_cast<float>(0.8 - 0.01 * p.deliveries);
  float v = static_cast<float>(1.2 - 0.01 * p.deliveries);
  if (h < 0) h = 0;
  if (v < 0) v = 0;
  const ControlState& c = ControlWord;
  // While the hand is aimed the directions turn the aim instead; the ship stands still.
  if (c.stick_x == -1 && p.x > SHIP_MIN_X) {
    if (!Hand.aiming) {
      p.x -= h;
      if (p.x < SHIP_MIN_X) p.x = SHIP_MIN_X;
      p.frame_u0 = 0.25f;
      p.frame_u1 = 0.375f;
    }
  } else if (c.stick_x == 1 && p.x < SHIP_MAX_X && !Hand.aiming) {
    p.x += h;
    if (p.x > SHIP_MAX_X) p.x = SHIP_MAX_X;
    p.frame_u0 = 0.125f;
    p.frame_u1 = 0.25f;
  }
  if (c.stick_y == -1 && p.y > SHIP_MIN_Y) {
    if (!Hand.aiming) {
      p.y -= v;
      if (p.y < SHIP_MIN_Y) p.y = SHIP_MIN_Y;
    }
  } else if (c.stick_y == 1 && p.y < SHIP_MAX_Y && !Hand.aiming) {
    p.y += v;
    if (p.y > SHIP_MAX_Y) p.y = SHIP_MAX_Y;
  }
}

}  // namespace nova
