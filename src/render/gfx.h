// Picture files (.gfx) and the file-to-surface tables of the title and play sets.
#pragma once
#include "render/surface.h"

namespace nova {

// Load a .gfx picture into the top-left corner of surface; 1 on success. On any failure the
// surface keeps what it held.
int load_gfx_file(Surface* surface, const char* name);
// Load through TEX_STAGING into a texture slot.
void load_texture(int slot, const char* name);
int load_title_pictures();
// Which of the play set's alternative pictures to load: the game decides from its clocks.
struct PlayPictures {
  bool boss_pages = false;    // the boss phase's texture pages in place of the stage's
  bool boss_sprites = false;  // the boss's own sprite page (the boss phase before its ending)
  bool monitor = false;       // the pre-boss scene's monitor in place of the sixth ground page
  bool boss_ground = false;   // the boss phase's ground in place of the seventh page
};
void reload_play_pictures(const PlayPictures& pictures);
void restore_lost_surfaces();

}  // namespace nova
