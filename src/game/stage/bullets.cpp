// The eight enemy bullet pools, the spawner family, the four single-shot spawners and the dump.
#include "game/stage/bullets.h"
#include "core/pools.h"
#include "core/record_list.h"

#include <cmath>

#include "core/random.h"
#include "core/state_dump.h"
#include "core/trig.h"
#include "game/player/player.h"

namespace nova {

// Puts new enemy bullets into fixed pools and writes the pools out for a state dump. The four
// multi-bullet spawners hand fire_family a small filler, which marks a slot active, sets its
// position and frame, and lets aim_bullet work out the velocity. The single-shot spawners take a
// slot from first_free and set a fixed speed themselves. All of them share the pools, the ship's
// position and the random generator, so changing the order of slots or draws changes every later
// random result.
std::array<RoundBulletRecord, ROUND_BULLET_SLOTS> RoundBullet;
std::array<PodBulletRecord, POD_BULLET_SLOTS> PodBullet;
std::array<KindBulletRecord, KIND_BULLET_SLOTS> KindBullet;
std::array<CarrierBombRecord, CARRIER_BOMB_SLOTS> CarrierBomb;
std::array<SpinningShotRecord, SPINNING_SHOT_SLOTS> SpinningShot;
std::array<SpinnerRecord, SPINNER_SLOTS> Spinner;
std::array<HomingBombRecord, HOMING_BOMB_SLOTS> HomingBomb;
std::array<RisingShotRecord, RISING_SHOT_SLOTS> RisingShot;

namespace {

// Direction and speed of one bullet of the family; the spread draw(s) come before the speed draw.
template <typename Bullet>
void aim_bullet(Bullet& b, int mode, float x, float y, float speed, int spread, int heading, int random_speed_lo,
                int random_speed_hi) {
  double a = 0;
  if (mode == FIRE_HEADING) {
    a = deg_to_rad(heading) + rand_int(-spread, spread) * 0.01;
  } else if (mode == FIRE_AIMED) {
    const float dx = (Player.x - x) + static_cast<float>(rand_int(-spread, spread));
    const float dy = (Player.y - y) + static_cast<float>(rand_int(-spread, spread));
    a = nova::atan2(dx, dy);
  }
  float s = speed;
  if (speed == 0.0f) s = static_cast<float>(rand_int(random_speed_lo, random_speed_hi) * 0.1);
  b.vx = static_cast<float>(nova::sin(a) * s);
  b.vy = static_cast<float>(nova::cos(a) * s);
}

// The family's slot walk: `start` fills one free slot; the scan stops once count are placed.
template <typename Pool, typename Start>
void fire_family(Pool& pool, int count, Start start) {
  int n = 1;
  for (auto& b : free_slots(pool)) {
    if (n > count) return;
    n += 1;
    start(b);
  }
}

}  // namespace

void fire_round_bullets(int mode, float x, float y, float speed, int spread, int count, int heading) {
  fire_family(RoundBullet, count, [&](RoundBulletRecord& b) {
    b.active = 1;
    b.x = x;
    b.y = y;
    b.frame = rand_int(0, 7);
    aim_bullet(b, mode, x, y, speed, spread, heading, 14, 20);
  });
}

void fire_pod_bullets(int mode, float x, float y, float speed, int spread, int count, int heading) {
  fire_family(PodBullet, count, [&](PodBulletRecord& b) {
    b.active = 1;
    b.x = x;
    b.y = y;
    b.frame = rand_int(0, 7);
    aim_bullet(b, mode, x, y, speed, spread, heading, 14, 20);
    // Slots are reused, so the age left by the previous bullet has to be cleared.
    b.age = 0;
  });
}

void fire_kind_bullets(int mode, float x, float y, float speed, int spread, int count, int heading, int kind) {
  fire_family(KindBullet, count, [&](KindBulletRecord& b) {
    b.active = 1;
    b.x = x;
    b.y = y;
    b.frame = rand_int(0, 7);
    aim_bullet(b, mode, x, y, speed, spread, heading, 14, 20);
    b.hit_points = kind == 1 ? 7 : 42;
    b.kind = static_cast<float>(kind);
  });
}

void fire_carrier_bombs(int mode, float x, float y, float speed, int spread, int count, int heading) {
  fire_family(CarrierBomb, count, [&](CarrierBombRecord& b) {
    b.active = 1;
    b.x = x;
    b.y = y;
    b.frame = 0;
    aim_bullet(b, mode, x, y, speed, spread, heading, 10, 16);
  });
}

void fire_spinning_shot(float x, float y) {
  SpinningShotRecord* b = first_free(SpinningShot);
  if (!b) return;
  b->active = 1;
  b->x = x;
  b->y = y;
  b->frame = 0;
  b->angle = static_cast<float>(rand_float(0, 359));
  b->frame_step = 1;
  const double a = nova::atan2(Player.x - x, Player.y - y);
  b->vx = static_cast<float>(nova::sin(a) * 1.2);
  b->vy = static_cast<float>(nova::cos(a) * 1.2);
}

void fire_spinner(float x, float y, float heading) {
  SpinnerRecord* b = first_free(Spinner);
  if (!b) return;
  b->active = 1;
  b->x = x;
  b->y = y;
  b->angle = static_cast<float>(rand_float(0, 359));
  const double a = deg_to_rad(static_cast<int>(heading));
  b->vx = static_cast<float>(nova::cos(a) * 3.3);
  b->vy = static_cast<float>(nova::sin(a) * 3.3);
}

void drop_homing_bomb(float x, float y) {
  HomingBombRecord* b = first_free(HomingBomb);
  if (!b) return;
  b->active = 1;
  b->x = x;
  b->y = y;
  b->frame = 0;
  b->vx = 0.0f;
  // It starts by sinking slowly, whatever the ship's position.
  b->vy = 0.6f;
  b->hit_points = 20;
}

void launch_rising_shot(float x, float y) {
  RisingShotRecord* b = first_free(RisingShot);
  if (!b) return;
  b->active = 1;
  b->x = x;
  b->y = y;
  b->frame = 0;
  b->age = 0;
  b->vx = 0.0f;
  b->vy = -1.6f;
}

namespace {

// Every bullet record starts with its motion, then what is its own.
template <typename Pool, typename Fields>
void dump_pool(StateWriter& w, const char* name, const Pool& pool, Fields fields) {
  // The callback writes the shared motion fields first, then calls the pool's own writer for the
  // same slot.
  dump_active_slots(w, name, pool, [&](const auto& b) {
    w.field("vx", b.vx);
    w.field("vy", b.vy);
    w.field("x", b.x);
    w.field("y", b.y);
    fields(b);
  });
}

}  // namespace

void dump_bullets_state(StateWriter& w) {
  dump_pool(w, "RoundBullet", RoundBullet, [&](const RoundBulletRecord& b) { w.field("frame", b.frame); });
  dump_pool(w, "PodBullet", PodBullet, [&](const PodBulletRecord& b) {
    w.field("frame", b.frame);
    w.field("age", b.age);
  });
  dump_pool(w, "KindBullet", KindBullet, [&](const KindBulletRecord& b) {
    w.field("frame", b.frame);
    w.field("hit_points", b.hit_points);
    w.field("kind", b.kind);
  });
  dump_pool(w, "CarrierBomb", CarrierBomb, [&](const CarrierBombRecord& b) { w.field("frame", b.frame); });
  dump_pool(w, "SpinningShot", SpinningShot, [&](const SpinningShotRecord& b) {
    w.field("frame", b.frame);
    w.field("frame_step", b.frame_step);
    w.field("angle", b.angle);
  });
  dump_pool(w, "Spinner", Spinner, [&](const SpinnerRecord& b) { w.field("angle", b.angle); });
  dump_pool(w, "HomingBomb", HomingBomb, [&](const HomingBombRecord& b) {
    w.field("frame", b.frame);
    w.field("hit_points", b.hit_points);
  });
  dump_pool(w, "RisingShot", RisingShot, [&](const RisingShotRecord& b) {
    w.field("frame", b.frame);
    w.field("age", b.age);
  });
}

void list_bullet_records(RecordList& list) {
  list.add("RoundBullet", RoundBullet);
  list.add("PodBullet", PodBullet);
  list.add("KindBullet", KindBullet);
  list.add("CarrierBomb", CarrierBomb);
  list.add("SpinningShot", SpinningShot);
  list.add("Spinner", Spinner);
  list.add("HomingBomb", HomingBomb);
  list.add("RisingShot", RisingShot);
}

void empty_enemy_bullets() {
  empty_pool(RoundBullet);
  empty_pool(PodBullet);
  empty_pool(KindBullet);
  empty_pool(CarrierBomb);
  empty_pool(SpinningShot);
  empty_pool(Spinner);
  empty_pool(HomingBomb);
  empty_pool(RisingShot);
}

}  // namespace nova
