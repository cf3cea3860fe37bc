// SDL's own baseline frame (a keyed background twice, 200 rotated quads with a colour per vertex,
// 150 keyed sprites, a full-screen additive quad), drawn by nova and by SDL2's software renderer
// in the same run. The scene is the baseline program's, value for value; a check at start
// compares SDL's picture with the baseline's checksum.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_support.h"
#include "game/effects/sprite_drawing.h"
#include "render/blit.h"
#include "render/display.h"
#include "render/draw.h"
#include "sdl_support.h"

namespace {

using namespace nova;

// Draws one fixed scene with two renderers and times each whole frame and each of its parts.
// make_scene draws quads and sprites from a seeded generator, and scene() hands the same result to
// both sides, so the timings cover identical work. Ours and Sdl offer methods of the same names,
// which lets one macro produce the benchmarks for both. main draws an SDL frame and compares its
// checksum before any timing. The order of the random draws, the fill patterns and the drawing
// order all shape that picture, so changing one of them breaks the match with the baseline.
constexpr int W = 320, H = 480;
constexpr int kQuads = 200, kSprites = 150;
constexpr std::uint32_t kSceneSeed = 0x12345678u;
// FNV-1a of SDL's RGB565 picture of the whole frame, as the baseline program prints it.
constexpr std::uint64_t kBaselineChecksum = 0x79f3c914e31c0487ull;

// The state must start nonzero, because shifts and XORs of zero give zero for ever. The sequence
// depends only on the seed.
struct XorShift32 {
  std::uint32_t s;
  std::uint32_t next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  // The upper bound is excluded and must be greater than lo: range(0, 64) gives 0 to 63, while
  // equal bounds would divide by zero.
  int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo)); }
  // Keeps the top 24 bits, which a float holds exactly, and scales them by 2^-24, so the result
  // can be 0 but stays below 1.
  float unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
};

// Zero is the colour key, so a dark colour that rounds to 0 in RGB565 would turn into a hole. The
// substitute sets just the lowest bit of each channel.
std::uint16_t opaque565(int r, int g, int b) {
  const std::uint16_t c = rgb565(r, g, b);
  return c ? c : 0x0821;
}

// 16 x 16 tiles, one in five black, and a black diagonal speckle over the rest.
void fill_background(Surface& s) {
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const int tx = x >> 4, ty = y >> 4;
      // Tile (1, 1) gives 7 + 13 = 20, a multiple of 5, so it is black throughout; tile (1, 0)
      // gives 7 and keeps its colour except on the speckle.
      const bool hole = (tx * 7 + ty * 13) % 5 == 0 || (x * 3 + y * 5) % 11 == 0;
      s.at(x, y) = hole ? 0 : opaque565(x * 255 / (W - 1), y * 255 / (H - 1), ((tx + ty) & 1) ? 200 : 60);
    }
}

// A disc, diamond, hollow square or cross on black in every cell, shaded by distance.
std::uint16_t cell_pixel(int cell, int u, int v, int n) {
  const int dx = std::abs(2 * u + 1 - n), dy = std::abs(2 * v + 1 - n);
  bool inside = false;
  switch (cell % 4) {
    case 0:
      inside = dx * dx + dy * dy <= (n - 2) * (n - 2);
      break;
    case 1:
      inside = dx + dy <= n - 1;
      break;
    case 2:
      inside = std::max(dx, dy) >= n / 2;
      break;
    default:
      inside = std::min(dx, dy) <= n / 3;
      break;
  }
  if (!inside) return 0;
  const int shade = 255 - (dx + dy) * 96 / (2 * n);
  return opaque565((64 + (cell * 37) % 192) * shade / 255, (64 + (cell * 91) % 192) * shade / 255,
                   (64 + (cell * 53) % 192) * shade / 255);
}

// Cells are numbered row by row, the order in which make_scene turns a number back into a column
// and row. On a 256-pixel page, size 32 gives 64 cells and size 16 gives 256.
void fill_cells(Surface& s, int cell_size) {
  const int per_row = s.width / cell_size;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      s.at(x, y) = cell_pixel((y / cell_size) * per_row + x / cell_size, x % cell_size, y % cell_size, cell_size);
}

struct Quad {
  float x[4], y[4], u[4], v[4];
  std::uint8_t r[4], g[4], b[4], a[4];
  bool additive;
};

struct Scene {
  std::vector<Quad> quads;
  std::vector<Rect> sprite_src, sprite_dst;
};

// Every value comes from one generator, so adding, removing or reordering a draw changes
// everything after it.
Scene make_scene() {
  Scene sc;
  XorShift32 rng{kSceneSeed};
  const float pi2 = 6.28318530718f;
  for (int q = 0; q < kQuads; ++q) {
    Quad quad{};
    const float cx = rng.unit() * W, cy = rng.unit() * H, ang = rng.unit() * pi2;
    const int cell = rng.range(0, 64);
    // Cell 10 is column 2, row 1 of the 8 x 8 page, so its corner is u0 = 64 / 256 = 0.25 and v0 =
    // 32 / 256 = 0.125.
    const float u0 = static_cast<float>((cell % 8) * 32) / 256, v0 = static_cast<float>((cell / 8) * 32) / 256;
    const float u1 = u0 + 32.0f / 256, v1 = v0 + 32.0f / 256;
    // Corners go round the square from the top left, and the texture corners below follow the same
    // order. Both renderers rely on this when they split or fill the quad.
    const float ox[4] = {-16, 16, 16, -16}, oy[4] = {-16, -16, 16, 16};
    const float uu[4] = {u0, u1, u1, u0}, vv[4] = {v0, v0, v1, v1};
    const float c = std::cos(ang), s = std::sin(ang);
    for (int k = 0; k < 4; ++k) {
      // Rotates the corner about the quad's centre, then moves it there. Centres may lie near the
      // frame's edge, so some corners can fall outside it.
      quad.x[k] = cx + ox[k] * c - oy[k] * s;
      quad.y[k] = cy + ox[k] * s + oy[k] * c;
      quad.u[k] = uu[k];
      quad.v[k] = vv[k];
      quad.r[k] = static_cast<std::uint8_t>(rng.range(128, 256));
      quad.g[k] = static_cast<std::uint8_t>(rng.range(128, 256));
      quad.b[k] = static_cast<std::uint8_t>(rng.range(128, 256));
      quad.a[k] = static_cast<std::uint8_t>(rng.range(160, 256));
    }
    quad.additive = q % 2 == 0;
    sc.quads.push_back(quad);
  }
  for (int i = 0; i < kSprites; ++i) {
    // Positions reach past the edges on purpose of coverage: x = -8 leaves 8 columns outside on
    // the left, x = 311 leaves 7 on the right.
    const int x = rng.range(-8, W - 8), y = rng.range(-8, H - 8);
    const int idx = rng.range(0, 256);
    // Index 37 is column 5, row 2, giving {80, 32, 96, 48}; right and bottom are one past the last
    // pixel.
    sc.sprite_src.push_back({(idx % 16) * 16, (idx / 16) * 16, (idx % 16) * 16 + 16, (idx / 16) * 16 + 16});
    sc.sprite_dst.push_back({x, y, x + 16, y + 16});
  }
  return sc;
}

// Built on the first call and constant afterwards, so both renderers read the same values
// whichever asks first.
const Scene& scene() {
  static const Scene s = make_scene();
  return s;
}

// ---- nova: the game's presets and copies ----

constexpr int kBackground = 0, kSheet = SPRITE_PICTURE, kPage = TEX_SPRITE01;

struct Ours : nova_bench::NovaTarget {
  Ours() : NovaTarget(W, H) {
    Display.textures[kPage].emplace(256, 256);
    fill_cells(*Display.textures[kPage], 32);
    Display.pictures[kBackground].emplace(W, H);
    fill_background(*Display.pictures[kBackground]);
    Display.pictures[kSheet].emplace(256, 256);
    fill_cells(*Display.pictures[kSheet], 16);
  }
  void background() {
    copy_over_clear(picture_surface(kBackground), Rect{0, 0, W, H});
    blt_fast(back_buffer(), 0, 0, picture_surface(kBackground), Rect{0, 0, W, H}, true);
  }
  // SDL's ADD and BLEND on its nearest-sampled triangles are the presets PRESET_ADD and
  // PRESET_ALPHA; the quad page is keyed like every page of the game.
  void quads() {
    select_texture(kPage);
    for (const Quad& q : scene().quads) {
      set_render_preset(q.additive ? PRESET_ADD : PRESET_ALPHA);
      for (int k = 0; k < 4; ++k) {
        const std::uint32_t argb =
            std::uint32_t{q.a[k]} << 24 | std::uint32_t{q.r[k]} << 16 | std::uint32_t{q.g[k]} << 8 | q.b[k];
        QuadBatch[k] = QuadVertex{q.x[k], q.y[k], 0, 1, argb, 0, q.u[k], q.v[k]};
      }
      draw_quad();
    }
  }
  // The game's own trimming at the playfield's edges, then the one-to-one keyed copy.
  void sprites() {
    const Scene& s = scene();
    for (std::size_t i = 0; i < s.sprite_src.size(); ++i) {
      Rect dst = s.sprite_dst[i], src = s.sprite_src[i];
      clip_sprite_to_playfield(dst, src);
      blt_fast(back_buffer(), dst.left, dst.top, picture_surface(kSheet), src, true);
    }
  }
  void flash() { nova_bench::draw_flat_additive_quad(W, H); }
  void frame() {
    begin_scene();
    clear_for_frame();
    background();
    quads();
    sprites();
    flash();
    end_scene();
  }
};

Ours& ours() {
  static Ours o;
  return o;
}

// ---- SDL2's software renderer, as the baseline program draws it ----

struct Sdl : nova_bench::SdlTarget {
  SDL_Texture *bg = nullptr, *page = nullptr, *sheet = nullptr;
  std::vector<SDL_Vertex> vertices;  // four per quad
  SDL_Vertex flash_vertices[4];

  Sdl() : SdlTarget(W, H) {
    Surface background(W, H), page(256, 256), sheet(256, 256);
    fill_background(background);
    fill_cells(page, 32);
    fill_cells(sheet, 16);
    bg = nova_bench::keyed_texture(renderer, background);
    this->page = nova_bench::keyed_texture(renderer, page);
    this->sheet = nova_bench::keyed_texture(renderer, sheet);
    for (const Quad& q : scene().quads)
      for (int k = 0; k < 4; ++k)
        vertices.push_back(SDL_Vertex{{q.x[k], q.y[k]}, {q.r[k], q.g[k], q.b[k], q.a[k]}, {q.u[k], q.v[k]}});
    const float x[4] = {0, W, W, 0}, y[4] = {0, 0, H, H};
    for (int k = 0; k < 4; ++k) flash_vertices[k] = SDL_Vertex{{x[k], y[k]}, {0x40, 0x40, 0x40, 0x40}, {0, 0}};
  }
  void background() {
    for (int i = 0; i < 2; ++i) SDL_RenderCopy(renderer, bg, nullptr, nullptr);
  }
  void quads() {
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    const Scene& s = scene();
    for (std::size_t i = 0; i < s.quads.size(); ++i) {
      SDL_SetTextureBlendMode(page, s.quads[i].additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(renderer, page, &vertices[4 * i], 4, indices, 6);
    }
  }
  void sprites() {
    const Scene& s = scene();
    for (std::size_t i = 0; i < s.sprite_src.size(); ++i) {
      const Rect& a = s.sprite_src[i];
      const Rect& b = s.sprite_dst[i];
      const SDL_Rect src{a.left, a.top, 16, 16}, dst{b.left, b.top, 16, 16};
      SDL_RenderCopy(renderer, sheet, &src, &dst);
    }
  }
  void flash() {
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_ADD);
    SDL_RenderGeometry(renderer, nullptr, flash_vertices, 4, indices, 6);
  }
  void frame() {
    clear();
    background();
    quads();
    sprites();
    flash();
    flush();
  }
  std::uint64_t checksum() const {
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < H; ++y) {
      const auto* row =
          reinterpret_cast<const std::uint16_t*>(static_cast<const std::uint8_t*>(target->pixels) + y * target->pitch);
      for (int x = 0; x < W; ++x) {
        h ^= row[x];
        h *= 1099511628211ull;
      }
    }
    return h;
  }
};

Sdl& sdl() {
  static Sdl s;
  return s;
}

// Each renderer's frame and parts, as NAME_frame, NAME_clear, NAME_background and so on.
#define NOVA_SCENE_PARTS(NAME, R, GET)                                         \
  void NAME##_frame(benchmark::State& s) { nova_bench::time_frame(s, GET()); } \
  void NAME##_clear(benchmark::State& s) {                                     \
    nova_bench::time_part(s, GET(), [](R&) {});                                \
  }                                                                            \
  void NAME##_background(benchmark::State& s) {                                \
    nova_bench::time_part(s, GET(), [](R& r) { r.background(); });             \
  }                                                                            \
  void NAME##_quads(benchmark::State& s) {                                     \
    nova_bench::time_part(s, GET(), [](R& r) { r.quads(); });                  \
  }                                                                            \
  void NAME##_sprites(benchmark::State& s) {                                   \
    nova_bench::time_part(s, GET(), [](R& r) { r.sprites(); });                \
  }                                                                            \
  void NAME##_flash(benchmark::State& s) {                                     \
    nova_bench::time_part(s, GET(), [](R& r) { r.flash(); });                  \
  }

// The first argument prefixes the benchmark names and the last is the function that returns the
// renderer. The clear part has an empty body, leaving only what time_part itself does around a
// part.
NOVA_SCENE_PARTS(ours, Ours, ours)
NOVA_SCENE_PARTS(sdl, Sdl, sdl)

NOVA_REGISTER_BOTH(frame);
NOVA_REGISTER_BOTH(clear);
NOVA_REGISTER_BOTH(background);
NOVA_REGISTER_BOTH(quads);
NOVA_REGISTER_BOTH(sprites);
NOVA_REGISTER_BOTH(flash);

}  // namespace

// A checksum mismatch only warns, and the benchmarks still run. When untimed_frames returns true,
// the program ends without timing anything.
int main(int argc, char** argv) {
  Sdl& s = sdl();
  s.frame();
  if (s.checksum() != kBaselineChecksum)
    std::fprintf(stderr, "warning: SDL's picture (%016llx) is not the baseline program's (%016llx): not its scene\n",
                 static_cast<unsigned long long>(s.checksum()), static_cast<unsigned long long>(kBaselineChecksum));
  if (nova_bench::untimed_frames(ours(), s)) return 0;
  return nova_bench::run_with_ratios(argc, argv);
}
