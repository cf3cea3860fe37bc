// Explosions: the pool, the two spawners, the explosion sound and update_draw_explosions.
#include "game/effects/explosions.h"
#include "core/pools.h"
#include "core/record_list.h"

#include "audio/sound.h"
#include "core/modes.h"
#include "core/random.h"
#include "core/state_dump.h"
#include "game/effects/effects_ops.h"
#include "game/effects/sprite_drawing.h"
#include "game/player/hand.h"
#include "game/stage/enemy.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

std::array<ExplosionRecord, EXPLOSION_SLOTS> Explosion;

int explosion_frequency() {
  // The pitch rises with the chain of the hand's current throw: the audible reward of a chain.
  if (Hand.kills >= 2 && Hand.timer >= 1) return 25000 + 500 * Hand.kills;
  return 25000;
}

namespace {

void play_explosion_sound(float x) {
  if (sound_enabled) trigger_sound(SOUND_BAKU, explosion_frequency(), sound_pan(x));
}

ExplosionRecord* start_explosion(float drift_x, float drift_y, float x, float y, int size) {
  for (ExplosionRecord& e : free_slots(Explosion)) {
    e.active = 1;
    e.drift_x = drift_x;
    e.drift_y = drift_y;
    e.x = x;
    e.y = y;
    e.angle = rand_int(0, 359);
    e.size = size;
    e.age = 0;
    return &e;
  }
  return nullptr;
}

}  // namespace

void spawn_enemy_explosion(const Enemy& enemy, int size) {
  if (enemy.hit_points > 0) return;
  // The sound comes first and plays even when the pool is full.
  play_explosion_sound(enemy.x);
  start_explosion(enemy.vx, enemy.vy, enemy.x, enemy.y, size);
}

void spawn_explosion(float x, float y, int size) {
  if (start_explosion(0.0f, 0.0f, x, y, size) && y < 550) play_explosion_sound(x);
}

namespace {

// Animation frame f is cell 30 + f of the sprite page's 8 x 8 grid, counted row by row.
void set_explosion_cell(int frame) {
  const int cell = 30 + frame;
  const float left = static_cast<float>(cell % 8) * 0.125f;
  // NOLINTNEXTLINE(bugprone-integer-division): the row of the 8 x 8 sheet
  const float top = static_cast<float>(cell / 8) * 0.125f;
  set_quad_cell(left + EXPLOSION_UV_INSET, top + EXPLOSION_UV_INSET, left + 0.125f - EXPLOSION_UV_INSET,
                top + 0.125f - EXPLOSION_UV_INSET);
}

}  // namespace

void update_draw_explosions() {
  select_texture(TEX_SPRITE01);
  set_render_preset(PRESET_ADD_LINEAR);
  for (ExplosionRecord& e : Explosion) {
    if (!e.active) continue;
    if (FrameCounters.cycle3 == 0) {
      e.angle += 1;
      if (e.angle > 359) e.angle -= 360;
    }
    e.x = static_cast<float>(e.x + e.drift_x * 0.5);
    e.y = static_cast<float>(e.y + e.drift_y * 0.5);
    if (FrameCounters.cycle6 == 0) e.age += 1;
    if (e.age >= 16) {
      e.active = 0;
      continue;
    }
    set_turned_corners(e.x, e.y, static_cast<float>(e.angle), e.size + EXPLOSION_CORNER);
    set_explosion_cell(e.age);
    set_quad_colour(grey_level(255 - 2 * e.age));
    draw_quad();
  }
}

void dump_explosions_state(StateWriter& w) {
  dump_active_slots(w, "Explosion", Explosion, [&](const ExplosionRecord& e) {
    w.field("drift_x", e.drift_x);
    w.field("drift_y", e.drift_y);
    w.field("x", e.x);
    w.field("y", e.y);
    w.field("angle", e.angle);
    w.field("size", e.size);
    w.field("age", e.age);
  });
  dump_active_slots(w, "LargeExplosion", LargeExplosion, [&](const LargeExplosionRecord& e) {
    w.field("spin", e.spin);
    w.field("x", e.x);
    w.field("y", e.y);
    w.field("angle", e.angle);
    w.field("age", e.age);
  });
}

void list_explosion_records(RecordList& list) {
  list.add("Explosion", Explosion);
  list.add("LargeExplosion", LargeExplosion);
}

}  // namespace nova
