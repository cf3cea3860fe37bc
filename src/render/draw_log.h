// The drawing calls of one frame as text (the --draw-log of the command line): quads, points,
// strips, copies and fills, one line each, in the order they are made.
#pragma once
#include <cstdint>
#include <cstdio>

#include "render/draw.h"
#include "render/surface.h"

namespace nova {

// Every drawing call writes its line into `file` while it is set; null stops the log.
void set_draw_log(std::FILE* file);
bool draw_log_on();

// The lines themselves, written by the drawing and copying operations.
void log_vertices(const char* operation, int preset, int texture, const QuadVertex* v, int count);
void log_copy(const char* operation, const Surface* dst, const Rect& dst_rect, const Surface* src, const Rect& src_rect,
              bool keyed, int drawn);
void log_fill(const Surface* dst, const Rect& rect, std::uint16_t colour, int drawn);

}  // namespace nova
