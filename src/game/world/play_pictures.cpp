// Which alternative pictures of the play set the world shows at its clocks.
#include "core/modes.h"
#include "core/stage_clock.h"
#include "game/world/world.h"

namespace nova {

PlayPictures play_pictures_now() {
  PlayPictures p;
  p.boss_pages = boss_phase != 0;
  p.boss_sprites = boss_phase != 0 && EndingClock < 900;  // the ending brings the stage's sprites back
  p.monitor = StageClock >= MONITOR_PICTURE_CLOCK;
  p.boss_ground = StageClock > LAST_STAGE_CLOCK;
  return p;
}

}  // namespace nova
