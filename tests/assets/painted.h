// Pictures painted once per test run and shared by the tests that look at their pixels.
#pragma once
#include <map>
#include <string>

#include "gfx_writer.h"
#include "image.h"
#include "pictures.h"

namespace nova::assets {

inline const RgbPicture& painted(const std::string& name) {
  static std::map<std::string, RgbPicture> cache;
  auto it = cache.find(name);
  if (it == cache.end()) it = cache.emplace(name, to_picture(paint_picture(name))).first;
  return it->second;
}

// True when the pixel shows in the game: its 16-bit form is not the transparent 0.
inline bool shows(const RgbPicture& p, int x, int y) {
  const std::uint8_t* px = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
  return to_rgb565(px[0], px[1], px[2]) != 0;
}

}  // namespace nova::assets
