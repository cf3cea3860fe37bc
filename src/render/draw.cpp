// The sprite drawing model (stand-in until the rasterizer lands: state only, nothing drawn).
#include "render/draw.h"

#include "render/display.h"

namespace nova {

QuadVertex QuadBatch[4];

namespace {
int current_texture = 0;
}

void reset_quad_batch() {
  for (QuadVertex& v : QuadBatch) {
    v.sx = v.sy = v.sz = 0;
    v.rhw = 1.0f;
  }
}

int select_texture(int slot) {
  if (!texture_surface(slot)) return 0;
  current_texture = slot;
  return 1;
}
void select_texture_handle_reset() { current_texture = 0; }
void set_render_preset(int) {}
void draw_quad() {}
void draw_point() {}
void draw_line_strip(const QuadVertex*, int) {}
void draw_triangle_strip(const QuadVertex*, int) {}
void begin_scene() {}
void end_scene() {}

}  // namespace nova
