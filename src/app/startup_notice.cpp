// The start-up warnings drawn over the shown picture for a few seconds.
#include "app/startup_notice.h"

#include <algorithm>
#include <cctype>

#include "render/surface.h"
#include "render/text.h"

namespace nova {

namespace {

constexpr int kPictureHeight = 480;
constexpr int kMargin = 4;
constexpr std::size_t kColumns = (320 - 2 * kMargin) / TEXT_CELL_WIDTH;
constexpr std::size_t kMaxLines = 12;

// Shown from program start until the time runs out.
struct Notice {
  std::vector<std::string> lines;
  std::int64_t until = 0;
  Surface shown;  // the copy that carries the text
} notice;

}  // namespace

std::vector<std::string> notice_lines(const std::vector<std::string>& warnings, std::size_t columns) {
  std::vector<std::string> lines;
  for (std::string w : warnings) {
    if (w.rfind("nova: ", 0) == 0) w.erase(0, 6);
    for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Broken at the last space that fits, or inside a word longer than a line.
    while (!w.empty()) {
      std::size_t cut = w.size();
      if (cut > columns) {
        const std::size_t space = w.rfind(' ', columns);
        cut = space != std::string::npos && space > 0 ? space : columns;
      }
      lines.push_back(w.substr(0, cut));
      w.erase(0, std::min(w.size(), cut + (cut < w.size() && w[cut] == ' ' ? 1 : 0)));
    }
  }
  return lines;
}

void begin_startup_notice(const std::vector<std::string>& warnings, std::int64_t now, std::int64_t frequency) {
  notice.lines = notice_lines(warnings, kColumns);
  if (notice.lines.size() > kMaxLines) {
    notice.lines.resize(kMaxLines);
    notice.lines.back() = "...";
  }
  notice.until = notice.lines.empty() ? 0 : now + STARTUP_NOTICE_SECONDS * frequency;
}

const std::uint16_t* with_startup_notice(const std::uint16_t* pixels, int width, bool fullscreen, std::int64_t now) {
  if (notice.lines.empty() || now >= notice.until || !pixels) {
    notice.lines.clear();
    notice.shown = Surface();
    return pixels;
  }
  // The shown pictures are rows of 640 pixels, of which the window shows the left width.
  constexpr int kRowWidth = 640;
  if (notice.shown.width != kRowWidth) notice.shown = Surface(kRowWidth, kPictureHeight);
  std::copy(pixels, pixels + notice.shown.pixels.size(), notice.shown.pixels.begin());
  // Over the playfield's column in full screen, at the window's left edge otherwise.
  const int left = fullscreen && width == kRowWidth ? 160 : 0;
  const int height = static_cast<int>(notice.lines.size()) * TEXT_CELL_HEIGHT + 2 * kMargin;
  for (int y = 0; y < height; ++y)
    for (int x = left; x < left + 320; ++x) notice.shown.at(x, y) = 0;
  int y = kMargin;
  for (const std::string& line : notice.lines) {
    draw_text(notice.shown, left + kMargin, y, line.c_str(), rgb565(255, 255, 0));
    y += TEXT_CELL_HEIGHT;
  }
  return notice.shown.pixels.data();
}

}  // namespace nova
