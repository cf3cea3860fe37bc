// update_draw_burst_pods: pods that drift, swell and burst into a spray of pod bullets; their
// hit points are also their swelling counter, so shooting one shrinks it.
#include <algorithm>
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

constexpr UvRect kPodFrames[4] = {
    {0.75f, 0.8125f, 0.8125f, 0.875f},
    {0.8125f, 0.8125f, 0.875f, 0.875f},
    {0.875f, 0.8125f, 0.9375f, 0.875f},
    {0.9375f, 0.8125f, 1.0f, 0.875f},
};

void spray(Enemy& e) {
  if (FrameCounters.cycle2 != 0) return;
  const int h = rand_int(0, 359);
  const float s = static_cast<float>(rand_float(0.6f, 1.2f));
  fire_pod_bullets(FIRE_HEADING, e.x, e.y, s, 45, 1, h);
}

}  // namespace

void update_draw_burst_pods() {
  select_texture(TEX_SPRITE01);
  for (Enemy& e : EnemyPools.burst_pod) {
    if (!e.active) continue;
    e.age += 1;
    e.x += e.vx;
    e.y += e.vy;
    if (!e.flash && (FrameCounters.cycle16 == 0 || (FrameCounters.cycle6 == 3 && e.hit_points < 20))) {
      e.hit_points += 1;
    }
    e.vx *= 0.99;
    e.vy *= 0.99;
    e.y += nova::cos(e.age * 0.02) * 0.1;

    int v = 255;
    if (e.x < -16 || e.x > 336 || e.y < -16 || e.y > 496) {
      e.active = 0;
    } else if (e.frame < 4) {
      const int c = std::max(e.hit_points, 20);
      e.heading = (c - 20) * 0.8;  // extra half size
      if (e.hit_points < 70) {     // it pulses
        if (FrameCounters.cycle6 == 0) e.frame += 1;
        if (e.frame > 1) e.frame = 0;
      } else if (e.hit_points == 70) {
        e.frame = 2;
        spray(e);
      } else if (e.hit_points == 71) {
        e.frame = 3;
        spray(e);
      } else {
        e.active = 0;  // the burst is over
      }
      v = 255 - (c * 5 - 100);  // it reddens as it swells
    }
    if (!e.active) continue;

    set_enemy_preset(e, PRESET_ALPHA);
    const float size = e.heading;
    const auto gb = static_cast<std::uint32_t>(std::clamp(v, 0, 255));
    const int frame = e.frame >= 0 && e.frame < 4 ? e.frame : 0;
    set_enemy_quad_rect(e.x - 8 - size, e.y - 8 - size, e.x + 8 + size, e.y + 8 + size, kPodFrames[frame],
                        0xFFFF0000u | gb << 8 | gb);
    shake_enemy_quad(e);
    draw_enemy_quad(e);
  }
}

}  // namespace nova
