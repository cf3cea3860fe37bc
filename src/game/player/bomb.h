// The bomb: its record and smoke, and the pieces of its strike that both phases share. While it
// runs, the ship cannot be hit.
#pragma once
#include <array>

#include "game/panel/score.h"
#include "game/player/shots.h"

namespace nova {

class RecordList;

class StateWriter;

struct BombCorner {
  float x = 0, y = 0;
};

// active, frame and body_on are cleared by every new game; the rest is set at each launch.
struct BombState {
  int active = 0;
  int frame = 0;  // frames since launch, 1..300 while active
  int body_on = 0;
  float top_speed = 0;
  float bottom_speed = 0;
  std::array<BombCorner, 4> corner{};  // top-left, top-right, bottom-right, bottom-left
  int flip = 0;                        // +1 or -1: which of the two body frames is drawn
};
inline BombState Bomb;

// One puff of the smoke the climbing body leaves.
struct BombSmokeRecord {
  int on = 0;
  float vx = 0, vy = 0, x = 0, y = 0;
  int age = 0;  // 0..20; its picture steps every five
};

constexpr int BOMB_SMOKE_SLOTS = 30;
// Emptied by every new game (on cleared, nothing else touched). Puffs move only while a bomb
// runs, so those left when one ends wait unseen for the next.
extern std::array<BombSmokeRecord, BOMB_SMOKE_SLOTS> BombSmoke;

// Frames a bomb runs from its launch.
constexpr int BOMB_FRAMES = 300;
// Hit points one strike takes from everything in the column.
constexpr int BOMB_DAMAGE = 9;

// The bomb strikes while the ship has life, on two frames of every six.
bool bomb_strikes_now();
// The body widened by 30 px on each side; above the screen once the body has left it.
Rect bomb_rect();

// A record whose box lies in the column loses BOMB_DAMAGE hit points and lights up.
template <typename Record>
void bomb_hit(Record& r, const Rect& box, const Rect& bomb) {
  if (!rects_overlap(box, bomb)) return;
  r.hit_points -= BOMB_DAMAGE;
  r.flash = 1;
}

// Every active bullet of the pool whose box lies in the column is removed for one point each.
template <typename Pool>
void bomb_sweep_bullets(Pool& pool, const Rect& bomb, int half_w, int half_h) {
  for (auto& b : pool) {
    if (!b.active || !rects_overlap(box_around_centre(b.x, b.y, half_w, half_h), bomb)) continue;
    b.active = 0;
    Score += 1;
  }
}

// The boss's beams in the column are removed for one point each (the stage's strike and the
// boss phase's share it).
void bomb_sweep_boss_beams(const Rect& bomb);

// The bomb record and the smoke puffs that are on.
void dump_bomb_state(StateWriter& w);

// Its records, in the list of the world (each back to its program-start value).
void list_bomb_records(RecordList& list);

// A new game: no bomb, no ring and no smoke.
void disarm_bomb();

}  // namespace nova
