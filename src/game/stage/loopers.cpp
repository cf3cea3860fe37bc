// update_draw_loopers: loopers that drop in and circle an oval path with a pulsing glow, firing
// round bullets; they go after 3250 frames wherever they are.
#include <cmath>
#include <cstdint>

#include "core/modes.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

void loop(Enemy& e) {
  if (e.age < 150) e.y += 0.2;
  if (e.age < 3000) {
    if (e.param == 0) {
      e.heading += 0.5;
      if (e.heading > 359) e.heading -= 360;
    } else {
      e.heading -= 0.5;
      if (e.heading < 0) e.heading += 360;
    }
  }
  // Wider than tall: an oval loop.
  const double r = deg_to_rad(static_cast<int>(e.heading));
  e.x += nova::cos(r) * 1.2;
  e.y += nova::sin(r) * 2.0;
}

// The picture, turned half round (corners in reverse order) for the other direction.
void set_looper_picture(const Enemy& e, const UvRect& uv) {
  if (e.param == 0) return;
  const float us[4] = {uv.right, uv.left, uv.left, uv.right};
  const float vs[4] = {uv.bottom, uv.bottom, uv.top, uv.top};
  for (int k = 0; k < 4; ++k) {
    QuadBatch[k].tu = us[k];
    QuadBatch[k].tv = vs[k];
  }
}

// Each quad shakes on its own and only along its top edge.
void shake_top_edge(Enemy& e) {
  if (e.shake <= 0) return;
  e.shake -= 1;
  const auto dx = static_cast<float>(rand_float(-3.0f, 3.0f));
  const auto dy = static_cast<float>(rand_float(-3.0f, 3.0f));
  for (int k = 0; k < 2; ++k) {
    QuadBatch[k].sx += dx;
    QuadBatch[k].sy += dy;
  }
}

void draw_looper(Enemy& e) {
  set_enemy_preset(e, PRESET_ALPHA);
  constexpr UvRect body{0.0f, 0.875f, 0.125f, 1.0f};
  set_enemy_quad_turned(e.x, e.y, e.heading, TURNED_RADIUS_32, body);
  set_looper_picture(e, body);
  shake_top_edge(e);
  draw_quad();  // the body is drawn once even while flashing

  set_enemy_preset(e, PRESET_ALPHA);
  constexpr UvRect glow{0.125f, 0.875f, 0.25f, 1.0f};
  const auto alpha = static_cast<std::uint32_t>(FrameCounters.pulse) & 0xFFu;
  set_enemy_quad_turned(e.x, e.y, e.heading, TURNED_RADIUS_32, glow, alpha << 24 | 0x00FFFFFFu);
  set_looper_picture(e, glow);
  shake_top_edge(e);
  draw_enemy_quad(e);
}

}  // namespace

void update_draw_loopers() {
  select_texture(TEX_SPRITE02);
  for (Enemy& e : EnemyPools.looper) {
    if (!e.active) continue;
    e.age += 1;
    e.fire_clock += 1;
    if (e.age >= 3251) {
      e.active = 0;  // no position bounds: it goes when its time is up
    } else {
      loop(e);
    }
    if (e.fire_clock == 250) {
      const double h = e.param == 0 ? 360 - (e.heading + 180.0) : 360 - e.heading;
      fire_round_bullets(FIRE_HEADING, e.x, e.y, 1.0f, 10, 1, static_cast<int>(h));
    }
    flash_around(e, e.fire_clock, 250);
    if (e.fire_clock > 450) e.fire_clock = 0;
    draw_looper(e);
  }
}

}  // namespace nova
