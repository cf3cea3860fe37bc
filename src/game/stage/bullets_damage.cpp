// The two damage checks that let the player's shots bring enemy bullets down.
#include "game/effects/explosions.h"
#include "game/player/player.h"
#include "game/player/shots.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"

namespace nova {

// The explosion reads only the position and velocity of the record it is given.
void explode_homing_bomb(const HomingBombRecord& b) {
  Enemy wreck;
  wreck.x = b.x;
  wreck.y = b.y;
  wreck.vx = b.vx;
  wreck.vy = b.vy;
  wreck.hit_points = 0;
  spawn_enemy_explosion(wreck, 35);
}

void damage_homing_bombs() {
  if (Player.life <= 0) return;
  for (HomingBombRecord& b : HomingBomb) {
    const int x = static_cast<int>(b.x), y = static_cast<int>(b.y);
    const Rect box{x - 4, y - 8, x + 4, y + 8};
    if (!b.active) continue;
    b.hit_points -= shot_damage_in_rect(box);
    if (b.hit_points > 0) continue;
    b.active = 0;
    explode_homing_bomb(b);
  }
}

void damage_kind_bullets() {
  if (Player.life <= 0) return;
  for (KindBulletRecord& b : KindBullet) {
    const int x = static_cast<int>(b.x), y = static_cast<int>(b.y);
    const Rect box{x - 4, y - 4, x + 4, y + 4};
    if (!b.active) continue;
    b.hit_points -= shot_damage_in_rect(box);
    if (b.hit_points <= 0) b.active = 0;
  }
}

}  // namespace nova
