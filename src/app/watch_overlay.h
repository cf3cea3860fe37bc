// What the replay viewer draws over the shown picture: the position bar, the input display and
// the hit boxes. Everything here reads the game's state and writes only into the given picture.
#pragma once
#include "input/controls.h"
#include "render/surface.h"

namespace nova {

struct WatchBarInfo {
  long frame = 0;       // the frame shown
  long first = 0;       // the first play frame
  long last = 0;        // the game-over frame; 0 while unknown
  long boss_entry = 0;  // the first frame of the boss phase; 0 when the game never gets there
  const char* speed = "1X";
  bool paused = false;
};

// The bar in `area` (its fill the position, a mark at the boss boundary) with the speed and
// the time of the frame above it; faded draws it over the picture at half brightness.
void draw_watch_bar(Surface& s, const Rect& area, const WatchBarInfo& info, bool faded);
// The stick as a 3 x 3 grid with the held direction lit, and the four buttons with their keys'
// letters (C fire, X hand, S hand down, Z bomb), top-left corner at (x, y); 64 x 48 pixels.
void draw_input_display(Surface& s, int x, int y, const ControlState& controls);
// Every box the collision checks of the frame test, outlined; the playfield's origin is at
// (x0, 0) in s. Yellow: the ship against bullets; white: the ship against bodies; red: what
// hurts the ship (bullets, enemy bodies, the boss); dotted green: where the shots, the bomb
// and the hand hurt an enemy.
void draw_hit_boxes(Surface& s, int x0);

}  // namespace nova
