// hand_grab_items: the flying hand takes one item per throw; the carried item shows over the
// ship and can be eaten on the way home for a life unit.
#include "audio/sound.h"
#include "game/effects/particles.h"
#include "game/effects/sprite_drawing.h"
#include "game/panel/score.h"
#include "game/player/hand.h"
#include "game/player/player.h"
#include "game/player/player_draw.h"
#include "game/player/player_ops.h"
#include "game/player/shots.h"
#include "game/stage/enemy.h"
#include "input/controls.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

constexpr int MAX_LIFE = 10;
constexpr int EAT_FLASH_FRAMES = 10;

// Sprite-sheet icon of each cargo kind 1..3 (index 0 unused).
constexpr Rect CARGO_ICON[4] = {{0, 0, 0, 0}, {160, 32, 176, 48}, {160, 48, 176, 64}, {176, 32, 192, 48}};

// What an item's kind gives the hand: the cargo kind (0 leaves the cargo as it is) and, for
// the rare kind 3, which of the six rare items it is.
struct CargoOf {
  int cargo;
  int slot;
};
constexpr CargoOf CARGO_OF_KIND[15] = {
    {3, 0},                                                          // 0: the boss phase's item
    {1, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {1, 0}, {3, 1},  // 8
    {1, 0}, {3, 2}, {3, 3}, {3, 4}, {3, 5},                          // 10..13
    {1, 0},
};

void eat_carried_item() {
  Hand.cargo = 0;  // holding stays set: nothing more is grabbed in this throw
  if (Player.life < MAX_LIFE) Player.life += 1;
  spawn_item_burst(Hand.x, Hand.y);
  flash_timer = EAT_FLASH_FRAMES;
  if (sound_enabled) trigger_sound(SOUND_BLOOD, 0, 0);
}

void take_item(Enemy& item) {
  Hand.holding = 1;
  Score += item.score;
  item.active = 0;
  // A kind outside the table scores and vanishes, and the hand comes home empty.
  if (item.param < 0 || item.param > 14) return;
  const CargoOf& c = CARGO_OF_KIND[item.param];
  Hand.cargo = c.cargo;
  if (c.cargo == 3) Hand.cargo_slot = c.slot;
}

Enemy* item_in_reach() {
  const Rect grab{static_cast<int>(Hand.x - 16), static_cast<int>(Hand.y - 16), static_cast<int>(Hand.x + 16),
                  static_cast<int>(Hand.y + 16)};
  for (Enemy& item : Item) {
    if (Hand.cargo != 0) return nullptr;
    if (!item.active) continue;
    const int tx = static_cast<int>(item.x), ty = static_cast<int>(item.y);
    if (rects_overlap(Rect{tx - 8, ty - 8, tx + 8, ty + 8}, grab)) return &item;
  }
  return nullptr;
}

}  // namespace

void draw_carried_item() {
  if (Hand.cargo < 1 || Hand.cargo > 3) return;
  const Rect icon{static_cast<int>(Player.x - 8), static_cast<int>(Player.y - 32), static_cast<int>(Player.x + 8),
                  static_cast<int>(Player.y - 16)};
  copy_sheet_sprite(icon, CARGO_ICON[Hand.cargo], TRIM_ALL, true);
  select_texture(TEX_SPRITE01);
  set_render_preset(PRESET_ADD);
  put_quad(Player.x - 24, Player.y - 48, Player.x + 24, Player.y - 32, WHITE_ARGB, 0.8125f, 0.75f, 1.0f, 0.8125f);
  draw_quad();
}

void hand_grab_items() {
  if (Player.life < 1) return;
  if (Hand.timer > 0 && Hand.cargo != 0) {
    draw_carried_item();
    if (ControlWord.hand || ControlWord.hand_down) eat_carried_item();
  }
  if (!(Hand.timer >= 1 && Hand.timer <= 100 && Hand.holding == 0)) return;
  if (!(Hand.x >= 10 && Hand.x <= 310 && Hand.y >= 10 && Hand.y <= 470)) return;
  if (Enemy* item = item_in_reach()) take_item(*item);
}

}  // namespace nova
