// The ship's shots: firing, flight, removal and drawing of the volleys, the muzzle flash and
// sparks, and the damage query of every enemy and boss damage check.
#include "game/player/shots.h"

#include <cmath>

#include "audio/sound.h"
#include "core/modes.h"
#include "core/pools.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/effects/particles.h"
#include "game/player/player.h"
#include "game/player/player_draw.h"
#include "game/player/player_ops.h"
#include "input/controls.h"

namespace nova {

std::array<PlayerShotVolley, SHOT_POOL_SIZE> PlayerShot;
std::array<MuzzleSparkRecord, MUZZLE_SPARK_POOL_SIZE> MuzzleSpark;
int shot_fire_timer = 0;

namespace {

// Sprite-sheet rectangles: normal frame, and the frame shown while cycle6 is 5.
constexpr Rect LEFT_SHOT[2] = {{96, 16, 112, 32}, {112, 16, 128, 32}};
constexpr Rect RIGHT_SHOT[2] = {{96, 0, 112, 16}, {112, 0, 128, 16}};
constexpr Rect CENTRE_SHOT[2] = {{32, 0, 64, 32}, {64, 0, 96, 32}};
constexpr Rect MUZZLE_FLASH[2] = {{0, 0, 16, 32}, {16, 0, 32, 32}};
constexpr Rect MUZZLE_SPARK_YOUNG = {128, 0, 136, 8};
constexpr Rect MUZZLE_SPARK_OLDER = {136, 0, 144, 8};
constexpr Rect MUZZLE_SPARK_OLDEST = {128, 8, 136, 16};

// The square of half-size `half` centred on (x, y), corners truncated.
Rect centred(float x, float y, int half_w, int half_h) {
  return Rect{static_cast<int>(x - half_w), static_cast<int>(y - half_h), static_cast<int>(x + half_w),
              static_cast<int>(y + half_h)};
}

void remove(PlayerShotVolley& v, SubShot& s) {
  s.on = 0;
  v.live -= 1;
}

void fire_volley() {
  for (PlayerShotVolley& v : PlayerShot) {
    if (v.live >= 1) continue;
    if (sound_enabled) trigger_sound(SOUND_SHOT, 0, sound_pan(Player.x));
    v.live = 3;
    for (SubShot* s : {&v.left, &v.right, &v.centre}) {
      s->on = 1;
      s->x = Player.x;
      s->y = Player.y - 16;
    }
    return;
  }
}

// Holding up widens the fan of the side shots, holding down narrows it.
void move_volley(PlayerShotVolley& v, int stick_y) {
  if (v.left.on) {
    SubShot& s = v.left;
    s.x -= 1.2;
    s.y -= 4;
    if (stick_y == -1) s.x -= 0.4;
    if (stick_y == 1) s.x += 0.4;
    if (s.x < -10 || s.y < -10) remove(v, s);
  }
  if (v.right.on) {
    SubShot& s = v.right;
    s.x += 1.2;
    s.y -= 4;
    if (stick_y == -1) s.x += 0.4;
    if (stick_y == 1) s.x -= 0.4;
    if (s.x > 320 || s.y < -10) remove(v, s);
  }
  if (v.centre.on) {
    SubShot& s = v.centre;
    s.y -= 6;
    if (s.y < -10 || s.x < -10) remove(v, s);
  }
}

void draw_volley(const PlayerShotVolley& v, int frame) {
  if (v.left.on) copy_sheet_sprite(centred(v.left.x, v.left.y, 8, 8), LEFT_SHOT[frame], TRIM_LEFT | TRIM_TOP, false);
  if (v.right.on)
    copy_sheet_sprite(centred(v.right.x, v.right.y, 8, 8), RIGHT_SHOT[frame], TRIM_RIGHT | TRIM_TOP, false);
  if (v.centre.on)
    copy_sheet_sprite(centred(v.centre.x, v.centre.y, 16, 16), CENTRE_SHOT[frame], TRIM_LEFT | TRIM_TOP, false);
}

const Rect& muzzle_spark_frame(int age) {
  if (age < 50) return MUZZLE_SPARK_YOUNG;
  if (age < 100) return MUZZLE_SPARK_OLDER;
  return MUZZLE_SPARK_OLDEST;
}

// A spark leaves the muzzle into the upward cone (radians of the mathematical convention).
void spawn_muzzle_spark() {
  for (MuzzleSparkRecord& s : free_slots(MuzzleSpark)) {
    s.on = 1;
    s.x = Player.x;
    s.y = Player.y - 16;
    s.vx = static_cast<float>(0.4 * nova::cos(static_cast<double>(rand_float(3.925f, 5.495f))));
    s.vy = static_cast<float>(0.4 * nova::sin(static_cast<double>(rand_float(3.925f, 5.495f))));
    s.age = 0;
    return;
  }
}

}  // namespace

void update_player_shots() {
  if (!(Player.life > 0 && Player.controls_enabled)) return;
  const ControlState& c = ControlWord;

  // A volley on the first frame of a hold, then one every 15 frames.
  if (c.fire) {
    shot_fire_timer += 1;
  } else {
    shot_fire_timer = 0;
  }
  if (shot_fire_timer >= 15) shot_fire_timer = 0;
  if (c.fire && shot_fire_timer == 1) fire_volley();

  for (PlayerShotVolley& v : PlayerShot)
    if (v.live > 0) move_volley(v, c.stick_y);

  const int frame = FrameCounters.cycle6 == 5 ? 1 : 0;
  for (const PlayerShotVolley& v : PlayerShot)
    if (v.live > 0) draw_volley(v, frame);

  for (const MuzzleSparkRecord& s : MuzzleSpark)
    if (s.on) copy_sheet_sprite(centred(s.x, s.y, 4, 4), muzzle_spark_frame(s.age), TRIM_ALL, true);

  if (c.fire) {
    const int phase = FrameCounters.cycle3;
    if (phase < 2) {
      const Rect dst{static_cast<int>(Player.x - 8), static_cast<int>(Player.y - 46), static_cast<int>(Player.x + 8),
                     static_cast<int>(Player.y - 14)};
      copy_sheet_sprite(dst, MUZZLE_FLASH[phase], TRIM_ALL, false);
    }
    if (rand_int(0, 5) == 0) spawn_muzzle_spark();
  }

  for (MuzzleSparkRecord& s : MuzzleSpark) {
    if (s.on) {
      s.x += s.vx;
      s.y += s.vy;
      s.age += rand_int(2, 4);
    }
    if (s.age > 150) s.on = 0;
  }
}

int shot_damage_in_rect(Rect target) {
  int damage = 0;
  // The flags are tested without looking at live: a sub-shot still hits while its volley's
  // other sub-shots are gone. Each sub-shot damages the first target checked after it arrives.
  for (PlayerShotVolley& v : PlayerShot) {
    if (v.centre.on && rects_overlap(centred(v.centre.x, v.centre.y, 8, 16), target)) {
      remove(v, v.centre);
      damage += SHOT_DAMAGE_CENTRE;
      spawn_shot_spark(v.centre.x, v.centre.y - 4);
    }
    if (v.left.on && rects_overlap(centred(v.left.x, v.left.y, 4, 4), target)) {
      remove(v, v.left);
      damage += SHOT_DAMAGE_SIDE;
      spawn_shot_spark(v.left.x, v.left.y - 4);
    }
    if (v.right.on && rects_overlap(centred(v.right.x, v.right.y, 4, 4), target)) {
      remove(v, v.right);
      damage += SHOT_DAMAGE_SIDE;
      spawn_shot_spark(v.right.x, v.right.y - 4);
    }
  }
  return damage;
}

}  // namespace nova
