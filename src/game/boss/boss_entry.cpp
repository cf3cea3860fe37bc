// enter_boss_phase: the boss music, the boss pictures and every counter, record and pool of the
// phase at its entry value.
#include "audio/music.h"
#include "core/modes.h"
#include "game/boss/boss.h"
#include "game/boss/boss_ops.h"
#include "game/boss/boss_projectiles.h"
#include "game/boss/released_items.h"
#include "game/effects/explosions.h"
#include "game/effects/particles.h"
#include "game/panel/score.h"
#include "game/player/hand.h"
#include "game/player/loss.h"
#include "game/player/player.h"
#include "game/scenery/scenery.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "render/display.h"
#include "render/gfx.h"

namespace nova {

namespace {

constexpr double BOSS_PHASE_TIME = 18000;
// The ground of the phase lives in picture surface 6, in place of the stage's seventh page.
constexpr int BOSS_GROUND_PICTURE = 6;

// The ground must go to the surface that scroll_boss_background reads, and the four textures to
// the slots that draw_boss selects; each slot's former picture is replaced.
void load_boss_pictures() {
  load_gfx_file(picture_surface(BOSS_GROUND_PICTURE), "graph\\b13.gfx");
  load_texture(TEX_SPRITE02, "graph\\boss01.gfx");
  load_texture(TEX_DEMOTEX01, "graph\\boss02.gfx");
  load_texture(TEX_BOSSJ, "graph\\boss03.gfx");
  load_texture(TEX_SPRITE03, "graph\\boss04.gfx");
}

void reset_counters_and_ship() {
  BossTimer = BOSS_PHASE_TIME;
  BossPhaseCounter = 0;
  EndingClock = 0;
  RescueState = 1;
  FrameCounters.pulse = 0;
  FrameCounters.spin_angle = 0;
  FrameCounters.pulse_direction = 1;
  Scroll.accumulator = 0;  // the offset goes on from where the stage's pages stopped
  // At a tenth of a pixel per call, scroll_boss_background moves the ground one row about every
  // ten calls.
  ScrollSpeed = 0.1f;
  Player.controls_enabled = 1;
  Player.x = 160;
  Player.y = 400;
  Player.zoom = 0;
  Hand.x = 160;
  Hand.y = 600;
  Hand.kills = 0;
  Hand.kill_value = 0;
  chain_display_timer = 0;
  Hand.down_latch = 0;
  LossTimer = 0;
}

// The body starts below the 480 rows of the screen, with the drawn position equal to the real one
// so the smoothing has no gap to close. Alpha 0 makes draw_boss return at once, which also holds
// the flash and shake counters.
void reset_boss_body() {
  BossState& b = Boss;
  b.x = b.draw_x = 50;
  b.y = b.draw_y = 580;
  b.tint = 0;
  b.alpha = 0;
  b.fade = 255;
  b.hit_points = 4900;
  b.frame = 0;
  b.flash = 0;
  b.shake = 0;
  b.core_x = 50;
  b.core_y = 596;
  b.lunge_dx = 0;
  BossWreck = BossWreckState{};
}

void reset_arms() {
  static constexpr float kAngle[2] = {65, 295};
  for (int i = 0; i < 2; ++i) {
    BossArmState& a = BossArm[i];
    // Must be above zero before place_boss_arms runs, or the forearm would be treated as destroyed
    // and start to fall.
    a.hit_points = 3800;
    a.flash = 0;
    a.bend = 180;
    a.angle = kAngle[i];
    a.shoulder = a.elbow = a.claw = BossPoint{};
    a.upper_quad = {};
    a.forearm_quad = {};
    a.trail_on = 0;
    // The last valid slot: record_arm_rings writes its first sample there and then wraps to 0.
    a.ring_index = 99;
    a.ring = {};
    a.swipe = 0;
    a.swing_bend_rate = a.swing_angle_rate = 0;
    a.strike_bend_rate = a.strike_angle_rate = 0;
  }
  for (QuadVertex& v : RibbonStrip) {
    v.sx = v.sy = v.sz = 0;
    v.rhw = 1;
  }
}

// Only the active flag is cleared; the other fields stay until a spawn overwrites them, as
// spawn_boss_beam does.
template <typename Pool>
void empty(Pool& pool) {
  for (auto& r : pool) r.active = 0;
}

void empty_phase_pools() {
  empty(LargeExplosion);
  empty(Seeker);
  empty(Drone);
  empty(BossBeam);
  empty(BossSpark);
  empty(Smoke);
  empty(Item);
  empty(ChargeFlash);
  empty(CrossBullet);
  empty(ReleasedItem);
  empty(Spinner);
}

}  // namespace

void enter_boss_phase() {
  // The attract demo keeps whatever music state it has, but all the rest of the entry is the same
  // for it.
  if (!attract_demo) {
    stop_music();
    play_music("Sound\\boss.mid");
  }
  boss_phase = 1;
  load_boss_pictures();
  reset_counters_and_ship();
  reset_boss_body();
  reset_arms();
  BossScene.carrier_y = 100;
  BossScene.timer_display_x = -160;
  empty_phase_pools();
}

}  // namespace nova
