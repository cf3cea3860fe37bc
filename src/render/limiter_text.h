// The speed limiter's text on the primary surface.
#pragma once

namespace nova {

// "LIMITER n %" once F11 or F12 has been pressed.
void draw_limiter_text();

}  // namespace nova
