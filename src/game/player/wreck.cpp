// The loss sequence: the burning wreck with its fire, smoke and debris, the flash square and
// the white-out, advanced by update_player_loss.
#include <cmath>
#include <cstdint>

#include "audio/music.h"
#include "core/modes.h"
#include "core/pools.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/player/loss.h"
#include "game/player/player.h"
#include "game/player/player_draw.h"
#include "game/player/player_ops.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

std::array<WreckParticle, WRECK_SLOTS> WreckFire;
std::array<WreckParticle, WRECK_SLOTS> WreckSmoke;
std::array<WreckParticle, WRECK_SLOTS> WreckDebris;
int loss_spin_angle = 0;

namespace {

struct Cell {
  float u0, v0, u1, v1;
};

constexpr Cell WRECKED_SHIP = {0.125f, 0.25f, 0.25f, 0.375f};

Cell fire_cell(int age) {
  const float u = age <= 4 ? 0.25f : age <= 9 ? 0.375f : age <= 14 ? 0.5f : 0.625f;
  return {u, 0.25f, u + 0.125f, 0.375f};
}

Cell smoke_cell(int age) {
  if (age <= 9) return {0.75f, 0.25f, 0.875f, 0.375f};
  if (age <= 19) return {0.875f, 0.25f, 1.0f, 0.375f};
  return {0.0f, 0.375f, 0.125f, 0.5f};
}

int smoke_grey(int age) {
  if (age <= 9) return 220;
  if (age <= 19) return 255 - 4 * age;
  return 255 - 6 * age;
}

Cell debris_cell(int age) {
  const float u = age <= 49 ? 0.625f : 0.75f;
  return {u, 0.125f, u + 0.125f, 0.25f};
}

Cell flash_square_cell(int timer) {
  if (timer >= 50) return {0.875f, 0.0f, 1.0f, 0.125f};
  const float u = timer <= 6 ? 0.5f : timer <= 14 ? 0.625f : timer <= 21 ? 0.75f : 0.875f;
  return {u, 0.125f, u + 0.125f, 0.245f};
}

void put_box(float x, float y, float half, std::uint32_t colour, const Cell& c) {
  put_quad(x - half, y - half, x + half, y + half, colour, c.u0, c.v0, c.u1, c.v1);
}

// The first free slot that wins a 1-in-21 draw; every free slot scanned costs one draw.
WreckParticle* pick_free_slot(std::array<WreckParticle, WRECK_SLOTS>& pool) {
  for (WreckParticle& p : free_slots(pool)) {
    if (rand_int(0, 20) == 0) return &p;
  }
  return nullptr;
}

float offset(float lo, float hi) { return static_cast<float>(rand_float(lo, hi)); }

void spawn_wreck_fire() {
  WreckParticle* f = pick_free_slot(WreckFire);
  if (!f) return;
  f->on = 1;
  f->x = static_cast<float>(Player.x + rand_float(-1, 1));
  f->y = static_cast<float>(Player.y + rand_float(-1, 1));
  f->vx = offset(-0.6f, 0.6f);
  f->vy = offset(1.2f, 4.4f);
  f->age = 0;
}

void spawn_wreck_smoke() {
  WreckParticle* s = pick_free_slot(WreckSmoke);
  if (!s) return;
  s->on = 1;
  s->x = static_cast<float>(Player.x + rand_float(-1.5f, 1.5f));
  s->y = static_cast<float>(Player.y + rand_float(-2, 2) + 20);
  s->vx = offset(-0.6f, 0.6f);
  s->vy = offset(2, 4);
  s->age = 0;
}

// Fire and smoke of slot k move in turn, fire first, each age step drawn from the generator.
void move_fire_and_smoke() {
  for (int k = 0; k < WRECK_SLOTS; ++k) {
    WreckParticle& f = WreckFire[k];
    if (f.on) {
      f.x += f.vx;
      f.y += f.vy;
      f.age += rand_int(1, 2);
      if (f.age > 20) f.on = 0;
    }
    WreckParticle& s = WreckSmoke[k];
    if (s.on) {
      s.x += s.vx;
      s.y += s.vy;
      s.age += rand_int(1, 2);
      if (s.age > 25) s.on = 0;
    }
  }
}

void draw_smoke_and_fire() {
  set_render_preset(PRESET_ALPHA);
  for (const WreckParticle& s : WreckSmoke) {
    if (!s.on) continue;
    put_box(s.x, s.y, 18, grey4(smoke_grey(s.age)), smoke_cell(s.age));
    draw_quad();
  }
  set_render_preset(PRESET_ADD_LINEAR);
  for (const WreckParticle& f : WreckFire) {
    if (!f.on) continue;
    put_box(f.x, f.y, 16, WHITE_ARGB, fire_cell(f.age));
    draw_quad();
  }
}

// Thirty frames into the loss every piece flies off the ship at once.
void burst_debris() {
  for (WreckParticle& d : WreckDebris) {
    d.on = 1;
    d.x = Player.x;
    d.y = Player.y;
    const float r = offset(0, 6.28f);
    const float s = offset(0.2f, 2);
    d.vx = static_cast<float>(s * nova::cos(r));
    d.vy = static_cast<float>(s * nova::sin(r));
    d.age = 0;
  }
}

// Red and alpha fade with age; green and blue stay at half.
std::uint32_t debris_colour(int age) {
  const auto g = static_cast<std::uint16_t>(static_cast<int>(255 - 0.8 * age));
  const std::uint32_t c = g & 0xFFu;
  return (c << 24) | (c << 16) | 0x8080u;
}

void move_draw_debris() {
  set_render_preset(PRESET_ADD_LINEAR);
  for (WreckParticle& d : WreckDebris) {
    if (!d.on) continue;
    d.x += d.vx;
    d.y += d.vy;
    d.age += 1;
    if (d.age > 250) {
      d.on = 0;
      continue;
    }
    put_box(d.x, d.y, 1.5f, debris_colour(d.age), debris_cell(d.age));
    draw_quad();
  }
}

// A square turned by the spin angle, growing by 3 pixels a frame and fading; the preset is
// the debris' additive one, left set.
void draw_flash_square() {
  const int t = LossTimer;
  const double reach = 3 * t + 64;
  const int a = loss_spin_angle;
  const int turns[4] = {315, 45, 135, 225};
  for (int k = 0; k < 4; ++k) {
    const double r = deg_to_rad(a + turns[k]);
    QuadBatch[k].sx = static_cast<float>(Player.x + reach * nova::cos(r));
    QuadBatch[k].sy = static_cast<float>(Player.y + reach * nova::sin(r));
    QuadBatch[k].color = grey4(255 - 2 * t);
  }
  const Cell c = flash_square_cell(t);
  QuadBatch[0].tu = c.u0;
  QuadBatch[0].tv = c.v0;
  QuadBatch[1].tu = c.u1;
  QuadBatch[1].tv = c.v0;
  QuadBatch[2].tu = c.u1;
  QuadBatch[2].tv = c.v1;
  QuadBatch[3].tu = c.u0;
  QuadBatch[3].tv = c.v1;
  draw_quad();
  if (t < 10) draw_quad();
}

// After the boss phase has been decided (RescueState 0 or 3) the ship is not wrecked: only the
// jitter is still drawn from the generator.
void draw_wreck() {
  select_texture(TEX_SPRITE01);
  set_render_preset(PRESET_OPAQUE);
  const int j = rand_int(-1, 1);
  if (RescueState != 1 && RescueState != 2) return;
  put_quad(Player.x - 16 + j, Player.y - 16, Player.x + 16 + j, Player.y + 16, WHITE_ARGB, WRECKED_SHIP.u0,
           WRECKED_SHIP.v0, WRECKED_SHIP.u1, WRECKED_SHIP.v1);
  draw_quad();
  spawn_wreck_fire();
  spawn_wreck_smoke();
  move_fire_and_smoke();
  draw_smoke_and_fire();
  if (LossTimer == 30) burst_debris();
  move_draw_debris();
  if (LossTimer < 100) draw_flash_square();
}

// The playfield fades to white over the last frames before the freeze.
void draw_white_out() {
  if (LossTimer < 251) return;
  int w = 2 * LossTimer - 500;
  if (w > 255) w = 255;
  set_render_preset(PRESET_ADD_FLAT);
  put_quad(0, 0, PLAYFIELD_W, PLAYFIELD_H, grey4(w), 0, 0, 0, 0);
  draw_quad();
}

}  // namespace

// In the boss phase this may run twice in one frame (no life left and a finished rescue): the
// sequence then plays at double speed, as the play frame intends.
void update_player_loss() {
  if (RescueState == 1 && Player.y > -100) Player.y = static_cast<float>(Player.y - 0.6);
  LossTimer += 1;
  loss_spin_angle += 1;
  if (loss_spin_angle == 360) loss_spin_angle = 0;
  if (LossTimer == 1) flash_playfield_white();
  if (LossTimer == LOSS_FREEZE_FRAME) {
    stop_music();
    world_frozen = 1;
  }
  draw_wreck();
  draw_white_out();
}

}  // namespace nova
