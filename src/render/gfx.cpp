// Picture files (stand-in until the .gfx loader lands: every load fails, surfaces stay blank).
#include "render/gfx.h"

namespace nova {

int load_gfx_file(Surface*, const char*) { return 0; }
void load_texture(int, const char*) {}
int load_title_pictures() { return 1; }
void reload_play_pictures() {}
void restore_lost_surfaces() {}

}  // namespace nova
