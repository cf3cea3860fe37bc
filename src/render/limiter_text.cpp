// The speed limiter's text, drawn straight onto the primary surface after the present.
#include "render/limiter_text.h"

#include <cstdio>

#include "core/pacing.h"
#include "render/display.h"
#include "render/text.h"

namespace nova {

void draw_limiter_text() {
  if (!Display.primary || !limiter_display) return;
  Surface& primary = *primary_surface();
  char text[32];
  std::snprintf(text, sizeof text, "LIMITER %d %%", FRAME_RATE_MAX - frame_rate);
  int x = 160, y = 60;
  if (DisplayMode == DISPLAY_WINDOWED) {
    x = present_origin[0];
    y = present_origin[1] + 60;
  }
  draw_text(primary, x, y, text, rgb565(255, 255, 0));
}

}  // namespace nova
