// scroll_boss_background: the boss phase's own ground, one picture scrolled down over and over
// with the stage's scroll accumulator and offset.
#include "game/boss/boss_ops.h"
#include "game/scenery/scenery.h"
#include "render/blit.h"
#include "render/display.h"

namespace nova {

void scroll_boss_background() {
  ScrollState& s = Scroll;
  s.accumulator += ScrollSpeed;
  if (s.accumulator >= 1) {
    s.scrolled = 1;
    while (s.accumulator >= 1) {
      s.accumulator -= 1;
      s.offset += 1;
    }
  }
  if (s.offset > 479) s.offset = 0;

  // The picture follows itself: its lower rows enter at the top while the rest moves down.
  const int o = s.offset;
  const Surface* ground = picture_surface(6);
  blt_fast_to_back_buffer(0, 0, ground, Rect{0, 480 - o, 320, 480}, true);
  blt_fast_to_back_buffer(0, o, ground, Rect{0, 0, 320, 480 - o}, true);
}

}  // namespace nova
