// Subjects drawn into any canvas, so that the picture pages and the cut-scene can show the
// game's craft at large sizes; each names its design size.
#pragma once
#include <cstdint>
#include <string>

#include "paint.h"

namespace nova::assets {

void draw_ship(const Canvas& cv, float roll, bool burnt);  // 32 x 32, nose up
void draw_hand(const Canvas& cv);                          // 32 x 32, knuckles up
void draw_fighter(const Canvas& cv, float roll);           // 32 x 32
void draw_hunter(const Canvas& cv, float facing);          // 64 x 64, facing radians clockwise from up
void draw_pod_ship(const Canvas& cv, int frame);           // 128 x 80, nose right
void draw_boss_body(const Canvas& cv, int frame);          // 128 x 192, hanging from its top
void draw_boss_forearm(const Canvas& cv, bool right);      // 96 x 192, claw up, elbow near the bottom
void draw_boss_upper_arm(const Canvas& cv, bool right);    // 32 x 96, elbow up, shoulder down
void draw_boss_head(const Canvas& cv);                     // 192 x 96
void draw_boss_core(const Canvas& cv);                     // 64 x 64
void draw_boss_collar(const Canvas& cv);                   // 64 x 64, the piece under the core
// The whole boss with its arms spread, its head plate's centre at `head`; scale 1 is game size.
void draw_boss(Image& img, Rect clip, Vec2 head, float scale, float spread);
// An explosion's light, 32 x 32 design; age 0 (fresh) .. 1 (spent).
void draw_fireball(const Canvas& cv, float age, std::uint32_t seed);
// The canvas clipped to the pixels around a design circle.
Canvas around(const Canvas& cv, Vec2 c, float r);
// The painted cell `name` of picture `page` copied enlarged `scale` times (nearest sampling) with
// its top-left at (x, y): keyed and blended cells cover where they are not black, glows are added
// as the game adds them. Nothing happens for an unknown cell.
void put_cell(Image& dst, const std::string& page, const std::string& name, int x, int y, int scale = 2);

}  // namespace nova::assets
