// The drawing device: its render states, the eleven presets, texture selection and the
// primitives, handed to the software rasterizer.
#include "render/draw.h"

#include <algorithm>

#include "render/display.h"
#include "render/draw_log.h"
#include "render/pixel_work.h"
#include "render/raster.h"

namespace nova {

QuadVertex QuadBatch[4];

namespace {

// The device's render states, with the values a freshly created device starts from.
RenderStates device_states;
// The texture handle select_texture took last (texture slot + 1; 0 = none). Kept across frames;
// reset when the display objects are released.
int current_texture = 0;
int current_preset = -1;  // the last preset set, for the draw log
bool in_scene = false;

raster::BlendKind blend_kind(const RenderStates& s) {
  if (!s.alpha_blend) return raster::BlendKind::Opaque;
  if (s.src_blend == BLEND_SRCALPHA && s.dest_blend == BLEND_ONE) return raster::BlendKind::Add;
  if (s.src_blend == BLEND_SRCALPHA && s.dest_blend == BLEND_INVSRCALPHA) return raster::BlendKind::Alpha;
  if (s.src_blend == BLEND_ZERO && s.dest_blend == BLEND_ZERO) return raster::BlendKind::Black;
  // (one, zero) is plain drawing; no preset produces any other pair.
  return raster::BlendKind::Opaque;
}

raster::Pipeline pipeline() {
  const RenderStates& s = device_states;
  raster::Pipeline p;
  const Surface* page = s.texture_handle > 0 ? texture_surface(s.texture_handle - 1) : nullptr;
  if (page && page->width == TEXTURE_PAGE_SIZE && page->height == TEXTURE_PAGE_SIZE) p.texels = page->pixels.data();
  p.linear = s.texture_mag == MAG_LINEAR;
  p.colour_key = s.color_key;
  p.blend = blend_kind(s);
  p.gouraud = s.shade == SHADE_GOURAUD;
  p.cull = s.cull == CULL_CW    ? raster::Cull::Clockwise
           : s.cull == CULL_CCW ? raster::Cull::CounterClockwise
                                : raster::Cull::None;
  return p;
}

// The device draws only inside a scene, onto the back buffer, clipped to the viewport.
// Without pixel work nothing is drawn: the primitives change no state of their own.
bool target(raster::Target& t) {
  if (!pixel_work()) return false;
  Surface* bb = back_buffer();
  if (!in_scene || !Display.device3d || !bb) return false;
  t.surface = bb;
  t.clip_width = Display.viewport_width > 0 ? std::min(bb->width, Display.viewport_width) : bb->width;
  t.clip_height = bb->height;
  return true;
}

// One row of the preset table; -1 leaves a state as it was.
struct Preset {
  int texture_perspective, texture_mag;
  bool textured;  // TEXTUREHANDLE = the current handle, else 0
  int alpha_blend, src_blend, dest_blend, fill;
};

constexpr int KEEP = -1;
constexpr Preset kPresets[11] = {
    {1, MAG_NEAREST, true, 0, KEEP, KEEP, FILL_SOLID},                         // PRESET_OPAQUE
    {1, MAG_LINEAR, true, 1, BLEND_SRCALPHA, BLEND_ONE, FILL_SOLID},           // PRESET_ADD_LINEAR
    {KEEP, KEEP, false, 1, BLEND_SRCALPHA, BLEND_ONE, FILL_SOLID},             // PRESET_ADD_FLAT
    {0, MAG_NEAREST, true, 1, BLEND_SRCALPHA, BLEND_INVSRCALPHA, FILL_SOLID},  // PRESET_ALPHA
    {1, MAG_NEAREST, true, 1, BLEND_SRCALPHA, BLEND_ONE, FILL_SOLID},          // PRESET_ADD
    {0, MAG_LINEAR, true, 1, BLEND_SRCALPHA, BLEND_INVSRCALPHA, FILL_SOLID},   // PRESET_ALPHA_LINEAR
    {0, MAG_LINEAR, true, 0, BLEND_SRCALPHA, BLEND_INVSRCALPHA, FILL_SOLID},   // PRESET_OPAQUE_LINEAR
    {KEEP, KEEP, false, 1, BLEND_SRCALPHA, BLEND_ONE, FILL_WIREFRAME},         // PRESET_WIRE_ADD
    {KEEP, KEEP, false, 1, BLEND_SRCALPHA, BLEND_INVSRCALPHA, FILL_SOLID},     // PRESET_ALPHA_FLAT
    {1, MAG_NEAREST, true, 1, BLEND_SRCALPHA, BLEND_INVSRCALPHA, FILL_SOLID},  // PRESET_ALPHA_PERSP
    {0, MAG_LINEAR, true, 1, BLEND_ZERO, BLEND_ZERO, FILL_SOLID},              // PRESET_SILHOUETTE
};

void set_if(int value, int& state) {
  if (value != KEEP) state = value;
}

}  // namespace

void reset_quad_batch() {
  for (QuadVertex& v : QuadBatch) {
    v.sx = v.sy = v.sz = 0;
    v.rhw = 1.0f;
  }
}

int select_texture(int slot) {
  if (!texture_surface(slot)) return 0;
  current_texture = slot + 1;
  return 1;
}

void select_texture_handle_reset() { current_texture = 0; }

void reset_device_states() {
  device_states = RenderStates{};
  in_scene = false;
}

const RenderStates& render_states() { return device_states; }

void set_render_preset(int preset) {
  if (preset < 0 || preset > 10) return;
  current_preset = preset;
  const Preset& p = kPresets[preset];
  RenderStates& s = device_states;
  s.cull = CULL_NONE;
  s.shade = SHADE_GOURAUD;
  s.color_key = true;
  s.fill = p.fill;
  if (p.texture_perspective != KEEP) s.texture_perspective = p.texture_perspective != 0;
  set_if(p.texture_mag, s.texture_mag);
  s.texture_handle = p.textured ? current_texture : 0;
  s.alpha_blend = p.alpha_blend != 0;
  set_if(p.src_blend, s.src_blend);
  set_if(p.dest_blend, s.dest_blend);
  s.modulate = true;
}

void draw_quad() {
  if (draw_log_on()) log_vertices("quad", current_preset, current_texture - 1, QuadBatch, 4);
  raster::Target t;
  if (!target(t)) return;
  const raster::Pipeline p = pipeline();
  if (device_states.fill == FILL_WIREFRAME) {
    // The outline of the quad: its four sides, each corner drawn once.
    for (int i = 0; i < 4; ++i) raster::draw_line(t, p, QuadBatch[i], QuadBatch[(i + 1) % 4]);
    return;
  }
  raster::fill_quad(t, p, QuadBatch);
}

void draw_point() {
  if (draw_log_on()) log_vertices("point", current_preset, current_texture - 1, QuadBatch, 1);
  raster::Target t;
  if (!target(t)) return;
  raster::draw_point(t, pipeline(), QuadBatch[0]);
}

void draw_line_strip(const QuadVertex* vertices, int count) {
  if (draw_log_on()) log_vertices("line_strip", current_preset, current_texture - 1, vertices, count);
  raster::Target t;
  if (!target(t) || !vertices) return;
  const raster::Pipeline p = pipeline();
  for (int i = 0; i + 1 < count; ++i) raster::draw_line(t, p, vertices[i], vertices[i + 1]);
}

void draw_triangle_strip(const QuadVertex* vertices, int count) {
  if (draw_log_on()) log_vertices("triangle_strip", current_preset, current_texture - 1, vertices, count);
  raster::Target t;
  if (!target(t) || !vertices) return;
  const raster::Pipeline p = pipeline();
  if (device_states.fill == FILL_WIREFRAME) {
    // Every edge of the strip's triangles, each once.
    for (int i = 0; i + 1 < count; ++i) raster::draw_line(t, p, vertices[i], vertices[i + 1]);
    for (int i = 0; i + 2 < count; ++i) raster::draw_line(t, p, vertices[i], vertices[i + 2]);
    return;
  }
  for (int i = 0; i + 2 < count; ++i) raster::fill_triangle(t, p, vertices[i], vertices[i + 1], vertices[i + 2]);
}

void begin_scene() {
  if (Display.device3d) in_scene = true;
}

void end_scene() { in_scene = false; }

}  // namespace nova
