// collide_player_with_boss: the ship flying into the body or a living arm takes a hit.
#include "core/modes.h"
#include "game/boss/boss.h"
#include "game/boss/boss_hits.h"
#include "game/boss/boss_ops.h"
#include "game/effects/particles.h"
#include "game/player/player.h"
#include "game/player/shots.h"

namespace nova {

namespace {

// The body as the ship meets it: its edges truncated after the offsets.
Rect boss_body_contact_box() {
  return {static_cast<int>(Boss.x - 64.0), static_cast<int>(Boss.y - 32.0), static_cast<int>(Boss.x + 64.0),
          static_cast<int>(Boss.y + 32.0)};
}

bool ship_touches_boss(const Rect& ship) {
  if (rects_overlap(ship, boss_body_contact_box())) return true;
  for (const BossArmState& arm : BossArm)
    if (arm.hit_points > 0 && rects_overlap(ship, boss_arm_box(arm))) return true;
  return false;
}

}  // namespace

void collide_player_with_boss() {
  if (!(Boss.hit_points > 0 && BossPhaseCounter >= BOSS_TOUCHABLE_FROM)) return;
  if (!ship_can_be_hit()) return;
  const int px = static_cast<int>(Player.x), py = static_cast<int>(Player.y);
  if (!ship_touches_boss({px - 4, py - 6, px + 4, py + 6})) return;
  take_ship_hit();
  if (Player.life <= 0) spawn_debris(Player.x, Player.y, 20);
}

}  // namespace nova
