// A busy play frame on the 320 x 480 back buffer, part by part, drawn by nova's rasterizer and,
// for comparison in the same run, by SDL2's software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_support.h"
#include "render/blit.h"
#include "render/display.h"
#include "render/draw.h"
#include "render/raster.h"
#include "sdl_support.h"

namespace {

using namespace nova;

// Both renderers' targets, the scenery pages and the range of the debris positions take their size
// from these two, so the comparison stays like for like if they change.
constexpr int kWidth = 320, kHeight = 480;
constexpr int kQuads = 200, kCopies = 150;

// The frame's content, fixed by a small generator so that both renderers draw the same thing.
struct Sprite {
  float x[4], y[4], u[4], v[4];  // corners 0..3 in quad order, texture in page units
  // Packed with alpha in the top byte, then red, green and blue; Sdl::quads takes it apart again
  // in that order.
  std::uint32_t colour;
  bool additive;
};
struct Copy {
  int x, y;
  Rect src;
};

struct Scene {
  std::vector<Sprite> sprites;
  std::vector<Copy> copies;
};

// The product wraps modulo 2^32 by unsigned arithmetic. The low eight bits are dropped because
// they repeat after short periods in such a generator, which leaves 0 to 65535. Each call advances
// the seed, so adding or moving a call changes everything drawn after it.
std::uint32_t next(std::uint32_t& seed) {
  seed = seed * 1103515245u + 12345u;
  return (seed >> 8) & 0xFFFF;
}

// A round sprite in each 32 x 32 cell of the page (black corners, about 60 % covered), a
// scenery page with black gaps, and a sheet of 16 x 16 debris cells.
void paint_page(Surface& page) {
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const int cx = x % 32 - 16, cy = y % 32 - 16;
      const bool in = cx * cx + cy * cy < 14 * 14;
      // The factors keep each channel within a byte: red ends at 80 + 31 * 5 = 235, green at 60 +
      // 31 * 6 = 246, and blue falls from 200 to 60 across the eight columns.
      page.at(x, y) = in ? rgb565(80 + (x % 32) * 5, 60 + (y % 32) * 6, 200 - (x / 32) * 20) : 0;
    }
}
void paint_scenery(Surface& s, int phase) {
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      // Gaps are 40 x 60 blocks along diagonals, one diagonal in five. The phase moves them: the
      // top left block is a gap in page 0 (0 % 5) but solid in page 1 (1 % 5), so the two pages do
      // not have their holes in the same place.
      const bool gap = ((x / 40 + y / 60 + phase) % 5) == 0;
      s.at(x, y) = gap ? 0 : rgb565(40 + x % 64, 80 + y % 96, 60 + phase * 30);
    }
}
void paint_sheet(Surface& s) {
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const int cx = x % 16 - 8, cy = y % 16 - 8;
      // Inside the disc cx runs from -5 to 5, so green stays between 70 and 170.
      s.at(x, y) = cx * cx + cy * cy < 36 ? rgb565(255, 120 + cx * 10, 40) : 0;
    }
}

Scene make_scene() {
  Scene s;
  std::uint32_t seed = 12345;
  for (int i = 0; i < kQuads; ++i) {
    Sprite sp;
    // Centres run from -10 to 329 and from -10 to 489, so some sprites hang over the edges and
    // clipping is part of the load.
    const float cx = static_cast<float>(next(seed) % 340) - 10, cy = static_cast<float>(next(seed) % 500) - 10;
    const float a = static_cast<float>(next(seed) % 360) * 0.0174533f;
    // Half a side is 16 pixels, so the turned quad is 32 x 32, the size of one page cell. At 90
    // degrees c is about 0 and sn 16, and corner 0 lands at (cx + 16, cy - 16).
    const float c = std::cos(a) * 16, sn = std::sin(a) * 16;
    const float dx[4] = {-1, 1, 1, -1}, dy[4] = {-1, -1, 1, 1};
    const int cell = i % 64;
    // One cell is 32 / 256 = 0.125 of the page. Sprite 10 takes column 2, row 1: u0 = 0.25, v0 =
    // 0.125.
    const float u0 = static_cast<float>(cell % 8) * 0.125f, v0 = static_cast<float>(cell / 8) * 0.125f;
    for (int k = 0; k < 4; ++k) {
      sp.x[k] = cx + dx[k] * c - dy[k] * sn;
      sp.y[k] = cy + dx[k] * sn + dy[k] * c;
      // The texture corners follow the unturned offsets, so the picture rotates with its quad.
      sp.u[k] = u0 + (dx[k] > 0 ? 0.125f : 0);
      sp.v[k] = v0 + (dy[k] > 0 ? 0.125f : 0);
    }
    sp.additive = i % 2 == 0;
    const std::uint32_t g = 96 + next(seed) % 160;
    // An additive sprite carries its strength g in all four bytes, a translucent one is white with
    // g as alpha: g = 128 gives 0x80808080 or 0x80FFFFFF.
    sp.colour = sp.additive ? (g << 24 | g << 16 | g << 8 | g) : (g << 24 | 0xFFFFFF);
    s.sprites.push_back(sp);
  }
  for (int i = 0; i < kCopies; ++i) {
    const int cell = static_cast<int>(next(seed) % 32);
    // Braces evaluate left to right, so x takes its random number before y on any compiler. The
    // ranges stop 16 short of the edges, which keeps every copy wholly inside the target. Cell 20
    // gives the source rectangle 64, 16, 80, 32, with right and bottom exclusive.
    s.copies.push_back({static_cast<int>(next(seed) % (kWidth - 16)), static_cast<int>(next(seed) % (kHeight - 16)),
                        Rect{(cell % 16) * 16, (cell / 16) * 16, (cell % 16) * 16 + 16, (cell / 16) * 16 + 16}});
  }
  return s;
}

const Scene& scene() {
  static const Scene s = make_scene();
  return s;
}

// ---- nova's rasterizer ----

struct Ours : nova_bench::NovaTarget {
  Ours() : NovaTarget(kWidth, kHeight) {
    Display.textures[2].emplace(256, 256);
    paint_page(*Display.textures[2]);
    for (int i = 0; i < 2; ++i) {
      Display.pictures[i].emplace(kWidth, kHeight);
      paint_scenery(*Display.pictures[i], i);
    }
    Display.pictures[12].emplace(256, 32);
    paint_sheet(*Display.pictures[12]);
  }
  void pages() {
    const Rect all{0, 0, kWidth, kHeight};
    copy_over_clear(picture_surface(0), all);
    blt_fast(back_buffer(), 0, 0, picture_surface(1), all, true);
  }
  void quads(bool additive) {
    select_texture(2);
    set_render_preset(additive ? PRESET_ADD_LINEAR : PRESET_ALPHA);
    for (const Sprite& sp : scene().sprites) {
      if (sp.additive != additive) continue;
      for (int k = 0; k < 4; ++k) QuadBatch[k] = QuadVertex{sp.x[k], sp.y[k], 0, 1, sp.colour, 0, sp.u[k], sp.v[k]};
      draw_quad();
    }
  }
  void copies() {
    for (const Copy& c : scene().copies) blt_fast(back_buffer(), c.x, c.y, picture_surface(12), c.src, true);
  }
  void flat() { nova_bench::draw_flat_additive_quad(kWidth, kHeight); }
  void frame() {
    begin_scene();
    clear_for_frame();
    pages();
    quads(true);
    quads(false);
    copies();
    flat();
    end_scene();
  }
};

Ours& ours() {
  static Ours o;
  return o;
}

// ---- SDL2's software renderer ----

struct Sdl : nova_bench::SdlTarget {
  SDL_Texture *page = nullptr, *scenery[2] = {nullptr, nullptr}, *sheet = nullptr;

  Sdl() : SdlTarget(kWidth, kHeight) {
    Surface p(256, 256), sheet_pixels(256, 32);
    paint_page(p);
    paint_sheet(sheet_pixels);
    page = nova_bench::keyed_texture(renderer, p);
    SDL_SetTextureScaleMode(page, SDL_ScaleModeLinear);
    for (int i = 0; i < 2; ++i) {
      Surface s(kWidth, kHeight);
      paint_scenery(s, i);
      scenery[i] = nova_bench::keyed_texture(renderer, s);
    }
    sheet = nova_bench::keyed_texture(renderer, sheet_pixels);
  }
  void pages() {
    for (SDL_Texture* t : scenery) SDL_RenderCopy(renderer, t, nullptr, nullptr);
  }
  void quads(bool additive) {
    SDL_SetTextureBlendMode(page, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    for (const Sprite& sp : scene().sprites) {
      if (sp.additive != additive) continue;
      SDL_Vertex v[4];
      const SDL_Color c{static_cast<Uint8>(sp.colour >> 16), static_cast<Uint8>(sp.colour >> 8),
                        static_cast<Uint8>(sp.colour), static_cast<Uint8>(sp.colour >> 24)};
      for (int k = 0; k < 4; ++k) v[k] = SDL_Vertex{{sp.x[k], sp.y[k]}, c, {sp.u[k], sp.v[k]}};
      SDL_RenderGeometry(renderer, page, v, 4, indices, 6);
    }
  }
  void copies() {
    SDL_SetTextureBlendMode(sheet, SDL_BLENDMODE_BLEND);
    for (const Copy& c : scene().copies) {
      const SDL_Rect src{c.src.left, c.src.top, 16, 16}, dst{c.x, c.y, 16, 16};
      SDL_RenderCopy(renderer, sheet, &src, &dst);
    }
  }
  void flat() {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_ADD);
    const SDL_Color c{0x40, 0x40, 0x40, 0x40};
    const SDL_Vertex v[4] = {
        {{0, 0}, c, {0, 0}}, {{kWidth, 0}, c, {0, 0}}, {{kWidth, kHeight}, c, {0, 0}}, {{0, kHeight}, c, {0, 0}}};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, nullptr, v, 4, indices, 6);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  }
  void frame() {
    clear();
    pages();
    quads(true);
    quads(false);
    copies();
    flat();
    flush();
  }
};

Sdl& sdl() {
  static Sdl s;
  return s;
}

// The whole frame through each family of span loops (the default one is ours_frame).
void frame_with(benchmark::State& s, raster::SpanPath path) {
  const raster::SpanPath before = raster::span_path();
  if (!raster::use_span_path(path)) {
    s.SkipWithError("this processor cannot run these span loops");
    return;
  }
  Ours& r = ours();
  for (auto _ : s) {
    r.frame();
    benchmark::ClobberMemory();
  }
  raster::use_span_path(before);
}
void ours_frame_vector_loops(benchmark::State& s) { frame_with(s, raster::SpanPath::Vector); }
void ours_frame_avx2_loops(benchmark::State& s) { frame_with(s, raster::SpanPath::Avx2); }
void ours_frame_reference_loops(benchmark::State& s) { frame_with(s, raster::SpanPath::Reference); }

// Each renderer's frame and parts, as NAME_frame, NAME_clear, NAME_page_copies and so on.
#define NOVA_PARTS(NAME, R, GET)                                               \
  void NAME##_frame(benchmark::State& s) { nova_bench::time_frame(s, GET()); } \
  void NAME##_clear(benchmark::State& s) {                                     \
    nova_bench::time_part(s, GET(), [](R&) {});                                \
  }                                                                            \
  void NAME##_page_copies(benchmark::State& s) {                               \
    nova_bench::time_part(s, GET(), [](R& r) { r.pages(); });                  \
  }                                                                            \
  void NAME##_quads_additive_bilinear(benchmark::State& s) {                   \
    nova_bench::time_part(s, GET(), [](R& r) { r.quads(true); });              \
  }                                                                            \
  void NAME##_quads_translucent(benchmark::State& s) {                         \
    nova_bench::time_part(s, GET(), [](R& r) { r.quads(false); });             \
  }                                                                            \
  void NAME##_sprite_copies(benchmark::State& s) {                             \
    nova_bench::time_part(s, GET(), [](R& r) { r.copies(); });                 \
  }                                                                            \
  void NAME##_flat_additive_quad(benchmark::State& s) {                        \
    nova_bench::time_part(s, GET(), [](R& r) { r.flat(); });                   \
  }

// The prefixes matter: RatioReporter pairs ours_X with sdl_X by name. The clear part has an empty
// body, so its time can be subtracted from another part's to see that part alone.
NOVA_PARTS(ours, Ours, ours)
NOVA_PARTS(sdl, Sdl, sdl)

// The memory-traffic limit of the busy frame: memcpy moving as many bytes as the frame reads and
// writes (about 2.7 MB: the first page copy reading its source and writing the rows the clear
// left to it, the second reading its source and the pixels below, every quad's and sprite's
// texels and pixels, and the flat quad's read and write; 3.3 MB before the clear was left to the
// first copy), half of it read and half written. The two buffers sit 1088 bytes apart modulo
// 4096; at the same offset this processor's memcpy is much slower (memory_limit_same_offset, for
// comparison).
constexpr std::size_t kFrameTraffic = 3300000 - 2 * kWidth * kHeight * sizeof(std::uint16_t);

void copy_traffic(benchmark::State& state, std::size_t apart) {
  const std::size_t bytes = kFrameTraffic / 2;
  std::vector<unsigned char> from(bytes + 8192, 1), to(bytes + 8192, 2);
  auto page = [](unsigned char* p) { return p + (4096 - reinterpret_cast<std::uintptr_t>(p) % 4096) % 4096; };
  unsigned char* const src = page(from.data());
  unsigned char* const dst = page(to.data()) + apart;
  for (auto _ : state) {
    std::memcpy(dst, src, bytes);
    benchmark::DoNotOptimize(dst);
    benchmark::ClobberMemory();
  }
}
void memory_limit(benchmark::State& state) { copy_traffic(state, 1088); }
void memory_limit_same_offset(benchmark::State& state) { copy_traffic(state, 0); }

NOVA_REGISTER_BOTH(frame);
NOVA_REGISTER(memory_limit);
NOVA_REGISTER(memory_limit_same_offset);
NOVA_REGISTER(ours_frame_vector_loops);
NOVA_REGISTER(ours_frame_avx2_loops);
NOVA_REGISTER(ours_frame_reference_loops);
NOVA_REGISTER_BOTH(clear);
NOVA_REGISTER_BOTH(page_copies);
NOVA_REGISTER_BOTH(quads_additive_bilinear);
NOVA_REGISTER_BOTH(quads_translucent);
NOVA_REGISTER_BOTH(sprite_copies);
NOVA_REGISTER_BOTH(flat_additive_quad);

}  // namespace

int main(int argc, char** argv) {
  // Evaluating the arguments builds both renderers before any benchmark starts, so painting the
  // pages is never timed. For instruction counts this set-up is in both runs and cancels in the
  // subtraction.
  if (nova_bench::untimed_frames(ours(), sdl())) return 0;
  return nova_bench::run_with_ratios(argc, argv);
}
