// aim_hand: holding X or S turns the aim arrow around the ship; releasing both throws the hand.
#include "core/modes.h"
#include "game/effects/sprite_drawing.h"
#include "game/panel/score.h"
#include "game/player/hand.h"
#include "game/player/player.h"
#include "game/player/player_ops.h"
#include "input/controls.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

void launch_hand() {
  chain_display_timer = 0;  // a new throw ends the display of the last chain at once
  Hand.kills = 0;           // kill_value stays: it is paid with the next chain bonus
  Hand.angle = Hand.aim;
  Hand.timer = 1;
  Hand.ready = 0;
  Hand.aiming = 0;
  Hand.down_latch = 0;
}

// 360 is kept as it is (it points up like 0); only a step past it wraps.
void turn_aim(int stick_x) {
  if (stick_x == -1) {
    Hand.aim -= 2;
    if (Hand.aim < 0) Hand.aim += 360;
  } else if (stick_x == 1) {
    Hand.aim += 2;
    if (Hand.aim > 360) Hand.aim -= 360;
  }
}

void draw_aim_arrow() {
  select_texture(TEX_SPRITE01);
  set_render_preset(PRESET_ADD);
  set_hand_figure(Player.x, Player.y, Hand.aim, 22.0);
  const float u = FrameCounters.cycle51 > 24 ? 0.875f : 0.75f;
  set_quad_cell(u - 0.125f, 0.0f, u, 0.125f);
  set_quad_colour(0xFFFFFFFFu);
  draw_quad();
}

}  // namespace

void aim_hand() {
  if (Player.life < 1 || !Player.controls_enabled) return;
  const ControlState& c = ControlWord;
  const bool held = c.hand || c.hand_down;
  if (!held && Hand.ready && !Hand.aiming) {
    Hand.aim = 0;  // every aim starts pointing up
    Hand.timer = 0;
    Hand.down_latch = 0;
    return;
  }
  if (!held && Hand.aiming && Hand.ready) {
    launch_hand();
    return;
  }
  if (!Hand.ready) return;  // while the hand is away the buttons eat its item instead
  Hand.aiming = 1;
  turn_aim(c.stick_x);
  if (c.hand_down && !Hand.down_latch) {
    Hand.down_latch = 1;  // straight down, once per aim
    Hand.aim = 180;
  }
  draw_aim_arrow();
}

}  // namespace nova
