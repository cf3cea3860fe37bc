// The sprite drawing model: the shared four-vertex QuadBatch, texture selection, the eleven
// render presets, and the quad, point, line-strip and triangle-strip primitives.
#pragma once
#include <cstdint>

namespace nova {

// One pre-transformed, pre-lit vertex (32 bytes, this field order).
struct QuadVertex {
  float sx = 0, sy = 0, sz = 0, rhw = 1.0f;
  std::uint32_t color = 0;  // 0xAARRGGBB
  std::uint32_t specular = 0;
  float tu = 0, tv = 0;  // 0..1 across the 256-texel page
};
static_assert(sizeof(QuadVertex) == 32);

// Vertex 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left; drawn as a triangle fan.
extern QuadVertex QuadBatch[4];
void reset_quad_batch();  // sx = sy = sz = 0, rhw = 1 in all four

enum RenderPreset {
  PRESET_OPAQUE = 0,
  PRESET_ADD_LINEAR = 1,
  PRESET_ADD_FLAT = 2,
  PRESET_ALPHA = 3,
  PRESET_ADD = 4,
  PRESET_ALPHA_LINEAR = 5,
  PRESET_OPAQUE_LINEAR = 6,
  PRESET_WIRE_ADD = 7,
  PRESET_ALPHA_FLAT = 8,
  PRESET_ALPHA_PERSP = 9,
  PRESET_SILHOUETTE = 10,
};

int select_texture(int slot);   // 1 on success, 0 when the slot has no page (handle unchanged)
void set_render_preset(int preset);  // other values do nothing
void select_texture_handle_reset();  // current handle = 0 (the pages are released)
void draw_quad();               // the QuadBatch as a triangle fan onto the back buffer
void draw_point();              // QuadBatch[0] as one point
void draw_line_strip(const QuadVertex* vertices, int count);
void draw_triangle_strip(const QuadVertex* vertices, int count);

// Frame scene bracket; drawing outside it is skipped, as the device would refuse it.
void begin_scene();
void end_scene();

}  // namespace nova
