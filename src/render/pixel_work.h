// The pixel work switch. Off, the game plays exactly as it would with drawing (every state
// change and random draw of the drawing code, every result it reads back), but nothing is
// written into a surface and no picture is decoded: the world hash of every frame stays that of
// a drawn run. Verifying a replay and seeking in one need the world, not its pictures.
#pragma once

namespace nova {

void set_pixel_work(bool on);
bool pixel_work();

}  // namespace nova
