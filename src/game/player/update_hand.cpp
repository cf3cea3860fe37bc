// update_hand: the trail, the flight out, the reel-in, the catch with the delivery, and the
// drawing of the chain, the fist and its after-images.
#include <algorithm>
#include <cmath>

#include "core/modes.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/effects/sprite_drawing.h"
#include "game/panel/score.h"
#include "game/player/hand.h"
#include "game/player/player.h"
#include "game/player/player_ops.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

constexpr double HAND_REACH = 30.0;  // the fist is drawn this far ahead of the hand's centre
constexpr double REEL_SPEED = 2.4;   // px per frame toward the ship
constexpr int CATCH_DISTANCE = 3;
constexpr int FIRST_CATCH_TIMER = 251;
constexpr int DELIVERY_POINTS = 2000;
constexpr int CHAIN_DISPLAY_FRAMES = 300;
constexpr double RESCUE_ITEM_CLOCK = 900;  // the boss item is dropped at this EndingClock

void record_trail() {
  HandTrailState& t = HandTrail;
  t.head += 1;
  if (t.head >= HAND_TRAIL_LENGTH) t.head = 0;
  const bool flying_out = Hand.timer >= 1 && Hand.timer <= 99;
  t.x[t.head] = flying_out ? Hand.x : Player.x;
  t.y[t.head] = flying_out ? Hand.y : Player.y;
  t.angle[t.head] = flying_out ? Hand.angle : Hand.aim;
}

void deliver_cargo() {
  if (Hand.cargo == 3 && Hand.cargo_slot >= 0 && Hand.cargo_slot < RARE_ITEM_COUNT) RareItems[Hand.cargo_slot] = 1;
  // A full row keeps its 50 entries; the delivery still counts and pays.
  for (int& entry : DeliveredItems) {
    if (entry != 0) continue;
    entry = Hand.cargo;
    break;
  }
  if (EndingClock >= RESCUE_ITEM_CLOCK) RescueState = 3;  // the boss item is home
  Player.deliveries += 1;
  Score += DELIVERY_POINTS;
  Hand.cargo = 0;
}

// The ship takes the hand back once it is close and has been out long enough.
bool catch_hand() {
  if (!(Hand.timer >= FIRST_CATCH_TIMER && std::fabs(Hand.x - Player.x) <= CATCH_DISTANCE &&
        std::fabs(Hand.y - Player.y) <= CATCH_DISTANCE))
    return false;
  if (Hand.cargo != 0) deliver_cargo();
  if (Hand.kills > 1) chain_display_timer = CHAIN_DISPLAY_FRAMES;
  Hand.down_latch = 0;
  Hand.holding = 0;
  Hand.aim = 0;
  Hand.timer = 0;
  Hand.ready = 1;
  Hand.aiming = 0;
  return true;
}

void draw_chain() {
  select_texture(TEX_SPRITE01);
  set_render_preset(PRESET_OPAQUE);
  const double half = 8 + Player.zoom;
  for (int i = 1; i <= 10; ++i) {  // link 10 sits on the hand
    const double cx = Player.x + i * 0.1 * (Hand.x - Player.x);
    const double cy = Player.y + i * 0.1 * (Hand.y - Player.y);
    QuadBatch[0].sx = static_cast<float>(cx - half);
    QuadBatch[0].sy = static_cast<float>(cy - half);
    QuadBatch[1].sx = static_cast<float>(cx + half);
    QuadBatch[1].sy = static_cast<float>(cy - half);
    QuadBatch[2].sx = static_cast<float>(cx + half);
    QuadBatch[2].sy = static_cast<float>(cy + half);
    QuadBatch[3].sx = static_cast<float>(cx - half);
    QuadBatch[3].sy = static_cast<float>(cy + half);
    set_quad_cell(0.75f, 0.75f, 0.8125f, 0.8125f);
    set_quad_colour(0xFFFFFFFFu);
    draw_quad();
  }
}

void draw_fist(double size) {
  select_texture(TEX_SPRITE01);
  set_render_preset(PRESET_OPAQUE);
  set_hand_figure(Hand.x, Hand.y, Hand.angle, size);
  set_quad_cell(0.0f, 0.25f, 0.125f, 0.375f);
  set_quad_colour(0xFFFFFFFFu);
  draw_quad();
}

// Five fading copies of the fist where the trail was 5, 10, .. 25 frames ago, the oldest first
// (and fully transparent).
void draw_after_images() {
  select_texture(TEX_SPRITE01);
  set_render_preset(PRESET_ALPHA);
  const double size = std::min(22 + 0.4 * Hand.timer, 44.0);
  HandTrailState& t = HandTrail;
  for (int i = 4; i >= 0; --i) {
    int tap = t.head - 5 * (i + 1);
    if (tap < 0) tap += HAND_TRAIL_LENGTH;
    t.tap[i] = tap;
    set_hand_figure(t.x[tap], t.y[tap], t.angle[tap], size);
    set_quad_cell(0.0f, 0.25f, 0.125f, 0.375f);
    const unsigned alpha = static_cast<unsigned>(std::max(255 - 64 * i, 0));
    set_quad_colour((alpha << 24) | 0x00FFFFFFu);
    draw_quad();
  }
}

void fly_out() {
  draw_after_images();
  // Fastest at the throw (6.66 px at timer 2), almost at rest at timer 99 (0.068 px).
  const double s = (200 - 2 * Hand.timer) * 0.034;
  const double a = deg_to_rad(Hand.angle);
  Hand.x += s * nova::cos(a);
  Hand.y += s * nova::sin(a);
  draw_fist(std::min(22 + 0.4 * Hand.timer, 50.0));
}

// Straight toward the ship; note the argument order of atan2 (the x difference first), which
// makes the step (sin, cos). Returns the direction used.
double home_in() {
  const double theta = nova::atan2(static_cast<double>(Player.x - Hand.x), static_cast<double>(Player.y - Hand.y));
  Hand.x += REEL_SPEED * nova::sin(theta);
  Hand.y += REEL_SPEED * nova::cos(theta);
  return theta;
}

void reel_in() {
  const double theta = home_in();
  Hand.angle = static_cast<int>(-theta * 57.471);  // pointing away from the ship
  draw_fist(std::max(44 - 0.06 * Hand.timer, 22.0));
}

// At home the hand keeps homing (a hand right on the ship is pushed 2.4 px down, then back,
// so it jitters) and lies as an upright square under the ship.
void rest_at_home() {
  home_in();
  select_texture(TEX_SPRITE01);
  set_render_preset(PRESET_OPAQUE);
  const double half = 16 + Player.zoom;
  QuadBatch[0].sx = static_cast<float>(Hand.x - half);
  QuadBatch[0].sy = static_cast<float>(Hand.y - half);
  QuadBatch[1].sx = static_cast<float>(Hand.x + half);
  QuadBatch[1].sy = static_cast<float>(Hand.y - half);
  QuadBatch[2].sx = static_cast<float>(Hand.x + half);
  QuadBatch[2].sy = static_cast<float>(Hand.y + half);
  QuadBatch[3].sx = static_cast<float>(Hand.x - half);
  QuadBatch[3].sy = static_cast<float>(Hand.y + half);
  set_quad_cell(0.375f, 0.125f, 0.5f, 0.25f);
  set_quad_colour(0xFFFFFFFFu);
  draw_quad();
}

}  // namespace

void set_hand_figure(double x, double y, int angle, double size) {
  static constexpr int turn[4] = {315, 45, 135, 225};
  const double a = deg_to_rad(angle);
  const double cx = x + HAND_REACH * nova::cos(a);
  const double cy = y + HAND_REACH * nova::sin(a);
  for (int k = 0; k < 4; ++k) {
    const double ak = deg_to_rad(angle + turn[k]);
    QuadBatch[k].sx = static_cast<float>(cx + size * nova::cos(ak));
    QuadBatch[k].sy = static_cast<float>(cy + size * nova::sin(ak));
  }
}

void update_hand() {
  if (Player.life < 1) return;
  if (StageClock < 400) {  // the hand sits on the ship while it flies in
    Hand.x = Player.x;
    Hand.y = Player.y;
  }
  record_trail();
  if (Hand.timer > 0 && Hand.timer < 1000) Hand.timer += 1;
  if (catch_hand()) return;  // nothing is drawn in the frame of the catch
  const int t = Hand.timer;
  if (t > 0 && t < 750) draw_chain();
  if (t >= 1 && t <= 99) {
    fly_out();
  } else if (t >= 100 && t <= 750) {
    reel_in();
  } else if (t == 0) {
    rest_at_home();
  }
  // Above 750 the hand neither moves nor shows; the ship can still touch it to catch it.
}

}  // namespace nova
