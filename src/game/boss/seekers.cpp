// The arms' seekers: spawn_seeker and update_draw_seekers. A seeker is a large spinning blade
// that homes on the ship during a window of its life and flies straight otherwise.
#include <cmath>
#include <cstdlib>

#include "core/modes.h"
#include "core/pools.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/boss/boss_ops.h"
#include "game/boss/boss_projectiles.h"
#include "game/effects/sprite_drawing.h"
#include "game/player/player.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

void spawn_seeker(float x, float y, float heading, float turn_rate, int turn_dir, int home_from, int home_to,
                  float speed) {
  for (SeekerRecord& s : free_slots(Seeker)) {
    s.active = 1;
    s.x = x;
    s.y = y;
    s.heading = heading;
    s.turn_rate = turn_rate;
    s.turn_dir = turn_dir;
    s.home_from = home_from;
    s.home_to = home_to;
    s.spin = static_cast<float>(rand_float(0, 359));
    s.age = 0;
    s.frame = 0;
    s.base_speed = speed;
    s.speed = speed;
    return;
  }
}

namespace {

// Keeps a turned angle in 0..359 after a step of less than a turn.
void wrap_degrees(float& a) {
  if (a > 359) {
    a -= 360;
  } else if (a < 0) {
    a += 360;
  }
}

// The homing missiles' steering with a dead zone of 15 degrees instead of 5, and without
// their change of speed. The blade's spin follows the last turn direction.
void home_on_ship(SeekerRecord& s) {
  const double dx = static_cast<double>(Player.x) - s.x;
  const double dy = static_cast<double>(Player.y) - s.y;
  const int target = rad_to_deg(nova::atan2(dx, dy) + 3.14159);
  double h = 360 - static_cast<double>(s.heading);
  if (target - h > 180) {
    h += 360;
  } else if (target - h < -180) {
    h -= 360;
  }
  if (std::abs(static_cast<int>(h - target)) > 15) {
    s.turn_dir = h > target ? 1 : -1;
    s.heading += static_cast<float>(s.turn_dir) * s.turn_rate;
    wrap_degrees(s.heading);
  }
}

void draw_seeker(const SeekerRecord& s) {
  const float v = 0.125f * static_cast<float>(s.frame);
  set_render_preset(PRESET_ALPHA);
  set_turned_corners(s.x, s.y, s.spin, 40);
  set_quad_cell(0.0f, v, 0.125f, v + 0.125f);
  set_quad_colour(0xFFFFFFFFu);
  draw_quad();
  // The glow pulses: half grey on five frames of every six.
  set_render_preset(PRESET_ADD_LINEAR);
  set_turned_corners(s.x, s.y, s.spin, 44);
  set_quad_cell(0.129f, 0.254f, 0.246f, 0.371f);
  set_quad_colour(FrameCounters.cycle6 < 5 ? 0x80808080u : 0xFFFFFFFFu);
  draw_quad();
}

}  // namespace

void update_draw_seekers() {
  select_texture(TEX_SPRITE02);  // slot 3: the first boss page during the boss phase
  for (SeekerRecord& s : Seeker) {
    if (!s.active) continue;
    s.age += 1;
    s.spin = static_cast<float>(s.spin + s.turn_dir * 1.8);
    wrap_degrees(s.spin);
    if (s.age < s.home_from || s.age > s.home_to) {
      s.speed = s.base_speed;
    } else {
      home_on_ship(s);
    }
    const double r = deg_to_rad(static_cast<int>(s.heading));
    s.x = static_cast<float>(s.x + nova::cos(r) * s.speed);
    s.y = static_cast<float>(s.y + nova::sin(r) * s.speed);
    if (FrameCounters.cycle11 == 5 && ++s.frame > 2) s.frame = 0;
    if (s.x < -32 || s.x > 352 || s.y < -32 || s.y > 512) {
      s.active = 0;
      continue;
    }
    draw_seeker(s);
  }
}

}  // namespace nova
