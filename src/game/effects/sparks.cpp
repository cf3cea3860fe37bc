// Sparks of the hand's strikes: the pool, spawn_spark_fan and update_draw_sparks.
#include <cmath>

#include "core/pools.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/effects/effects_ops.h"
#include "game/effects/particles.h"
#include "game/player/hand.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

std::array<SparkRecord, SPARK_SLOTS> Spark;

void spawn_spark_fan(int angle) {
  int made = 0;
  for (SparkRecord& s : free_slots(Spark)) {
    if (made >= 16) return;
    // Each axis gets its own offset and speed, drawn offset first.
    const int offset_x = rand_int(-20, 20);
    const Extended speed_x = rand_float(0.04f, 0.8f);
    s.vx = static_cast<float>(speed_x * nova::cos(deg_to_rad(angle + offset_x)));
    const int offset_y = rand_int(-20, 20);
    const Extended speed_y = rand_float(0.04f, 0.8f);
    s.vy = static_cast<float>(speed_y * nova::sin(deg_to_rad(angle + offset_y)));
    s.active = 1;
    s.x = Hand.x;
    s.y = Hand.y;
    s.age = 0;
    made += 1;
  }
}

void update_draw_sparks() {
  for (SparkRecord& s : Spark) {
    if (s.active) {
      s.x += s.vx;
      s.y += s.vy;
      s.age += 1;
    }
    if (s.age > 200) s.active = 0;
  }
  select_texture(TEX_SPRITE01);
  set_render_preset(PRESET_WIRE_ADD);
  for (const SparkRecord& s : Spark) {
    if (!s.active) continue;
    int c = static_cast<int>(255 - s.age * 1.2);
    if (c < 0) c = 0;
    // Orange-white fading to red; each spark is added twice.
    QuadBatch[0].sx = s.x;
    QuadBatch[0].sy = s.y;
    QuadBatch[0].color = (static_cast<unsigned>(c) << 24) | (255u << 16) | (static_cast<unsigned>(c) << 8) | 100u;
    draw_point();
    draw_point();
  }
}

}  // namespace nova
