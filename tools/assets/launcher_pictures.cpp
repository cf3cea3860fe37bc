// The launcher's background (the title scene behind a brushed-metal button rail) and its
// button plate, in the metal and night colours of the game's own panels.
#include "launcher_pictures.h"

#include <filesystem>
#include <system_error>

#include "art.h"
#include "launcher/window_layout.h"
#include "pictures.h"

namespace nova::assets {

namespace {

using namespace launcher;

// The rail's face: brushed steel, darker toward the bottom, with fine horizontal streaks.
Rgb rail_face(Vec2 p, float height) {
  const float streak = 0.9f + 0.1f * value_noise(p.x * 0.02f, p.y * 1.7f, 4242);
  return mix(hex(0x3C4A62), hex(0x161E2E), clamp01(p.y / height)) * streak;
}

void paint_rail(Image& img) {
  const Rect rail{12, MAIN_BUTTON_Y - 14, WINDOW_W - 12, WINDOW_H - 6};
  const Canvas cv = cell_canvas(img, rail);
  const Vec2 half{rail.width() / 2.0f, rail.height() / 2.0f};
  metal_part_by(
      cv,
      [&](Vec2 p) {
        return sd_box(p, half, {half.x - 0.5f, half.y - 0.5f}, 6);
      },
      Metal{hex(0x303C52), 3.0f, 0.5f, 0.85f, 1.0f}, [&](Vec2 p) { return rail_face(p, rail.height()); });
  // A cyan seam along the top edge, as on the game's panels.
  glow_line(cv, {10, 3}, {rail.width() - 10.0f, 3}, 2.5f, palette::CITY_CYAN * 0.45f);
  // Dark sockets under the four buttons.
  for (int i = 0; i < 4; ++i) {
    const Rect s{MAIN_BUTTON_X0 + i * MAIN_BUTTON_STEP - 3, MAIN_BUTTON_Y - 3,
                 MAIN_BUTTON_X0 + i * MAIN_BUTTON_STEP + BUTTON_W + 3, MAIN_BUTTON_Y + BUTTON_H + 3};
    const Canvas sc = cell_canvas(img, s);
    const Vec2 sh{s.width() / 2.0f, s.height() / 2.0f};
    detail(
        sc,
        [&](Vec2 p) {
          return sd_box(p, sh, {sh.x - 0.5f, sh.y - 0.5f}, 5);
        },
        hex(0x05070C), 0.9f);
  }
}

}  // namespace

Image paint_launcher_background() {
  // The title scene, dimmed so that the panels read over it.
  Image img = paint_picture("title");
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.set(x, y, img.get(x, y) * (0.8f - 0.25f * smoothstep(200, 480, y)));
  paint_rail(img);
  return img;
}

Image paint_launcher_button() {
  Image img(BUTTON_W, BUTTON_H);
  const Canvas cv = cell_canvas(img, img.bounds());
  const Vec2 half{BUTTON_W / 2.0f, BUTTON_H / 2.0f};
  metal_part_by(
      cv,
      [&](Vec2 p) {
        return sd_box(p, half, {half.x - 1, half.y - 1}, 5);
      },
      Metal{hex(0x4A5C80), 2.5f, 0.7f, 0.8f, 1.0f},
      [](Vec2 p) { return mix(hex(0x5C70A0), hex(0x1C2640), clamp01(p.y / BUTTON_H)); });
  // A thin blue light under the caption.
  glow_line(cv, {14, BUTTON_H - 6.0f}, {BUTTON_W - 14.0f, BUTTON_H - 6.0f}, 2, palette::ACCENT * 0.6f);
  return img;
}

bool write_launcher_pictures(const std::string& outdir, std::string& error) {
  const std::filesystem::path dir = std::filesystem::path(outdir) / "launcher";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return error = "cannot create " + dir.string() + ": " + ec.message(), false;
  for (auto [name, img] :
       {std::pair{"background.png", paint_launcher_background()}, std::pair{"button.png", paint_launcher_button()}}) {
    const std::string path = (dir / name).string();
    if (!save_png(path, img)) return error = "cannot write " + path, false;
  }
  return true;
}

}  // namespace nova::assets
