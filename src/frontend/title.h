// The title screen and the picture pages.
#pragma once

namespace nova {

// Hold counters shared by the title screen and the picture pages.
extern int fire_hold;
extern int stick_hold;
// --play: confirm the start item in the first title frame.
extern int title_autostart;

void run_title_screen();
void run_picture_pages();
void reset_title_state();
// The title pictures were loaded again (display switch): redraw the current page.
void title_pictures_reloaded();  // the title-screen and picture-page state of a program start

}  // namespace nova
