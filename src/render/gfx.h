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
void reload_play_pictures();
void restore_lost_surfaces();

}  // namespace nova
