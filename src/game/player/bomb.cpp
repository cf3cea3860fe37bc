// update_bomb: the launch on the bomb button, the climbing body, its launch flash and its smoke.
#include "game/player/bomb.h"
#include "core/pools.h"
#include "core/record_list.h"
#include "game/player/blast_rings.h"

#include <cmath>

#include "audio/sound.h"
#include "core/modes.h"
#include "core/random.h"
#include "core/state_dump.h"
#include "core/trig.h"
#include "game/effects/sprite_drawing.h"
#include "game/player/player.h"
#include "game/player/player_ops.h"
#include "game/stage/enemy.h"
#include "input/controls.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

std::array<BombSmokeRecord, BOMB_SMOKE_SLOTS> BombSmoke;

namespace {

constexpr UvRect kBodyFrame[2] = {{0.0f, 0.75f, 0.25f, 1.0f}, {0.25f, 0.75f, 0.5f, 1.0f}};
constexpr float kBodyInset = 0.004f;
// The smoke's five steps of five ages each; the last one (age 20 only) is a degenerate
// rectangle, so a puff's final frame shows the page's corner texel.
constexpr UvRect kSmokeStep[5] = {{0.875f, 0.625f, 0.9375f, 0.6875f},
                                  {0.9375f, 0.625f, 1.0f, 0.6875f},
                                  {0.875f, 0.6875f, 0.9375f, 0.75f},
                                  {0.9375f, 0.6875f, 1.0f, 0.75f},
                                  {0.0f, 0.0f, 0.0f, 0.0f}};

// The button need not be released: holding it relaunches as soon as a bomb has ended.
void launch() {
  if (!ControlWord.bomb || Bomb.active || Player.life < 2 || !Player.controls_enabled) return;
  Player.life -= 1;
  Bomb.active = 1;
  if (sound_enabled) trigger_sound(SOUND_BOMB, 0, 0);  // not panned
}

// The body starts as a 16 x 24 block standing on the ship.
void place_body() {
  BombState& b = Bomb;
  b.body_on = 1;
  b.top_speed = -3.6f;
  b.bottom_speed = -2.0f;
  const float x = Player.x, y = Player.y;
  b.corner = {BombCorner{x - 8, y - 24}, BombCorner{x + 8, y - 24}, BombCorner{x + 8, y}, BombCorner{x - 8, y}};
  b.flip = 1;
}

// The top edge climbs faster than the bottom one, so the body stretches as it rises; it widens
// to about 96 px over its first 49 frames and speeds up between frames 51 and 149.
void move_body() {
  BombState& b = Bomb;
  if (b.frame > 50 && b.frame < 150) {
    b.top_speed -= 0.01;
    b.bottom_speed -= 0.02;
  }
  if (b.frame < 50) {
    b.corner[0].x -= 0.8;
    b.corner[3].x -= 0.8;
    b.corner[1].x += 0.8;
    b.corner[2].x += 0.8;
  }
  b.corner[0].y += b.top_speed;
  b.corner[1].y += b.top_speed;
  b.corner[2].y += b.bottom_speed;
  b.corner[3].y += b.bottom_speed;
  if (FrameCounters.cycle6 == 0) b.flip = -b.flip;
  if (b.corner[2].y < -60) b.body_on = 0;
}

void draw_body() {
  select_texture(TEX_SPRITE01);
  set_render_preset(PRESET_ADD_LINEAR);
  const UvRect& f = kBodyFrame[Bomb.flip == 1 ? 0 : 1];
  for (int k = 0; k < 4; ++k) {
    QuadBatch[k].sx = Bomb.corner[k].x;
    QuadBatch[k].sy = Bomb.corner[k].y;
  }
  set_quad_cell(f.left + kBodyInset, f.top + kBodyInset, f.right - kBodyInset, f.bottom - kBodyInset);
  set_quad_colour(ENEMY_WHITE);
  draw_quad();
}

// The flash over the ship during the first 30 frames: a short frame, then two tall ones.
void draw_launch_flash() {
  const int frame = Bomb.frame;
  const float h = frame <= 9 ? 60.0f : 100.0f;
  const UvRect uv = frame <= 9    ? UvRect{0.75f, 0.625f, 0.875f, 0.75f}
                    : frame <= 19 ? UvRect{0.5f, 0.75f, 0.625f, 1.0f}
                                  : UvRect{0.625f, 0.75f, 0.75f, 1.0f};
  set_enemy_quad_rect(Player.x - 20, Player.y - h, Player.x + 20, Player.y - 13, uv);
  draw_quad();
}

// Every free slot scanned draws its 0..15 chance, whatever the frame; the first slot that draws
// 0 after frame 25 gets a puff below the middle of the body's top edge, drifting slowly down.
void spawn_smoke_puff() {
  for (BombSmokeRecord& s : free_slots(BombSmoke)) {
    if (rand_int(0, 15) != 0 || Bomb.frame <= 25) continue;
    s.on = 1;
    const Extended mx = (Extended(Bomb.corner[0].x) + Bomb.corner[1].x) / 2;
    const Extended my = (Extended(Bomb.corner[0].y) + Bomb.corner[1].y) / 2;
    const double a = deg_to_rad(rand_int(165, 195));
    s.x = static_cast<float>(mx + rand_float(-15, 15));
    s.y = static_cast<float>(my + rand_float(30, 40));
    s.vx = static_cast<float>(0.1 * nova::cos(a));
    s.vy = static_cast<float>(0.1 * nova::sin(a));
    s.age = 0;
    return;
  }
}

void move_smoke() {
  for (BombSmokeRecord& s : BombSmoke) {
    if (!s.on) continue;
    s.x += s.vx;
    s.y += s.vy;
    if (FrameCounters.cycle6 == 0) s.age += rand_int(2, 3);
    if (s.age > 20) s.on = 0;
  }
}

// Drawn with the launch flash's preset, fading as the puff ages.
void draw_smoke() {
  for (const BombSmokeRecord& s : BombSmoke) {
    if (!s.on) continue;
    const int step = static_cast<int>(s.age * 0.2);
    set_enemy_quad_box(s.x, s.y, 12, 12, kSmokeStep[step], grey_level(static_cast<int>(255 - 12 * s.age)));
    draw_quad();
  }
}

}  // namespace

void update_bomb() {
  launch();
  BombState& b = Bomb;
  if (!b.active) {
    b.frame = 0;
    return;
  }
  b.frame += 1;
  if (b.frame >= BOMB_FRAMES + 1) {
    b.frame = 0;
    b.active = 0;
    b.body_on = 0;
    return;
  }
  if (b.frame == 1 && !b.body_on) place_body();
  if (b.body_on) move_body();
  if (b.body_on) draw_body();
  // The flash's preset stays on for the smoke, also once the flash is over.
  select_texture(TEX_SPRITE01);
  set_render_preset(PRESET_ADD);
  if (b.frame < 30) draw_launch_flash();
  spawn_smoke_puff();
  move_smoke();
  draw_smoke();
}

void dump_bomb_state(StateWriter& w) {
  const BombState& b = Bomb;
  w.begin_object("Bomb");
  w.field("active", b.active);
  w.field("frame", b.frame);
  w.field("body_on", b.body_on);
  w.field("top_speed", b.top_speed);
  w.field("bottom_speed", b.bottom_speed);
  w.begin_array("corner");
  for (const BombCorner& c : b.corner) {
    w.begin_object();
    w.field("x", c.x);
    w.field("y", c.y);
    w.end_object();
  }
  w.end_array();
  w.field("flip", b.flip);
  w.end_object();
  dump_slots(
      w, "BombSmoke", BombSmoke, [](const BombSmokeRecord& s) { return s.on != 0; },
      [&](const BombSmokeRecord& s) {
        w.field("on", s.on);
        w.field("vx", s.vx);
        w.field("vy", s.vy);
        w.field("x", s.x);
        w.field("y", s.y);
        w.field("age", s.age);
      });
}

void list_bomb_records(RecordList& list) {
  list.add("Bomb", Bomb);
  list.add("BombSmoke", BombSmoke);
}

void disarm_bomb() {
  empty_pool(BlastRing);
  empty_pool(BombSmoke);
  Bomb.active = 0;
  Bomb.frame = 0;
  Bomb.body_on = 0;
  // The rest of the bomb is set at every launch; what the last game's bomb left goes too, so two
  // games in one run look alike frame for frame.
  Bomb.top_speed = Bomb.bottom_speed = 0;
  Bomb.corner = {};
  Bomb.flip = 0;
}

}  // namespace nova
