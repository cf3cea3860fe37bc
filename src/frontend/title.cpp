// The title screen: a start confirmation until the menu and its pictures arrive.
#include "frontend/title.h"

#include "core/modes.h"
#include "input/controls.h"

namespace nova {

int fire_hold = 0;
int stick_hold = 0;
int title_autostart = 0;

void reset_title_state() {
  fire_hold = 0;
  stick_hold = 0;
}

static void start_game() {
  picture_pages = 0;
  fire_hold = stick_hold = 0;
  play_setup_pending = 1;
  GameMode = MODE_PLAY;
}

void run_title_screen() {
  fire_hold = ControlWord.fire ? (fire_hold < 10 ? fire_hold + 1 : 10) : 0;
  if (title_autostart) {
    title_autostart = 0;
    start_game();
    return;
  }
  if (ControlWord.fire && fire_hold == 9) start_game();
}

void run_picture_pages() {}

void title_pictures_reloaded() {}

}  // namespace nova
