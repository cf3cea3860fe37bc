// run_rescue_sequence: after the boss has sunk, the carrier comes down, drops the boss item for
// the hand to bring home, and a delivered item sends the ship off the top.
#include "core/modes.h"
#include "game/boss/boss.h"
#include "game/boss/boss_ops.h"
#include "game/player/player.h"
#include "game/player/player_draw.h"
#include "game/stage/enemy.h"
#include "render/display.h"
#include "render/draw.h"
#include "render/gfx.h"

namespace nova {

namespace {

constexpr int BOSS_ITEM_SCORE = 5000;
constexpr float NO_MARKER = 999;  // an item's aux: no marker is drawn over it

// Slot 0 is overwritten whatever it held: the boss item, kind 0, drifting slowly down.
void drop_boss_item() {
  Enemy& it = Item[0];
  it = Enemy{};
  it.active = 1;
  it.hit_points = 1;
  it.vy = 0.1f;
  it.x = 160;
  it.y = BossScene.carrier_y + 24;
  it.aux = NO_MARKER;
  it.score = BOSS_ITEM_SCORE;
  it.param = 0;
}

void draw_carrier() {
  const float cy = BossScene.carrier_y;
  select_texture(TEX_SPRITE03);
  set_render_preset(PRESET_ADD);
  const int c = FrameCounters.cycle51 >= 25 ? 255 : 0;  // it blinks
  put_quad(136, cy - 16, 184, cy + 16, grey4(c), 0.5f, 0.875f, 0.6875f, 1);
  draw_quad();
  if (EndingClock < 900) {
    const int c2 = static_cast<int>((EndingClock - 400) * 0.5);  // the item fades in
    put_quad(152, cy + 16, 168, cy + 32, grey4(c2), 0.5f, 0.75f, 0.5625f, 0.8125f);
    draw_quad();
  }
}

}  // namespace

void run_rescue_sequence() {
  if (EndingClock < 400) return;
  if (RescueState == 3) {
    Player.controls_enabled = 0;
    if (Player.y > -200) Player.y -= 2;
  }
  if (EndingClock == 900) {
    drop_boss_item();
    load_texture(TEX_SPRITE02, "graph\\sprite02.gfx");  // the normal sprite page returns
  }
  if (EndingClock < 1100) {
    BossScene.carrier_y += 0.1;
    draw_carrier();
  }
}

}  // namespace nova
