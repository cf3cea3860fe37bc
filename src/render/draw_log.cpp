// The text of the draw log: which surface, which rectangles, which vertices.
#include "render/draw_log.h"

#include "render/display.h"

namespace nova {

namespace {

// Writes drawing, copy and fill calls as lines of text to a stream supplied from outside. The
// stream pointer is the only state: set_draw_log replaces it, and the log functions return at once
// while it is null. Nothing here opens, closes or flushes it, so the caller must keep it open
// until it sets another or null.
std::FILE* log_file = nullptr;

// The surface as the game names it: back, primary, texture N or picture N.
void surface_name(const Surface* s, char* out, std::size_t size) {
  // Tested first because a missing back buffer or empty slot is also null and would match below.
  if (s == nullptr) {
    std::snprintf(out, size, "none");
    return;
  }
  if (s == back_buffer()) {
    std::snprintf(out, size, "back");
    return;
  }
  if (Display.primary && s == &*Display.primary) {
    std::snprintf(out, size, "primary");
    return;
  }
  for (int i = 0; i < TEXTURE_SLOT_COUNT; ++i) {
    if (s == texture_surface(i)) {
      std::snprintf(out, size, "texture%d", i);
      return;
    }
  }
  for (int i = 0; i < PICTURE_SURFACE_COUNT; ++i) {
    if (s == picture_surface(i)) {
      std::snprintf(out, size, "picture%d", i);
      return;
    }
  }
  std::snprintf(out, size, "other");
}

}  // namespace

void set_draw_log(std::FILE* file) { log_file = file; }
bool draw_log_on() { return log_file != nullptr; }

void log_vertices(const char* operation, int preset, int texture, const QuadVertex* v, int count) {
  if (!log_file) return;
  std::fprintf(log_file, "%s preset=%d texture=%d", operation, preset, texture);
  for (int i = 0; i < count && v; ++i) {
    std::fprintf(log_file, " (%.9g,%.9g uv %.9g,%.9g #%08X)", static_cast<double>(v[i].sx),
                 static_cast<double>(v[i].sy), static_cast<double>(v[i].tu), static_cast<double>(v[i].tv),
                 static_cast<unsigned>(v[i].color));
  }
  std::fputc('\n', log_file);
}

void log_copy(const char* operation, const Surface* dst, const Rect& d, const Surface* src, const Rect& s, bool keyed,
              int drawn) {
  if (!log_file) return;
  char dst_name[24], src_name[24];
  surface_name(dst, dst_name, sizeof dst_name);
  surface_name(src, src_name, sizeof src_name);
  std::fprintf(log_file, "%s %s (%d,%d,%d,%d) -> %s (%d,%d,%d,%d) key=%d drawn=%d\n", operation, src_name, s.left,
               s.top, s.right, s.bottom, dst_name, d.left, d.top, d.right, d.bottom, keyed ? 1 : 0, drawn);
}

void log_fill(const Surface* dst, const Rect& r, std::uint16_t colour, int drawn) {
  if (!log_file) return;
  char dst_name[24];
  surface_name(dst, dst_name, sizeof dst_name);
  std::fprintf(log_file, "fill %s (%d,%d,%d,%d) colour=0x%04X drawn=%d\n", dst_name, r.left, r.top, r.right, r.bottom,
               colour, drawn);
}

}  // namespace nova
