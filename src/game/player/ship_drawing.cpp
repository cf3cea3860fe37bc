// Drawing the ship: the exhaust flame, the long flame of the boss fight, the ship itself with
// its hurt jitter and flicker, and the hurt flash.
#include "core/modes.h"
#include "core/random.h"
#include "core/stage_clock.h"
#include "game/boss/boss.h"
#include "game/player/player.h"
#include "game/player/player_draw.h"
#include "game/player/player_ops.h"
#include "input/controls.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

// The boss fight is still on: the ship shows its long flame and shudders.
bool boss_fight_running() { return BossTimer > 0 && boss_body_hit_points() > 0; }

struct Cell {
  float u0, v0, u1, v1;
};

// The hurt flash's eight animation frames on the first texture page.
constexpr Cell HURT_FLASH_CELLS[8] = {
    {0.25f, 0.625f, 0.375f, 0.75f}, {0.375f, 0.625f, 0.5f, 0.75f}, {0.5f, 0.625f, 0.625f, 0.75f},
    {0.75f, 0.625f, 0.875f, 0.75f}, {0.875f, 0.625f, 1.0f, 0.75f}, {0.75f, 0.75f, 0.875f, 0.875f},
    {0.875f, 0.75f, 1.0f, 0.875f},  {0.75f, 0.875f, 0.875f, 1.0f},
};

}  // namespace

void draw_player() {
  const PlayerState& p = Player;
  if (p.life < 1 || (StageClock > 37000 && StageClock < BOSS_SWITCH_CLOCK)) return;  // the pre-boss scene

  // The hurt ship shakes: two draws, x first, only while hurt.
  float jx = 0, jy = 0;
  if (p.hurt) {
    jx = static_cast<float>(rand_float(-3, 3));
    jy = static_cast<float>(rand_float(-3, 3));
  }
  const int flame_phase = FrameCounters.cycle2;

  // Exhaust flame: brighter while climbing, dimmer while sinking (not while the hand is held).
  int g = StageClock > CONTROLS_ON_FRAME ? 210 : 255;
  if (p.controls_enabled && !ControlWord.hand) {
    if (ControlWord.stick_y == -1) {
      g = 255;
    } else if (ControlWord.stick_y == 1) {
      g = 128;
    }
  }
  select_texture(TEX_SPRITE01);
  set_render_preset(PRESET_ADD_LINEAR);
  {
    const float cx = p.x + jx;
    const float cy = static_cast<float>(p.y + 22 + 1.3 * p.zoom + jy);
    const float half = 16 + p.zoom;
    const float u0 = flame_phase == 0 ? 0.377f : 0.502f;
    const float u1 = flame_phase == 0 ? 0.498f : 0.623f;
    put_quad(cx - half, cy - half, cx + half, cy + half, grey4(g), u0, 0.002f, u1, 0.123f);
    draw_quad();
  }

  if (StageClock >= 42400 && p.life > 0 && boss_fight_running()) {
    select_texture(TEX_SPRITE05);
    set_render_preset(PRESET_ADD_LINEAR);
    const float u0 = flame_phase == 0 ? 0.625f : 0.75f;
    put_quad(p.x + jx - 16, p.y + jy + 6, p.x + jx + 16, p.y + jy + 96, WHITE_ARGB, u0, 0.75f, u0 + 0.125f, 1.0f);
    draw_quad();
  }

  select_texture(TEX_SPRITE01);
  int preset = PRESET_OPAQUE;
  if (p.hurt && rand_int(0, 1) == 0) preset = PRESET_ADD;  // the hurt ship flickers bright
  set_render_preset(preset);
  if (StageClock > 42300 && flame_phase == 0 && boss_fight_running()) jx += 1;
  put_quad(p.x - 16 - p.zoom + jx, p.y - 16 - p.zoom + jy, p.x + 16 + p.zoom + jx, p.y + 16 + p.zoom + jy, WHITE_ARGB,
           p.frame_u0, p.frame_v0, p.frame_u1, p.frame_v1);
  draw_quad();
}

void draw_hurt_flash() {
  PlayerState& p = Player;
  if (!p.hurt) return;
  if (FrameCounters.cycle11 == 0) p.hurt_frame += 1;  // one step every 11 frames
  if (p.hurt_frame > 15) {
    p.hurt_frame = 0;
    p.hurt = 0;
    return;
  }
  const int k = p.hurt_frame > 7 ? p.hurt_frame - 8 : p.hurt_frame;  // the animation plays twice
  const Cell& c = HURT_FLASH_CELLS[k];
  select_texture(TEX_BGTEX1);
  set_render_preset(PRESET_ADD);
  put_quad(p.x - 32, p.y - 32, p.x + 32, p.y + 32, WHITE_ARGB, c.u0, c.v0, c.u1, c.v1);
  draw_quad();
}

}  // namespace nova
