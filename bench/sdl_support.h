// What the frame benchmarks share on SDL's side: textures made from nova's pictures.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "render/surface.h"

namespace nova_bench {

// SDL has no colour key on textures: the key (black) becomes alpha 0 and the blend mode BLEND.
inline SDL_Texture* keyed_texture(SDL_Renderer* r, const nova::Surface& s) {
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 16, SDL_PIXELFORMAT_RGB565);
  for (int y = 0; y < s.height; ++y)
    std::memcpy(static_cast<std::uint8_t*>(surf->pixels) + y * surf->pitch, s.row(y),
                static_cast<std::size_t>(s.width) * 2);
  SDL_SetColorKey(surf, SDL_TRUE, 0);
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, surf);
  SDL_FreeSurface(surf);
  return t;
}

// An RGB565 target of SDL's software renderer, without a window, and the calls every frame
// makes: clear to black, and the flush that draws what SDL has queued.
struct SdlTarget {
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;

  SdlTarget(int width, int height) {
    target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, SDL_PIXELFORMAT_RGB565);
    renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) {
      std::fprintf(stderr, "SDL software renderer: %s\n", SDL_GetError());
      std::exit(1);
    }
  }
  void clear() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  void flush() { SDL_RenderFlush(renderer); }
  void begin() {}
  void end() { flush(); }
  const void* pixels() const { return target->pixels; }
};

}  // namespace nova_bench
