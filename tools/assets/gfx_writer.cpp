// Reading back the game's picture files, and plain file input and output of the generator.
#include "gfx_writer.h"

#include <fstream>
#include <iterator>

#include "platform/read_file.h"

namespace nova::assets {

namespace {

// A bitmap's 14-byte file header plus its 40-byte info header.
constexpr int HEADER_BYTES = 54;

// Reads a little-endian value. The caller must make sure that at + 3 is inside the data.
std::uint32_t get32(const std::vector<std::uint8_t>& in, std::size_t at) {
  return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) | (static_cast<std::uint32_t>(in[at + 3]) << 24);
}

}  // namespace

std::optional<RgbPicture> decode_gfx(const std::vector<std::uint8_t>& in) {
  if (in.size() < HEADER_BYTES) return std::nullopt;
  const int w = static_cast<int>(get32(in, 18)), h = static_cast<int>(get32(in, 22));
  // Sizes of 2^31 and up turn negative in the cast and are refused here too. The limits cap the
  // pixel data at about 100 MB before anything is allocated.
  if (w <= 0 || h <= 0 || w > 4096 || h > 8192 || in[28] != 24) return std::nullopt;
  // Rows are packed without padding to four bytes: a width of 5 takes 15 bytes.
  const std::size_t data = static_cast<std::size_t>(w) * h * 3;
  if (in.size() < HEADER_BYTES + data) return std::nullopt;
  RgbPicture pic{w, h, std::vector<std::uint8_t>(data)};
  for (int y = 0; y < h; ++y) {
    // The file's last row is the picture's top one, and its bytes run blue, green, red.
    const std::uint8_t* src = &in[HEADER_BYTES + static_cast<std::size_t>(h - 1 - y) * w * 3];
    std::uint8_t* dst = &pic.rgb[static_cast<std::size_t>(y) * w * 3];
    for (int x = 0; x < w; ++x) {
      dst[x * 3] = src[x * 3 + 2];
      dst[x * 3 + 1] = src[x * 3 + 1];
      dst[x * 3 + 2] = src[x * 3];
    }
  }
  return pic;
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

std::optional<std::vector<std::uint8_t>> read_file(const std::string& path) {
  // Every file the generator writes is far smaller than this.
  const nova::platform::FileRead file = nova::platform::read_regular_file(path, 256u << 20);
  if (!file.ok) return std::nullopt;
  return std::vector<std::uint8_t>(file.bytes.begin(), file.bytes.end());
}

}  // namespace nova::assets
