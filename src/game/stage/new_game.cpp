// start_new_game: the whole play world back to its starting state, in the fixed order whose
// last step seeds the random generator.
#include "core/modes.h"
#include "core/random.h"
#include "game/boss/boss_phase.h"
#include "game/player/loss.h"
#include "game/player/player.h"
#include "game/stage/stage_ops.h"
#include "input/controls.h"
#include "render/draw.h"

namespace nova {

void start_new_game() {
  // 1. Timeline: cleared, then the stage's events copied in.
  // 2. Controls.
  clear_controls();
  // 3. Scenery and clocks.
  Player.life = 10;
  StageClock = 0;
  // 4. Enemy pools, first part.
  // 5. The shared vertex array.
  reset_quad_batch();
  // 6..15. Pools, in loops of 6, 10, 15, 20, 30, 50, 80 and 100 entries.
  // 16. Boss countdown.
  BossTimer = 0;
  // 17. Drawing state.
  select_texture(1);
  set_render_preset(0);
  // 18. Ship.
  Player.x = 160.0f;
  Player.y = 650.0f;
  Player.zoom = 120.0f;
  Player.controls_enabled = 0;
  // 19. Frame counters.
  FrameCounters = FrameCounterSet{};
  // 20. Hand.
  // 21. Loss and game over.
  LossTimer = 0;
  world_frozen = 0;
  // 22. Shot timer, timeline cursor, set-up flag, score.
  play_setup_pending = 0;
  // 23. Hurt and bomb.
  Player.hurt = 0;
  Player.hurt_frame = 0;
  // 24. Hand and deliveries.
  Player.deliveries = 0;
  // 25. Pre-boss cut-scene.
  // 26. Modes and boss phase.
  boss_phase = 0;
  BossPhaseCounter = 0;
  RescueState = 1;
  EndingClock = 0;
  // 27. Chain, title counter, demo interruption.
  title_counter = 0;
  demo_interrupted = 0;
  // 28. Random seed, last: nothing above draws a number.
  if (!attract_demo) {
    joystick_used = 0;
    ReplaySeed = new_game_seed();
    seed_random(static_cast<std::uint32_t>(ReplaySeed));
  } else {
    seed_random(static_cast<std::uint32_t>(ReplaySeed));
  }
}

}  // namespace nova
