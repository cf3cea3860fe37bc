// The Enemy record shared by every enemy pool, the items, the burst pods and the drones; the
// stage's enemy pools; and the common pieces of every enemy's update and drawing.
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace nova {

class RecordList;

class StateWriter;

// 19 fields of 32 bits in this order: the explosion of a destroyed enemy takes a copy of the
// whole record, and the hand, the bomb and the ship's collisions walk every pool alike.
struct Enemy {
  int reserved = 0;  // copied with the record, never used on its own
  int active = 0;
  int flash = 0;  // this frame's draw is bright; cleared by the draw
  int hit_points = 0;
  int age = 0;
  int turn = 0;
  int fire_clock = 0;
  float vx = 0, vy = 0;
  float variant = 0;
  float speed = 0;
  float x = 0, y = 0;
  float aux = 0;
  float heading = 0;
  int frame = 0;
  int score = 0;
  int param = 0;
  int shake = 0;  // frames of position jitter left (the hand's strike)
};
static_assert(sizeof(Enemy) == 76);

// The enemy pools, in the order of their records in the game's memory.
enum EnemyType {
  ENEMY_FIGHTER,
  ENEMY_GROUND_GUN,
  ENEMY_CARRIER,
  ENEMY_CARRIER_RIDER,
  ENEMY_LOW_FLIER,
  ENEMY_HUNTER,
  ENEMY_POD_SHIP,
  ENEMY_DRIFTER,
  ENEMY_BOX_PATROL,
  ENEMY_MISSILE_SHIP,
  ENEMY_LOOPER,
  ENEMY_SPIN_TURRET,
  ENEMY_GUNSHIP,
  ENEMY_BATTLESHIP,
  ENEMY_WEAVER,
  ENEMY_FADER,
  ENEMY_AIMING_CRUISER,
  ENEMY_BURST_POD,
  ENEMY_TYPE_COUNT
};

inline constexpr int ENEMY_CAPACITY[ENEMY_TYPE_COUNT] = {
    20,  // ENEMY_FIGHTER
    20,  // ENEMY_GROUND_GUN
    15,  // ENEMY_CARRIER
    15,  // ENEMY_CARRIER_RIDER
    30,  // ENEMY_LOW_FLIER
    10,  // ENEMY_HUNTER
    5,   // ENEMY_POD_SHIP
    20,  // ENEMY_DRIFTER
    20,  // ENEMY_BOX_PATROL
    10,  // ENEMY_MISSILE_SHIP
    20,  // ENEMY_LOOPER
    20,  // ENEMY_SPIN_TURRET
    20,  // ENEMY_GUNSHIP
    2,   // ENEMY_BATTLESHIP
    20,  // ENEMY_WEAVER
    20,  // ENEMY_FADER
    3,   // ENEMY_AIMING_CRUISER
    20,  // ENEMY_BURST_POD
};

inline constexpr const char* ENEMY_POOL_NAME[ENEMY_TYPE_COUNT] = {
    "ENEMY_FIGHTER", "ENEMY_GROUND_GUN",     "ENEMY_CARRIER",   "ENEMY_CARRIER_RIDER", "ENEMY_LOW_FLIER",
    "ENEMY_HUNTER",  "ENEMY_POD_SHIP",       "ENEMY_DRIFTER",   "ENEMY_BOX_PATROL",    "ENEMY_MISSILE_SHIP",
    "ENEMY_LOOPER",  "ENEMY_SPIN_TURRET",    "ENEMY_GUNSHIP",   "ENEMY_BATTLESHIP",    "ENEMY_WEAVER",
    "ENEMY_FADER",   "ENEMY_AIMING_CRUISER", "ENEMY_BURST_POD",
};

// Every enemy pool; emptied slot by slot at a new game (only `active` is cleared there).
// Tests put the world back with EnemyPools = EnemyPoolSet{}.
struct EnemyPoolSet {
  std::array<Enemy, 20> fighter;
  std::array<Enemy, 20> ground_gun;
  std::array<Enemy, 15> carrier;
  std::array<Enemy, 15> carrier_rider;
  std::array<Enemy, 30> low_flier;
  std::array<Enemy, 10> hunter;
  std::array<Enemy, 5> pod_ship;
  std::array<Enemy, 20> drifter;
  std::array<Enemy, 20> box_patrol;
  std::array<Enemy, 10> missile_ship;
  std::array<Enemy, 20> looper;
  std::array<Enemy, 20> spin_turret;
  std::array<Enemy, 20> gunship;
  std::array<Enemy, 2> battleship;
  std::array<Enemy, 20> weaver;
  std::array<Enemy, 20> fader;
  std::array<Enemy, 3> aiming_cruiser;
  std::array<Enemy, 20> burst_pod;
};
extern EnemyPoolSet EnemyPools;

// The pool of one type, in slot order.
std::span<Enemy> enemy_pool(EnemyType type);

// The items the hand grabs: Enemy-layout records placed by the timeline, moved and drawn by
// update_draw_items. Emptied (active and param) at a new game.
inline constexpr int ITEM_CAPACITY = 50;
extern std::array<Enemy, ITEM_CAPACITY> Item;

// The lowest free slot of a pool, or null when every slot is in use (the spawn is dropped).
Enemy* first_free_slot(std::span<Enemy> pool);

// Spawns a burst pod at (x, y) into the first free of its 20 slots (random vx, then vy); with
// no free slot it does nothing and draws nothing. The third argument is not used.
void spawn_burst_pod(float x, float y, float unused = 0);

// --- Drawing ---------------------------------------------------------------------------------

// A picture rectangle in fractions of the 256 x 256 texture page.
struct UvRect {
  float left, top, right, bottom;
};

inline constexpr std::uint32_t ENEMY_WHITE = 0xFFFFFFFFu;
inline constexpr float TURNED_RADIUS_32 = 22.627f;  // corner distance of a 32 x 32 picture
inline constexpr float TURNED_RADIUS_48 = 33.94f;
inline constexpr float TURNED_RADIUS_64 = 45.254f;

// QuadBatch corners (x - w, y - h), (x + w, y - h), (x + w, y + h), (x - w, y + h) with the
// picture's corners in the same order and one colour on all four.
void set_enemy_quad_rect(float left, float top, float right, float bottom, const UvRect& uv,
                         std::uint32_t colour = ENEMY_WHITE);
inline void set_enemy_quad_box(float x, float y, float w, float h, const UvRect& uv,
                               std::uint32_t colour = ENEMY_WHITE) {
  set_enemy_quad_rect(x - w, y - h, x + w, y + h, uv, colour);
}
// The turned quad: corner k at game angle trunc(heading + 315, + 45, + 135, + 225), at distance
// radius from (x, y); the picture's top edge faces along heading.
void set_enemy_quad_turned(float x, float y, float heading, float radius, const UvRect& uv,
                           std::uint32_t colour = ENEMY_WHITE);
// While shake > 0: one count off and all four corners moved by rand_float(-3, 3) in x, then
// one in y. Returns the offsets applied (0, 0 when not shaking).
struct ShakeOffset {
  float dx = 0, dy = 0;
};
ShakeOffset shake_enemy_quad(Enemy& e);
// Moves the four QuadBatch corners by an offset drawn earlier (types that share one pair).
void move_enemy_quad(const ShakeOffset& offset);
// For types whose quads share one pair of jitter values: while shake > 0, one count off and one
// rand_float(-3, 3) in x, then one in y, to be applied to each quad with move_enemy_quad.
ShakeOffset draw_shared_shake(Enemy& e);
// draw_quad, and when the enemy flashes two more copies (three additive draws); then clears
// flash when clear_flash is set.
void draw_enemy_quad(Enemy& e, bool clear_flash = true);
// The same with one extra copy instead of two (two additive draws while flashing).
void draw_enemy_quad_one_copy(Enemy& e, bool clear_flash = true);
// The normal preset, or PRESET_ADD while the enemy flashes.
void set_enemy_preset(const Enemy& e, int normal_preset);

// flash = 1 while the clock is strictly between n - 5 and n + 5 (the light around a shot).
inline void flash_around(Enemy& e, int clock, int n) {
  if (clock > n - 5 && clock < n + 5) e.flash = 1;
}

// Moves along heading at speed s (heading truncated to whole game degrees); the step taken.
struct Step {
  float dx, dy;
};
Step move_along_heading(Enemy& e, float s);

// Every enemy pool and the items into the state dump, active slots only.
void dump_enemy_state(StateWriter& w);
void dump_enemy_record(StateWriter& w, int slot, const Enemy& e);

// Its records, in the list of the world (each back to its program-start value).
void list_enemy_records(RecordList& list);

// A new game: every enemy pool emptied, and every item emptied with its kind cleared.
void empty_enemy_pools();
void empty_items();

}  // namespace nova
