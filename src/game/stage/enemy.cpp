// The enemy pools, the item pool, the burst pod's spawn and the quad building shared by every
// enemy type.
#include "game/stage/enemy.h"
#include "core/pools.h"
#include "core/record_list.h"

#include <cmath>
#include <tuple>

#include "core/random.h"
#include "core/state_dump.h"
#include "core/trig.h"
#include "render/draw.h"

namespace nova {

// Owns the enemy and item pools and supplies what the enemy types share: finding a slot, building
// and drawing quads, and dumping state. A slot is in use while active is nonzero, and spawning,
// drawing and dumping all work on the same global records. Drawing goes through the one shared
// QuadBatch: a set function writes the four corners, a shake shifts them in place, and a draw
// function submits them, so each quad must be finished before the next is set. The flash flag
// picks the preset first and is cleared by the draw.
EnemyPoolSet EnemyPools;

// The pool arrays and the capacity table must agree.
template <EnemyType T, typename Pool>
constexpr bool capacity_is() {
  return std::tuple_size_v<Pool> == static_cast<std::size_t>(ENEMY_CAPACITY[T]);
}
// The list is written by hand, so a new enemy type needs its own entry here; a listed pool whose
// array size differs from ENEMY_CAPACITY stops the build.
static_assert(capacity_is<ENEMY_FIGHTER, decltype(EnemyPoolSet::fighter)>() &&
              capacity_is<ENEMY_GROUND_GUN, decltype(EnemyPoolSet::ground_gun)>() &&
              capacity_is<ENEMY_CARRIER, decltype(EnemyPoolSet::carrier)>() &&
              capacity_is<ENEMY_CARRIER_RIDER, decltype(EnemyPoolSet::carrier_rider)>() &&
              capacity_is<ENEMY_LOW_FLIER, decltype(EnemyPoolSet::low_flier)>() &&
              capacity_is<ENEMY_HUNTER, decltype(EnemyPoolSet::hunter)>() &&
              capacity_is<ENEMY_POD_SHIP, decltype(EnemyPoolSet::pod_ship)>() &&
              capacity_is<ENEMY_DRIFTER, decltype(EnemyPoolSet::drifter)>() &&
              capacity_is<ENEMY_BOX_PATROL, decltype(EnemyPoolSet::box_patrol)>() &&
              capacity_is<ENEMY_MISSILE_SHIP, decltype(EnemyPoolSet::missile_ship)>() &&
              capacity_is<ENEMY_LOOPER, decltype(EnemyPoolSet::looper)>() &&
              capacity_is<ENEMY_SPIN_TURRET, decltype(EnemyPoolSet::spin_turret)>() &&
              capacity_is<ENEMY_GUNSHIP, decltype(EnemyPoolSet::gunship)>() &&
              capacity_is<ENEMY_BATTLESHIP, decltype(EnemyPoolSet::battleship)>() &&
              capacity_is<ENEMY_WEAVER, decltype(EnemyPoolSet::weaver)>() &&
              capacity_is<ENEMY_FADER, decltype(EnemyPoolSet::fader)>() &&
              capacity_is<ENEMY_AIMING_CRUISER, decltype(EnemyPoolSet::aiming_cruiser)>() &&
              capacity_is<ENEMY_BURST_POD, decltype(EnemyPoolSet::burst_pod)>());
std::array<Enemy, ITEM_CAPACITY> Item;

// The span views the global pool and copies nothing, so writes through it change the live enemies.
std::span<Enemy> enemy_pool(EnemyType type) {
  EnemyPoolSet& p = EnemyPools;
  switch (type) {
    case ENEMY_FIGHTER:
      return p.fighter;
    case ENEMY_GROUND_GUN:
      return p.ground_gun;
    case ENEMY_CARRIER:
      return p.carrier;
    case ENEMY_CARRIER_RIDER:
      return p.carrier_rider;
    case ENEMY_LOW_FLIER:
      return p.low_flier;
    case ENEMY_HUNTER:
      return p.hunter;
    case ENEMY_POD_SHIP:
      return p.pod_ship;
    case ENEMY_DRIFTER:
      return p.drifter;
    case ENEMY_BOX_PATROL:
      return p.box_patrol;
    case ENEMY_MISSILE_SHIP:
      return p.missile_ship;
    case ENEMY_LOOPER:
      return p.looper;
    case ENEMY_SPIN_TURRET:
      return p.spin_turret;
    case ENEMY_GUNSHIP:
      return p.gunship;
    case ENEMY_BATTLESHIP:
      return p.battleship;
    case ENEMY_WEAVER:
      return p.weaver;
    case ENEMY_FADER:
      return p.fader;
    case ENEMY_AIMING_CRUISER:
      return p.aiming_cruiser;
    case ENEMY_BURST_POD:
      return p.burst_pod;
    case ENEMY_TYPE_COUNT:
      break;
  }
  // An empty span makes a loop over an unknown type do nothing.
  return {};
}

Enemy* first_free_slot(std::span<Enemy> pool) { return first_free(pool); }

void spawn_burst_pod(float x, float y, float) {
  Enemy* e = first_free_slot(EnemyPools.burst_pod);
  // With a full pool the spawn is silently dropped.
  if (!e) return;
  *e = Enemy{};
  e->active = 1;
  // update_draw_burst_pods counts this up and starts the burst at 70, so an untouched pod has 45
  // gains to go.
  e->hit_points = 25;
  e->vx = static_cast<float>(rand_float(-1.0f, 1.0f));
  e->vy = static_cast<float>(rand_float(-1.1f, -1.2f));  // between -1.2 and -1.1
  e->x = x;
  e->y = y;
  e->score = 100;
}

// --- Drawing ---------------------------------------------------------------------------------

static void set_corner(int k, double sx, double sy, float u, float v, std::uint32_t colour) {
  QuadVertex& q = QuadBatch[k];
  q.sx = static_cast<float>(sx);
  q.sy = static_cast<float>(sy);
  q.tu = u;
  q.tv = v;
  q.color = colour;
}

void set_enemy_quad_rect(float left, float top, float right, float bottom, const UvRect& uv, std::uint32_t colour) {
  set_corner(0, left, top, uv.left, uv.top, colour);
  set_corner(1, right, top, uv.right, uv.top, colour);
  set_corner(2, right, bottom, uv.right, uv.bottom, colour);
  set_corner(3, left, bottom, uv.left, uv.bottom, colour);
}

void set_enemy_quad_turned(float x, float y, float heading, float radius, const UvRect& uv, std::uint32_t colour) {
  static constexpr int offsets[4] = {315, 45, 135, 225};
  const float us[4] = {uv.left, uv.right, uv.right, uv.left};
  const float vs[4] = {uv.top, uv.top, uv.bottom, uv.bottom};
  for (int k = 0; k < 4; ++k) {
    // The sum of a float and a whole number is exact in double; only then is it truncated.
    const int a = static_cast<int>(static_cast<double>(heading) + offsets[k]);
    const double r = deg_to_rad(a);
    set_corner(k, x + nova::cos(r) * radius, y + nova::sin(r) * radius, us[k], vs[k], colour);
  }
}

void move_enemy_quad(const ShakeOffset& offset) {
  for (QuadVertex& q : QuadBatch) {
    q.sx += offset.dx;
    q.sy += offset.dy;
  }
}

// Each call uses up one count of shake and two random numbers, so an enemy made of several quads
// should call it once and pass the result to move_enemy_quad for each.
ShakeOffset draw_shared_shake(Enemy& e) {
  ShakeOffset o;
  if (e.shake > 0) {
    e.shake -= 1;
    o.dx = static_cast<float>(rand_float(-3.0f, 3.0f));
    o.dy = static_cast<float>(rand_float(-3.0f, 3.0f));
  }
  return o;
}

ShakeOffset shake_enemy_quad(Enemy& e) {
  const ShakeOffset o = draw_shared_shake(e);
  move_enemy_quad(o);
  return o;
}

// A flashing enemy is drawn three times, which brightens it when set_enemy_preset has chosen
// PRESET_ADD. Pass clear_flash as false while more quads of the same enemy follow, or they lose
// the flash.
void draw_enemy_quad(Enemy& e, bool clear_flash) {
  draw_quad();
  if (e.flash) {
    draw_quad();
    draw_quad();
    if (clear_flash) e.flash = 0;
  }
}

void draw_enemy_quad_one_copy(Enemy& e, bool clear_flash) {
  draw_quad();
  if (e.flash) {
    draw_quad();
    if (clear_flash) e.flash = 0;
  }
}

void set_enemy_preset(const Enemy& e, int normal_preset) { set_render_preset(e.flash ? PRESET_ADD : normal_preset); }

Step move_along_heading(Enemy& e, float s) {
  const double r = deg_to_rad(static_cast<int>(e.heading));
  Step step{static_cast<float>(nova::cos(r) * s), static_cast<float>(nova::sin(r) * s)};
  e.x += step.dx;
  e.y += step.dy;
  return step;
}

// --- State dump ------------------------------------------------------------------------------

void dump_enemy_record(StateWriter& w, int slot, const Enemy& e) {
  w.begin_object();
  w.field("slot", slot);
  w.field("reserved", e.reserved);
  w.field("active", e.active);
  w.field("flash", e.flash);
  w.field("hit_points", e.hit_points);
  w.field("age", e.age);
  w.field("turn", e.turn);
  w.field("fire_clock", e.fire_clock);
  w.field("vx", e.vx);
  w.field("vy", e.vy);
  w.field("variant", e.variant);
  w.field("speed", e.speed);
  w.field("x", e.x);
  w.field("y", e.y);
  w.field("aux", e.aux);
  w.field("heading", e.heading);
  w.field("frame", e.frame);
  w.field("score", e.score);
  w.field("param", e.param);
  w.field("shake", e.shake);
  w.end_object();
}

static void dump_pool(StateWriter& w, const char* name, std::span<const Enemy> pool) {
  w.begin_array(name);
  for (std::size_t k = 0; k < pool.size(); ++k) {
    // Free slots are left out, so the slot number in each record is what ties it to its place in
    // the pool.
    if (pool[k].active) dump_enemy_record(w, static_cast<int>(k), pool[k]);
  }
  w.end_array();
}

void dump_enemy_state(StateWriter& w) {
  // Relies on the enemy types being numbered from 0 without gaps and on ENEMY_POOL_NAME following
  // the same order.
  for (int t = 0; t < ENEMY_TYPE_COUNT; ++t) {
    dump_pool(w, ENEMY_POOL_NAME[t], enemy_pool(static_cast<EnemyType>(t)));
  }
  dump_pool(w, "Item", Item);
}

void list_enemy_records(RecordList& list) {
  list.add("EnemyPools", EnemyPools);
  list.add("Item", Item);
}

void empty_enemy_pools() {
  for (int type = 0; type < ENEMY_TYPE_COUNT; ++type) empty_pool(enemy_pool(static_cast<EnemyType>(type)));
}

void empty_items() {
  for (Enemy& item : Item) {
    item.active = 0;
    item.param = 0;
  }
}

}  // namespace nova
