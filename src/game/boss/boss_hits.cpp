// The hit boxes and destructions shared by the boss phase's damage checks.
#include "game/boss/boss_hits.h"

#include <cmath>

#include "audio/sound.h"
#include "core/modes.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/boss/boss.h"
#include "game/effects/explosions.h"
#include "game/panel/score.h"
#include "game/player/player.h"
#include "game/stage/enemy.h"

namespace nova {

// Gives the boss phase's damage checks one shared set of boxes and destructions: the caller finds
// the overlap and takes off the hit points itself, then calls a destroy function, which pays the
// score without looking at the hit points.
bool boss_in_reach() { return BossPhaseCounter >= BOSS_VULNERABLE_FROM; }

Rect boss_body_box() {
  const int x = static_cast<int>(Boss.x), y = static_cast<int>(Boss.y);
  return {x - 64, y - 32, x + 64, y + 32};
}

Rect boss_arm_box(const BossArmState& arm) {
  const double r = deg_to_rad(static_cast<int>(arm.angle));
  const int cx = static_cast<int>(arm.elbow.x + 64 * nova::cos(r));
  const int cy = static_cast<int>(arm.elbow.y + 64 * nova::sin(r));
  return {cx - 32, cy - 32, cx + 32, cy + 32};
}

// Zeroing the arms pays no BOSS_ARM_SCORE; with three life units the total is 20000 + 2000.
void destroy_boss_body() {
  for (BossArmState& arm : BossArm) arm.hit_points = 0;
  Score += 20000;
  Score += (Player.life - 1) * 1000;
}

void destroy_drone(Enemy& drone, int explosion_size) {
  Score += drone.score;
  drone.active = 0;
  drone.flash = 0;
  spawn_enemy_explosion(drone, explosion_size);
}

void trigger_untuned_sound(int channel) {
  if (!sound_enabled) return;
  const int playing = sound_playing(channel);
  play_sound(channel, playing ? PLAY_REWIND : PLAY_START);
}

}  // namespace nova
