// Homing missiles: spawn_homing_missile and update_draw_homing_missiles, steering, trails and
// drawing.
#include "game/effects/homing_missiles.h"
#include "core/pools.h"
#include "core/record_list.h"

#include <cmath>
#include <cstdlib>

#include "core/modes.h"
#include "core/random.h"
#include "core/state_dump.h"
#include "core/trig.h"
#include "game/effects/effects_ops.h"
#include "game/effects/sprite_drawing.h"
#include "game/player/player.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

std::array<HomingMissileRecord, HOMING_MISSILE_SLOTS> HomingMissile;
std::array<std::array<MissileTrailPoint, MISSILE_TRAIL_LENGTH>, HOMING_MISSILE_SLOTS> HomingMissileTrail;

void spawn_homing_missile(float x, float y, float angle, float turn_rate, int turn_dir, int home_from, int home_to,
                          float speed) {
  if (HomingMissileRecord* free = first_free(HomingMissile)) {
    const auto slot = static_cast<std::size_t>(free - HomingMissile.data());
    HomingMissileRecord& m = *free;
    m = HomingMissileRecord{1, x, y, angle, turn_rate, turn_dir, home_from, home_to, 0, 99, speed, speed};
    // Until the missile has flown for a while, the trail's segments all lie on the launch point.
    HomingMissileTrail[slot].fill(MissileTrailPoint{x, y, angle});
  }
}

namespace {

// Inside the homing window: turn toward the ship, slowing down to 1.0 while turning and
// speeding up to 1.37 while pointing within 5 degrees of it. Outside it: the launch speed.
void steer(HomingMissileRecord& m) {
  if (m.age < m.home_from || m.age > m.home_to) {
    m.speed = m.base_speed;
    return;
  }
  const float dx = Player.x - m.x, dy = Player.y - m.y;
  // atan2 takes dx in the place of y: the result is a heading measured from straight down.
  const int target = rad_to_deg(nova::atan2(static_cast<double>(dx), static_cast<double>(dy)) + 3.14159);
  float h = 360 - m.angle;
  if (target - h > 180) {
    h += 360;
  } else if (target - h < -180) {
    h -= 360;
  }
  if (std::abs(static_cast<int>(h - target)) > 5) {
    m.turn_dir = h > target ? 1 : -1;
    m.angle += m.turn_dir * m.turn_rate;
    if (m.angle > 359) {
      m.angle -= 360;
    } else if (m.angle < 0) {
      m.angle += 360;
    }
    if (m.speed > 1.0) m.speed -= 0.006;
  } else if (m.speed < 1.37) {
    m.speed += 0.006;
  }
}

void fly(HomingMissileRecord& m) {
  const double a = deg_to_rad(static_cast<int>(m.angle));
  m.x = static_cast<float>(m.x + nova::cos(a) * m.speed);
  m.y = static_cast<float>(m.y + nova::sin(a) * m.speed);
}

void record(std::array<MissileTrailPoint, MISSILE_TRAIL_LENGTH>& trail, HomingMissileRecord& m) {
  trail[static_cast<std::size_t>(m.trail_head)] = MissileTrailPoint{m.x, m.y, m.angle};
  m.trail_head += 1;
  if (m.trail_head == MISSILE_TRAIL_LENGTH) m.trail_head = 0;
}

bool out_of_area(const HomingMissileRecord& m) { return m.x < -60 || m.x > 380 || m.y < -50 || m.y > 530; }

int wrapped(int entry) { return entry < 0 ? entry + MISSILE_TRAIL_LENGTH : entry; }

// Corner k of the quad at distance w from a trail point, in game direction trunc(angle + turn).
void set_trail_corner(int k, const MissileTrailPoint& p, int turn, double w, unsigned colour) {
  const double a = deg_to_rad(static_cast<int>(static_cast<double>(p.angle) + turn));
  QuadBatch[k].sx = static_cast<float>(p.x + nova::cos(a) * w);
  QuadBatch[k].sy = static_cast<float>(p.y + nova::sin(a) * w);
  QuadBatch[k].color = colour;
}

// Nine overlapping ribbon segments from the newest to the oldest, each 12 entries long and 6
// entries behind the one before, narrowing and losing blue (yellow, fading to orange); white on
// two frames of every six.
void draw_trail(const std::array<MissileTrailPoint, MISSILE_TRAIL_LENGTH>& trail, const HomingMissileRecord& m) {
  const bool white = FrameCounters.cycle6 < 2;
  for (int j = 1; j <= 9; ++j) {
    const int front = wrapped(m.trail_head - 1 - 6 * j);
    const int back = wrapped(front - 12);
    const double w = 8 - 0.5 * j;
    const unsigned b0 = white ? 255u : static_cast<unsigned>(255 - 25 * (j - 1));
    const unsigned b1 = white ? 255u : b0 - 25;
    const MissileTrailPoint& f = trail[static_cast<std::size_t>(front)];
    const MissileTrailPoint& b = trail[static_cast<std::size_t>(back)];
    set_trail_corner(0, f, 315, w, 0xFFFFFF00u | b0);
    set_trail_corner(1, f, 45, w, 0xFFFFFF00u | b0);
    set_trail_corner(2, b, 135, w, 0xFFFFFF00u | b1);
    set_trail_corner(3, b, 225, w, 0xFFFFFF00u | b1);
    set_quad_cell(0.9375f, 0.875f, 1.0f, 0.9375f);
    draw_quad();
  }
}

void draw_head(const HomingMissileRecord& m) {
  set_turned_corners(m.x, m.y, m.angle, 8);
  set_quad_cell(0.875f, 0.875f, 0.9375f, 0.9375f);
  set_quad_colour(0xFFFFFFFFu);
  draw_quad();
}

}  // namespace

void update_draw_homing_missiles() {
  select_texture(TEX_SPRITE01);
  set_render_preset(PRESET_ALPHA);
  for (std::size_t slot = 0; slot < HomingMissile.size(); ++slot) {
    HomingMissileRecord& m = HomingMissile[slot];
    if (!m.active) continue;
    m.age += 1;
    steer(m);
    fly(m);
    record(HomingMissileTrail[slot], m);
    // Leaving the area ends the missile at once, trail included.
    if (out_of_area(m)) {
      m.active = 0;
      continue;
    }
    draw_trail(HomingMissileTrail[slot], m);
    draw_head(m);
  }
}

void dump_homing_missile_state(StateWriter& w) {
  w.begin_array("HomingMissile");
  for (std::size_t slot = 0; slot < HomingMissile.size(); ++slot) {
    const HomingMissileRecord& m = HomingMissile[slot];
    if (!m.active) continue;
    w.begin_object();
    w.field("slot", static_cast<int>(slot));
    w.field("x", m.x);
    w.field("y", m.y);
    w.field("angle", m.angle);
    w.field("turn_rate", m.turn_rate);
    w.field("turn_dir", m.turn_dir);
    w.field("home_from", m.home_from);
    w.field("home_to", m.home_to);
    w.field("age", m.age);
    w.field("trail_head", m.trail_head);
    w.field("base_speed", m.base_speed);
    w.field("speed", m.speed);
    w.begin_array("trail");
    for (const MissileTrailPoint& p : HomingMissileTrail[slot]) {
      w.begin_object();
      w.field("x", p.x);
      w.field("y", p.y);
      w.field("angle", p.angle);
      w.end_object();
    }
    w.end_array();
    w.end_object();
  }
  w.end_array();
}

void list_homing_missile_records(RecordList& list) {
  list.add("HomingMissile", HomingMissile);
  list.add_not_dumped("HomingMissileTrail", HomingMissileTrail,
                      "only drawn, from the positions each missile flew through");
}

}  // namespace nova
