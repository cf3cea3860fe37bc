// Shared look of the painters: helpers that are not templates.
#include "art.h"

#include <algorithm>
#include <map>
#include <vector>

#include "pictures.h"
#include "sprites.h"

namespace nova::assets {

Canvas around(const Canvas& cv, Vec2 c, float r) {
  Canvas out = cv;
  const Vec2 pc = cv.to_pixel(c);
  const float pr = r * cv.scale + 2;
  out.clip =
      intersect(cv.clip, {static_cast<int>(std::floor(pc.x - pr)), static_cast<int>(std::floor(pc.y - pr)),
                          static_cast<int>(std::ceil(pc.x + pr)) + 1, static_cast<int>(std::ceil(pc.y + pr)) + 1});
  return out;
}

void put_cell(Image& dst, const std::string& page, const std::string& name, int x, int y, int scale) {
  static std::map<std::string, Image> pages;
  const Cell* c = nullptr;
  // The loop has no break, so the last of several matching cells wins.
  for (const Cell& k : cell_table())
    if (k.page == page && k.name == name) c = &k;
  if (!c) return;
  auto it = pages.find(page);
  if (it == pages.end()) it = pages.emplace(page, paint_picture(page)).first;
  const Image& src = it->second;
  const bool added = c->draw == DrawKind::Additive;
  for (int sy = c->rect.top; sy < c->rect.bottom; ++sy)
    for (int sx = c->rect.left; sx < c->rect.right; ++sx) {
      const Rgb p = src.get(sx, sy);
      // Near-black pixels not marked solid leave dst as it was; additive cells skip this test.
      if (!added && !src.solid(sx, sy) && std::max({p.r, p.g, p.b}) < 0.03f) continue;
      // One index walks the enlarged pixel: at scale 3, k = 5 lands in column 2, row 1.
      for (int k = 0; k < scale * scale; ++k) {
        const int tx = x + (sx - c->rect.left) * scale + k % scale, ty = y + (sy - c->rect.top) * scale + k / scale;
        if (tx < 0 || ty < 0 || tx >= dst.width() || ty >= dst.height()) continue;
        if (added) {
          dst.add(tx, ty, p);
        } else {
          dst.set(tx, ty, p);
          dst.mark_solid(tx, ty);
        }
      }
    }
}

void lamp(const Canvas& cv, Vec2 c, float r, Rgb colour, float halo) {
  fill(
      around(cv, c, r), [&](Vec2 p) { return sd_circle(p, c, r); },
      [&](const Frag& f) {
        const float t = clamp01(length(f.p - c) / r);
        return Paint{mix(Rgb{1, 1, 1} * 0.9f + colour * 0.2f, colour, t * t)};
      });
  if (halo > 0) glow(cv, c, r * halo, colour * 0.6f, 2.0f);
}

}  // namespace nova::assets

namespace nova::assets {

void key_glow(Image& img, Rect r, float threshold) {
  r = intersect(r, img.bounds());
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const Rgb c = img.get(x, y);
      // A pixel whose brightest channel equals the threshold is kept and made opaque.
      if (std::max({c.r, c.g, c.b}) < threshold) {
        img.set(x, y, {});
        img.clear_solid(x, y);
      } else {
        img.mark_solid(x, y);
      }
    }
}

namespace {

bool shown(const Image& img, int x, int y) {
  const Rgb c = img.get(x, y);
  return img.solid(x, y) || std::max({c.r, c.g, c.b}) >= 8 / 255.0f;
}

// The mask of shown pixels of r (row-major), with a neighbour test that treats outside r as hidden.
struct Mask {
  Rect r;
  std::vector<char> on;
  bool at(int x, int y) const {
    return x >= r.left && y >= r.top && x < r.right && y < r.bottom &&
           on[static_cast<std::size_t>(y - r.top) * r.width() + (x - r.left)];
  }
  bool beside(int x, int y) const { return at(x - 1, y) || at(x + 1, y) || at(x, y - 1) || at(x, y + 1); }
  bool edge(int x, int y) const { return !at(x - 1, y) || !at(x + 1, y) || !at(x, y - 1) || !at(x, y + 1); }
};

Mask mask_of(const Image& img, Rect r) {
  Mask m{intersect(r, img.bounds()), {}};
  m.on.assign(static_cast<std::size_t>(m.r.width()) * m.r.height(), 0);
  for (int y = m.r.top; y < m.r.bottom; ++y)
    for (int x = m.r.left; x < m.r.right; ++x)
      m.on[static_cast<std::size_t>(y - m.r.top) * m.r.width() + (x - m.r.left)] = shown(img, x, y);
  return m;
}

}  // namespace

void rim_keyed(Image& img, Rect r, Rgb rim) {
  const Mask m = mask_of(img, r);
  for (int y = m.r.top; y < m.r.bottom; ++y)
    for (int x = m.r.left; x < m.r.right; ++x)
      if (m.at(x, y) && m.edge(x, y)) {
        img.set(x, y, rim);
        img.mark_solid(x, y);
      }
}

void outline_keyed(Image& img, Rect r, Rgb dark) {
  const Mask m = mask_of(img, r);
  for (int y = m.r.top; y < m.r.bottom; ++y)
    for (int x = m.r.left; x < m.r.right; ++x)
      if (!m.at(x, y) && m.beside(x, y)) {
        img.set(x, y, dark);
        img.mark_solid(x, y);
      }
}

void class_accent(Image& img, const Cell& c, float gain, Rgb accent) {
  const Rect r = intersect(c.rect, img.bounds());
  std::vector<float> levels;
  auto level = [](Rgb v) { return 0.2126f * v.r + 0.7152f * v.g + 0.0722f * v.b; };
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (shown(img, x, y)) levels.push_back(level(img.get(x, y)));
  if (levels.empty()) return;
  std::sort(levels.begin(), levels.end());
  const float bright = levels[levels.size() * 9 / 10];
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      if (!shown(img, x, y)) continue;
      Rgb v = img.get(x, y);
      if (level(v) >= bright) v = mix(v, accent, 0.45f);
      v = v * gain;
      img.set(x, y, {std::min(v.r, 1.0f), std::min(v.g, 1.0f), std::min(v.b, 1.0f)});
    }
}

void flat_pixel_art(Image& img, Rect r, int steps, Rgb outline) {
  r = intersect(r, img.bounds());
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      if (!shown(img, x, y)) continue;
      const Rgb v = img.get(x, y);
      const float hi = std::max({v.r, v.g, v.b});
      if (hi <= 0) continue;
      // The brightest channel sets the tone; snapping it keeps the pixel's hue and saturation.
      const float snapped = std::max(1.0f, std::round(hi * steps)) / steps;
      img.set(x, y, v * (snapped / hi));
    }
  rim_keyed(img, r, outline);
}

}  // namespace nova::assets
