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

// The device's render states (the values of a freshly created device as defaults). Presets are
// the only way the game changes them; each preset sets only the states of its table row.
enum CullMode { CULL_NONE = 1, CULL_CW = 2, CULL_CCW = 3 };
enum ShadeMode { SHADE_FLAT = 1, SHADE_GOURAUD = 2 };
enum FillMode { FILL_POINT = 1, FILL_WIREFRAME = 2, FILL_SOLID = 3 };
enum TextureMag { MAG_NEAREST = 1, MAG_LINEAR = 2 };
enum BlendFactor { BLEND_ZERO = 1, BLEND_ONE = 2, BLEND_SRCALPHA = 5, BLEND_INVSRCALPHA = 6 };

struct RenderStates {
  int cull = CULL_CCW;
  int shade = SHADE_GOURAUD;
  bool color_key = false;
  int fill = FILL_SOLID;
  bool texture_perspective = false;  // no visible effect with pre-transformed vertices
  int texture_mag = MAG_NEAREST;
  int texture_handle = 0;  // texture slot + 1; 0 draws the vertex colour alone
  bool alpha_blend = false;
  int src_blend = BLEND_ONE;
  int dest_blend = BLEND_ZERO;
  bool modulate = true;  // texel times vertex colour, the only texture blend in use
};

int select_texture(int slot);        // 1 on success, 0 when the slot has no page (handle unchanged)
void set_render_preset(int preset);  // other values do nothing
void select_texture_handle_reset();  // current handle = 0 (the pages are released)
// A new device: default render states, no scene open. Called when the device is created.
void reset_device_states();
const RenderStates& render_states();
void draw_quad();   // the QuadBatch as a triangle fan onto the back buffer
void draw_point();  // QuadBatch[0] as one point
void draw_line_strip(const QuadVertex* vertices, int count);
void draw_triangle_strip(const QuadVertex* vertices, int count);

// Frame scene bracket; drawing outside it is skipped, as the device would refuse it.
void begin_scene();
void end_scene();

}  // namespace nova
