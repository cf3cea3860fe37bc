// Text of the pictures rendered through FreeType with the Debian DejaVu fonts.
#include "text.h"

#include "paint.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace nova::assets {

namespace {

// Draws a block of text into an image in two stages. render() collects FreeType's glyph coverage
// in a Mask together with the bounds of the ink; draw_text() repeats that at smaller sizes until
// ink and margins fit the box, then adds the glow and blends outline and fill over it. The library
// and its faces live in one shared object, created on first use. render() changes the size and
// transform of a shared face, so two calls must not run at once.
const char* const FONT_DIRS[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                                 "/usr/share/fonts/TTF/"};
// The order must follow enum Font, whose value is the index into faces, and the count must match
// that array.
const char* const FONT_FILES[] = {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf", "DejaVuSansCondensed-Bold.ttf",
                                  "DejaVuSansMono-Bold.ttf", "DejaVuSerif-Bold.ttf"};

// Owns the library and the faces. A missing font clears ok but leaves the other faces loaded and
// usable.
struct Fonts {
  FT_Library lib = nullptr;
  std::array<FT_Face, 5> faces{};
  bool ok = false;
  Fonts() {
    if (FT_Init_FreeType(&lib) != 0) return;
    ok = true;
    for (std::size_t i = 0; i < faces.size(); ++i) {
      for (const char* dir : FONT_DIRS) {
        const std::string path = std::string(dir) + FONT_FILES[i];
        // The first directory that has the file wins.
        if (FT_New_Face(lib, path.c_str(), 0, &faces[i]) == 0) break;
        faces[i] = nullptr;
      }
      if (!faces[i]) ok = false;
    }
  }
  ~Fonts() {
    // Faces go before the library, because closing the library also frees its remaining faces.
    for (FT_Face f : faces)
      if (f) FT_Done_Face(f);
    if (lib) FT_Done_FreeType(lib);
  }
};

Fonts& fonts() {
  static Fonts f;
  return f;
}

// Decode UTF-8 into code points (invalid bytes become '?').
std::vector<std::uint32_t> decode(const std::string& s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the number of bytes that follow: 0xC3 >> 5 is 6, so one.
    // A stray continuation byte matches no case and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // Also catches a sequence cut off by the end of the string, so the loop at the bottom cannot
    // read past it. The added 1 lets a plain ASCII byte in last place through.
    if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
      out.push_back('?');
      ++i;
      continue;
    }
    // Keeps only the payload bits of the lead byte. For C3 A9 that is 3, and 3 << 6 | 0x29 gives
    // 0xE9.
    std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// Coverage mask of the laid-out text, with the ink's bounding box.
struct Mask {
  int w = 0, h = 0;
  std::vector<float> v;
  int ink_l = 0, ink_t = 0, ink_r = 0, ink_b = 0;
  std::vector<int> line_top, line_base;  // per line, in mask rows
  float at(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : v[y * w + x]; }
};

Mask render(FT_Face face, const std::string& text, float size, float x_scale, float tracking, Align align) {
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72);
  FT_Matrix m{static_cast<FT_Fixed>(std::lround(x_scale * 65536)), 0, 0, 0x10000};
  FT_Set_Transform(face, &m, nullptr);
  std::vector<std::vector<std::uint32_t>> lines(1);
  for (std::uint32_t cp : decode(text)) {
    if (cp == '\n')
      lines.emplace_back();
    else
      lines.back().push_back(cp);
  }
  const int line_h = static_cast<int>(std::lround(size * 1.16f));
  const int ascent = static_cast<int>(std::lround(size * 0.93f));
  // Measure each line's advance.
  std::vector<float> widths;
  for (const auto& line : lines) {
    float w = 0;
    for (std::uint32_t cp : line) {
      if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) continue;
      w += face->glyph->advance.x / 64.0f + tracking;
    }
    widths.push_back(std::max(0.0f, w - tracking));
  }
  const float max_w = *std::max_element(widths.begin(), widths.end());
  Mask mk;
  const int pad = static_cast<int>(size) + 4;
  mk.w = static_cast<int>(std::ceil(max_w)) + 2 * pad;
  mk.h = line_h * static_cast<int>(lines.size()) + 2 * pad;
  mk.v.assign(static_cast<std::size_t>(mk.w) * mk.h, 0.0f);
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const float shift = align == Align::Left    ? 0
                        : align == Align::Right ? max_w - widths[li]
                                                : (max_w - widths[li]) / 2;
    float pen = pad + shift;
    const int base = pad + static_cast<int>(li) * line_h + ascent;
    mk.line_top.push_back(base - ascent);
    mk.line_base.push_back(base);
    for (std::uint32_t cp : lines[li]) {
      if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) continue;
      const FT_GlyphSlot g = face->glyph;
      const int gx = static_cast<int>(std::lround(pen)) + g->bitmap_left, gy = base - g->bitmap_top;
      for (unsigned r = 0; r < g->bitmap.rows; ++r)
        for (unsigned c = 0; c < g->bitmap.width; ++c) {
          const int x = gx + static_cast<int>(c), y = gy + static_cast<int>(r);
          if (x < 0 || y < 0 || x >= mk.w || y >= mk.h) continue;
          const float a = g->bitmap.buffer[r * g->bitmap.pitch + c] / 255.0f;
          float& dst = mk.v[y * mk.w + x];
          dst = std::max(dst, a);
        }
      pen += g->advance.x / 64.0f + tracking;
    }
  }
  mk.ink_l = mk.w, mk.ink_t = mk.h, mk.ink_r = 0, mk.ink_b = 0;
  for (int y = 0; y < mk.h; ++y)
    for (int x = 0; x < mk.w; ++x)
      if (mk.v[y * mk.w + x] > 0.02f) {
        mk.ink_l = std::min(mk.ink_l, x);
        mk.ink_t = std::min(mk.ink_t, y);
        mk.ink_r = std::max(mk.ink_r, x + 1);
        mk.ink_b = std::max(mk.ink_b, y + 1);
      }
  if (mk.ink_r <= mk.ink_l) mk.ink_l = mk.ink_t = mk.ink_r = mk.ink_b = 0;
  return mk;
}

// Dilated coverage: the outline around the glyphs.
std::vector<float> dilate(const Mask& mk, float radius) {
  std::vector<float> out(mk.v.size(), 0.0f);
  const int r = static_cast<int>(std::ceil(radius));
  for (int y = 0; y < mk.h; ++y)
    for (int x = 0; x < mk.w; ++x) {
      float best = 0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          const float dist = std::sqrt(static_cast<float>(dx * dx + dy * dy));
          // Gives the outline a soft edge: at radius 2, ink 1 pixel away counts fully, and ink 2
          // pixels away counts half.
          const float k = clamp01(radius + 0.5f - dist);
          if (k > 0) best = std::max(best, mk.at(x + dx, y + dy) * k);
        }
      out[y * mk.w + x] = best;
    }
  return out;
}

}  // namespace

// Stricter than draw_text(), which needs only the face it was asked for.
bool fonts_available() { return fonts().ok; }

bool draw_text(Image& img, Rect box, const std::string& text, TextStyle st, Align align) {
  Fonts& f = fonts();
  const FT_Face face = f.faces[static_cast<int>(st.font)];
  if (!face) return false;
  // Only half the glow width is reserved; a halo reaching beyond the box is cut off by clip.
  const float margin = st.outline_px + st.glow_px * 0.5f;
  Mask mk;
  for (;;) {
    mk = render(face, text, st.size, st.x_scale, st.tracking, align);
    const float w = mk.ink_r - mk.ink_l + 2 * margin, h = mk.ink_b - mk.ink_t + 2 * margin;
    // At size 5 or below the text is accepted even if it is too big, which ends the loop; what
    // sticks out is clipped.
    if ((w <= box.width() && h <= box.height()) || st.size <= 5) break;
    st.size -= 0.5f;
  }
  const std::vector<float> outline = st.outline_px > 0 ? dilate(mk, st.outline_px) : std::vector<float>();
  // Place the ink in the box: centred vertically, horizontally by the alignment.
  const int ink_w = mk.ink_r - mk.ink_l, ink_h = mk.ink_b - mk.ink_t;
  // Aligns the ink, not the padded mask. With box left 10, width 100, ink width 40 and ink_l 16,
  // ox is 24 and the ink starts at 40.
  int ox = box.left + (box.width() - ink_w) / 2 - mk.ink_l;
  if (align == Align::Left) ox = box.left + static_cast<int>(std::ceil(margin)) - mk.ink_l;
  if (align == Align::Right) ox = box.right - static_cast<int>(std::ceil(margin)) - mk.ink_r;
  const int oy = box.top + (box.height() - ink_h) / 2 - mk.ink_t;
  const Rect clip = intersect(box, img.bounds());
  // Glow: a soft halo from the blurred glyph mask, added (two box passes per axis).
  if (st.glow_px > 0 && !clip.empty()) {
    const int r = std::max(1, static_cast<int>(std::lround(st.glow_px * 0.6f)));
    const int w = clip.width(), h = clip.height();
    std::vector<float> a(static_cast<std::size_t>(w) * h), b(a.size());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) a[y * w + x] = mk.at(clip.left + x - ox, clip.top + y - oy);
    // Box blur with a running sum, so the cost does not grow with r. Pixels outside the area count
    // as zero. src and dst must differ, because the sum later subtracts the unblurred values.
    auto pass = [&](std::vector<float>& src, std::vector<float>& dst, bool horizontal) {
      const int n = horizontal ? w : h, lines = horizontal ? h : w;
      for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& { return horizontal ? src[l * w + i] : src[i * w + l]; };
        auto out = [&](int i) -> float& { return horizontal ? dst[l * w + i] : dst[i * w + l]; };
        float sum = 0;
        for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? at(i) : 0;
        for (int i = 0; i < n; ++i) {
          out(i) = sum / (2 * r + 1);
          const int add = i + r + 1, sub = i - r;
          if (add < n) sum += at(add);
          if (sub >= 0) sum -= at(sub);
        }
      }
    };
    // Four passes swap the buffers an even number of times, so the result ends in a, which is read
    // below.
    pass(a, b, true);
    pass(b, a, true);
    pass(a, b, false);
    pass(b, a, false);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float g = std::min(1.0f, 2.2f * a[y * w + x]);
        if (g > 0) img.add(clip.left + x, clip.top + y, st.glow * g);
      }
  }
  // Runs after the glow so that the text covers it. Within a pixel the outline goes first, since
  // the dilated mask also lies under the glyphs.
  for (int y = clip.top; y < clip.bottom; ++y)
    for (int x = clip.left; x < clip.right; ++x) {
      const int mx = x - ox, my = y - oy;
      if (mx < 0 || my < 0 || mx >= mk.w || my >= mk.h) continue;
      const std::size_t i = static_cast<std::size_t>(my) * mk.w + mx;
      if (!outline.empty() && outline[i] > 0) {
        img.blend(x, y, st.outline, outline[i]);
        if (st.solid && outline[i] >= 0.5f) img.mark_solid(x, y);
      }
      const float a = mk.v[i];
      if (a <= 0) continue;
      // Gradient over the line the pixel belongs to, top of the em box to the baseline.
      std::size_t li = 0;
      while (li + 1 < mk.line_top.size() && my >= mk.line_top[li + 1]) ++li;
      // Uses the size left after shrinking, which is the one the mask was rendered at. On the
      // first line at size 12 the gradient runs from row 18.4 to the baseline at row 27, so row 23
      // is about 0.53 of the way.
      const float top = mk.line_top[li] + st.size * 0.2f, base = static_cast<float>(mk.line_base[li]);
      const float t = clamp01((my - top) / std::max(1.0f, base - top));
      img.blend(x, y, mix(st.top, st.bottom, t), a);
      if (st.solid && a >= 0.5f) img.mark_solid(x, y);
    }
  return true;
}

}  // namespace nova::assets
