// The display objects and the title's surface set as the program's start opens them.
#pragma once

#include "app/frame_order.h"
#include "core/modes.h"
#include "render/display.h"

namespace nova::test {

// Over the platform backend the test installed: the title set ready, the modes at their start.
inline void open_title_screen() {
  create_direct_draw();
  init_globals();
  set_display_mode();
  create_3d_device();
  create_title_surface_set();
}

}  // namespace nova::test
