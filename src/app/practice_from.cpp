// The run-up of a practice from a point of the stage: whole play frames, as a real game has
// them, without their pictures, their sounds or the player's keys.
#include "app/practice_from.h"

#include "app/frame_order.h"
#include "audio/sound.h"
#include "core/modes.h"
#include "core/practice.h"
#include "game/world/world.h"
#include "input/controls.h"
#include "render/display.h"
#include "render/gfx.h"
#include "render/pixel_work.h"

namespace nova {

void run_practice_start() {
  // The first play frame of a game leaves the clock at 1; only then is there a run-up to make.
  if (Practice.from <= 1 || GameMode != MODE_PLAY || attract_demo || boss_phase || StageClock != 1) return;
  const int immune = Practice.immune;
  const int sound = sound_enabled;
  Practice.immune = 1;  // the ship of the run-up is never hit, whatever the practice asks for
  sound_enabled = 0;
  set_device_input(false);
  // The last frames are drawn, after the pictures the game loaded on the way (none is decoded
  // without pixel work) were loaded for where it then stands, as after a display switch: the
  // frame shown at the start clock is the one a real game shows there.
  const double drawn_from = Practice.from - 2;
  set_pixel_work(StageClock >= drawn_from);
  while (StageClock < Practice.from && GameMode == MODE_PLAY && !world_frozen) {
    if (StageClock + 1 == drawn_from) {
      set_pixel_work(true);
      reload_play_pictures(play_pictures_now());
    }
    run_play_frame();
  }
  set_pixel_work(true);
  set_device_input(true);
  sound_enabled = sound;
  Practice.immune = immune;
}

}  // namespace nova
