// Contact sheets: one PNG per picture, enlarged, black shown as a dark checker, cells outlined
// in a colour per use and labelled with their names.
#include "contact_sheet.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "cells.h"
#include "paint.h"
#include "pictures.h"
#include "text.h"

namespace nova::assets {

namespace {

Rgb use_colour(const std::string& use) {
  std::uint32_t h = 2166136261u;
  for (char c : use) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  const float hue = (hash32(h) % 360) / 60.0f;
  const float x = 1 - std::fabs(std::fmod(hue, 2.0f) - 1);
  Rgb c = hue < 1   ? Rgb{1, x, 0}
          : hue < 2 ? Rgb{x, 1, 0}
          : hue < 3 ? Rgb{0, 1, x}
          : hue < 4 ? Rgb{0, x, 1}
          : hue < 5 ? Rgb{x, 0, 1}
                    : Rgb{1, 0, x};
  return c * 0.8f + Rgb{0.2f, 0.2f, 0.2f};
}

Image sheet_for(const PictureInfo& info) {
  const Image pic = paint_picture(info.name);
  // Whole factors keep pixels square: 256 x 256 gives 3, 320 x 480 gives 2. The 3840-row strip
  // would give 0 and is held at 1.
  const int scale = std::max(1, 1000 / std::max(info.width, info.height));
  Image out(info.width * scale, info.height * scale);
  const std::vector<std::uint8_t> rgb = pic.to_rgb8();
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      const std::size_t i = (static_cast<std::size_t>(y / scale) * info.width + x / scale) * 3;
      const int r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
      Rgb c{r / 255.0f, g / 255.0f, b / 255.0f};
      // Black is judged after conversion to 16 bits, so very dark colours that become 0 also show
      // as checker.
      if (to_rgb565(r, g, b) == 0) c = ((x / 8 + y / 8) % 2) ? hex(0x14141C) : hex(0x0C0C12);
      out.set(x, y, c);
    }
  for (const Cell* c : cells_on(info.name)) {
    const Rgb col = use_colour(c->use);
    // Right and bottom become inclusive: columns 32 to 64 at factor 3 are 96 to 191.
    const Rect r{c->rect.left * scale, c->rect.top * scale, c->rect.right * scale - 1, c->rect.bottom * scale - 1};
    for (int x = r.left; x <= r.right; ++x) {
      out.set(std::min(x, out.width() - 1), r.top, col);
      out.set(std::min(x, out.width() - 1), std::min(r.bottom, out.height() - 1), col);
    }
    for (int y = r.top; y <= r.bottom; ++y) {
      out.set(r.left, std::min(y, out.height() - 1), col);
      out.set(std::min(r.right, out.width() - 1), std::min(y, out.height() - 1), col);
    }
    TextStyle st;
    st.font = Font::Condensed;
    st.size = 9;
    st.top = st.bottom = col;
    st.outline_px = 1;
    st.outline = {0, 0, 0};
    const Rect label{r.left + 2, r.top + 1, std::min(r.right, r.left + 2 + 110), r.top + 12};
    draw_text(out, label, c->name, st, Align::Left);
  }
  return out;
}

}  // namespace

bool write_contact_sheets(const std::string& dir, const std::vector<std::string>& names, std::string& error) {
  if (!fonts_available()) return error = "the DejaVu fonts (package fonts-dejavu-core) were not found", false;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return error = "cannot create " + dir + ": " + ec.message(), false;
  for (const PictureInfo& info : picture_list()) {
    // Names that match no picture are ignored without an error.
    if (!names.empty() && std::find(names.begin(), names.end(), info.name) == names.end()) continue;
    const std::string path = (std::filesystem::path(dir) / (info.name + ".png")).string();
    // The first failure ends the run; sheets already written stay.
    if (!save_png(path, sheet_for(info))) return error = "cannot write " + path, false;
  }
  return true;
}

}  // namespace nova::assets
