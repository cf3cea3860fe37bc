// The boss's charge flashes: spawn_charge_flash and update_draw_charge_flashes. A flash
// shrinks and fades, and fires its bullet pattern 15 frames after it appears.
#include <algorithm>

#include "core/modes.h"
#include "core/pools.h"
#include "core/random.h"
#include "game/boss/boss_ops.h"
#include "game/boss/boss_projectiles.h"
#include "game/effects/homing_missiles.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

void spawn_charge_flash(float x, float y, float vx, float vy, int kind) {
  for (ChargeFlashRecord& c : free_slots(ChargeFlash)) {
    c.active = 1;
    c.x = x;
    c.y = y;
    c.vx = vx;
    c.vy = vy;
    c.kind = kind;
    c.age = 0;
    return;
  }
}

namespace {

constexpr int CHARGE_FLASH_LIFE = 64;
constexpr int CHARGE_FLASH_FIRE_AGE = 15;

// Kind 1 is a gamble: a fast double-kind bullet in 5 of 35 cases, a slow one in 24, nothing
// in 6 (the second draw is made only when the first fails).
void fire_downward_bullet(const ChargeFlashRecord& c) {
  if (rand_int(0, 6) > 5) {
    fire_kind_bullets(FIRE_HEADING, c.x, c.y, 1.8f, 35, 1, 90, 2);
  } else if (rand_int(0, 4) < 4) {
    fire_kind_bullets(FIRE_HEADING, c.x, c.y, 1.2f, 35, 1, 90, 1);
  }
}

void fire_pattern(const ChargeFlashRecord& c) {
  // Kinds 5..9 fan five homing missiles upward, from 30 degrees left to 30 degrees right.
  static constexpr float MISSILE_ANGLE[5] = {330, 345, 0, 15, 30};
  switch (c.kind) {
    case 1:
      fire_downward_bullet(c);
      break;
    case 2:
      fire_round_bullets(FIRE_HEADING, c.x, c.y, 1.8f, 0, 1, FrameCounters.spin_angle);
      break;
    case 3:
      fire_round_bullets(FIRE_HEADING, c.x, c.y, 1.8f, 0, 1, 180 - FrameCounters.spin_angle);
      break;
    case 4:
      fire_kind_bullets(FIRE_AIMED, c.x, c.y, 1, 0, 1, 0, 1);
      break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
      spawn_homing_missile(c.x, c.y, MISSILE_ANGLE[c.kind - 5], 1.0f, -1, 150, 700, 1.0f);
      break;
    default:
      break;
  }
}

void draw_flash(const ChargeFlashRecord& c) {
  // Opaque for 15 frames, then fading while it shrinks.
  const double h = 26 - 0.36 * c.age;
  const int alpha = std::min(255, std::max(0, static_cast<int>(300 - 3 * c.age)));
  set_enemy_quad_rect(static_cast<float>(c.x - h), static_cast<float>(c.y - h), static_cast<float>(c.x + h),
                      static_cast<float>(c.y + h), {0.254f, 0.504f, 0.371f, 0.621f},
                      (static_cast<std::uint32_t>(alpha) << 24) | 0xFFFFFFu);
  draw_quad();
}

}  // namespace

void update_draw_charge_flashes() {
  select_texture(TEX_SPRITE02);  // slot 3: the first boss page during the boss phase
  set_render_preset(PRESET_ADD_LINEAR);
  for (ChargeFlashRecord& c : ChargeFlash) {
    if (!c.active) continue;
    c.age += 1;
    c.x += c.vx;
    c.y += c.vy;
    if (c.age >= CHARGE_FLASH_LIFE) {
      c.active = 0;
      continue;
    }
    draw_flash(c);
    if (c.age == CHARGE_FLASH_FIRE_AGE) fire_pattern(c);
  }
}

}  // namespace nova
