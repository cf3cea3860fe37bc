// The stage ground as one continuous world, shared by the ground pictures and the cut-scene.
#pragma once
#include "image.h"

namespace nova::assets {

// World coordinate of a row of ground picture k (1 = b01 .. 12 = b12): grows upward, and the
// bottom row of picture k + 1 lies right above the top row of picture k.
float world_of_row(int picture, float y);
// The night sea at (x, world), tiling every 480 rows.
Rgb sea_at(float x, float world);
// The ground colour at (x, world); black where the far object shows through.
Rgb ground_at(float x, float world);
// The boss phase's ground, tiling every 480 rows.
Rgb boss_ground_at(float x, float y);
// Ground picture k (1..12 = b01..b12, 13 = b13), painted once per run.
const Image& ground_picture(int k);

}  // namespace nova::assets
