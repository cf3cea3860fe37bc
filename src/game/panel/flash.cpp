// The eat flash: the whole back buffer filled red or dark blue on two frames out of three.
#include "core/modes.h"
#include "game/panel/panel_ops.h"
#include "game/panel/score.h"
#include "render/blit.h"
#include "render/display.h"

namespace nova {

void flash_screen() {
  if (flash_timer <= 0) return;
  if (colour_option == 0) {
    flash_fill_colour = 0xF800;
  } else if (colour_option == 1) {
    flash_fill_colour = 0x00F0;
  }
  if (FrameCounters.cycle3 <= 1) blt_fill(back_buffer(), nullptr, flash_fill_colour);
  flash_timer -= 1;
}

}  // namespace nova
