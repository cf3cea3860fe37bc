// scroll_boss_background: the boss phase's own ground, one picture scrolled down over and over.
#include "game/boss/boss.h"
#include "game/boss/boss_ops.h"
#include "game/player/scenery.h"
#include "render/blit.h"
#include "render/display.h"

namespace nova {

void scroll_boss_background() {
  BossSceneState& s = BossScene;
  s.scroll_accumulator += ScrollSpeed;
  if (s.scroll_accumulator >= 1) {
    Scroll.scrolled = 1;
    while (s.scroll_accumulator >= 1) {
      s.scroll_accumulator -= 1;
      s.scroll_offset += 1;
    }
  }
  if (s.scroll_offset > 479) s.scroll_offset = 0;

  // The picture follows itself: its lower rows enter at the top while the rest moves down.
  const int o = s.scroll_offset;
  Surface* back = back_buffer();
  const Surface* ground = picture_surface(6);
  blt_fast(back, 0, 0, ground, Rect{0, 480 - o, 320, 480}, true);
  blt_fast(back, 0, o, ground, Rect{0, 0, 320, 480 - o}, true);
}

}  // namespace nova
