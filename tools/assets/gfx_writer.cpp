// The game's picture file (.gfx): a 24-bit bottom-up bitmap stamped "MM", pixels from byte 54.
#include "gfx_writer.h"

#include <fstream>
#include <iterator>

namespace nova::assets {

namespace {

constexpr int HEADER_BYTES = 54;

void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v & 255);
  out[at + 1] = static_cast<std::uint8_t>((v >> 8) & 255);
}
void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  put16(out, at, v & 0xFFFF);
  put16(out, at + 2, v >> 16);
}
std::uint32_t get32(const std::vector<std::uint8_t>& in, std::size_t at) {
  return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) | (static_cast<std::uint32_t>(in[at + 3]) << 24);
}

}  // namespace

std::vector<std::uint8_t> encode_gfx(const RgbPicture& pic) {
  const std::size_t data = static_cast<std::size_t>(pic.width) * pic.height * 3;
  std::vector<std::uint8_t> out(HEADER_BYTES + data, 0);
  out[0] = 'M';
  out[1] = 'M';
  put32(out, 2, static_cast<std::uint32_t>(out.size()));
  put32(out, 10, HEADER_BYTES);
  put32(out, 14, 40);
  put32(out, 18, static_cast<std::uint32_t>(pic.width));
  put32(out, 22, static_cast<std::uint32_t>(pic.height));  // positive: rows bottom-up
  put16(out, 26, 1);
  put16(out, 28, 24);
  put32(out, 34, static_cast<std::uint32_t>(data));
  put32(out, 38, 2835);  // 72 dots per inch
  put32(out, 42, 2835);
  // Every width the game uses gives rows of a multiple of 4 bytes, so no row padding.
  for (int y = 0; y < pic.height; ++y) {
    const std::uint8_t* src = &pic.rgb[static_cast<std::size_t>(y) * pic.width * 3];
    std::uint8_t* dst = &out[HEADER_BYTES + static_cast<std::size_t>(pic.height - 1 - y) * pic.width * 3];
    for (int x = 0; x < pic.width; ++x) {
      dst[x * 3] = src[x * 3 + 2];
      dst[x * 3 + 1] = src[x * 3 + 1];
      dst[x * 3 + 2] = src[x * 3];
    }
  }
  return out;
}

std::optional<RgbPicture> decode_gfx(const std::vector<std::uint8_t>& in) {
  if (in.size() < HEADER_BYTES) return std::nullopt;
  const int w = static_cast<int>(get32(in, 18)), h = static_cast<int>(get32(in, 22));
  if (w <= 0 || h <= 0 || w > 4096 || h > 8192 || in[28] != 24) return std::nullopt;
  const std::size_t data = static_cast<std::size_t>(w) * h * 3;
  if (in.size() < HEADER_BYTES + data) return std::nullopt;
  RgbPicture pic{w, h, std::vector<std::uint8_t>(data)};
  for (int y = 0; y < h; ++y) {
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
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace nova::assets
