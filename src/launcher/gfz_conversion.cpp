// Shipped picture to game picture: the marker repair, libjpeg decoding and the "MM" bitmap.
#include "launcher/gfz_conversion.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>

#include <jpeglib.h>

namespace nova::launcher {

namespace {

constexpr int HEADER_BYTES = 54;
// Larger than every picture of the game (640 x 640, 256 x 3840): a bigger .gfz is damaged, and
// decoding it would only cost memory.
constexpr unsigned MAX_SIDE = 8192;
constexpr unsigned long long MAX_PIXELS = 4096ull * 4096;

struct ErrorTrap {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  bool warned = false;
};

void on_error(j_common_ptr cinfo) {
  ErrorTrap* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
  std::longjmp(trap->jump, 1);
}

// A warning (level -1) means corrupt data that libjpeg papers over with grey: such a picture
// is refused rather than written half grey. Trace messages are dropped.
void on_message(j_common_ptr cinfo, int level) {
  if (level < 0) reinterpret_cast<ErrorTrap*>(cinfo->err)->warned = true;
}

void poke(std::vector<std::uint8_t>& b, std::size_t pos, const void* src, std::size_t n) {
  if (b.size() < pos - 1 + n) b.resize(pos - 1 + n, 0);
  std::memcpy(&b[pos - 1], src, n);
}

void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v & 255);
  out[at + 1] = static_cast<std::uint8_t>((v >> 8) & 255);
}

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  put16(out, at, v & 0xFFFF);
  put16(out, at + 2, v >> 16);
}

// The decoding proper; the picture is filled in place so that nothing needs to survive a
// longjmp except what the caller owns.
bool decode_into(const std::vector<std::uint8_t>& jpeg, RgbPicture& pic) {
  jpeg_decompress_struct d{};
  ErrorTrap trap{};
  d.err = jpeg_std_error(&trap.mgr);
  trap.mgr.error_exit = on_error;
  trap.mgr.emit_message = on_message;
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&d);
    return false;
  }
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  if (jpeg_read_header(&d, TRUE) != JPEG_HEADER_OK || d.image_width > MAX_SIDE || d.image_height > MAX_SIDE ||
      static_cast<unsigned long long>(d.image_width) * d.image_height > MAX_PIXELS) {
    jpeg_destroy_decompress(&d);
    return false;
  }
  d.out_color_space = JCS_RGB;
  d.dct_method = JDCT_ISLOW;
  jpeg_start_decompress(&d);
  pic.width = static_cast<int>(d.output_width);
  pic.height = static_cast<int>(d.output_height);
  pic.rgb.resize(static_cast<std::size_t>(pic.width) * pic.height * 3);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = &pic.rgb[static_cast<std::size_t>(d.output_scanline) * pic.width * 3];
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return !trap.warned;
}

}  // namespace

std::vector<std::uint8_t> repair_markers(std::vector<std::uint8_t> b) {
  // Four overlapping 16-bit little-endian writes leave FF D8 FF E0 00 at positions 1..5.
  for (auto [pos, value] : {std::pair<std::size_t, int>{1, 255}, {2, 216}, {3, 255}, {4, 224}}) {
    const std::uint8_t le[2] = {static_cast<std::uint8_t>(value), 0};
    poke(b, pos, le, 2);
  }
  poke(b, 7, "JFIF", 4);
  poke(b, 25, "Photoshop 3.0.8BIM", 18);
  return b;
}

std::optional<RgbPicture> decode_jpeg(const std::vector<std::uint8_t>& jpeg) {
  RgbPicture pic;
  if (!decode_into(jpeg, pic)) return std::nullopt;
  return pic;
}

std::vector<std::uint8_t> encode_gfx(const RgbPicture& pic) {
  const std::size_t data = static_cast<std::size_t>(pic.width) * pic.height * 3;
  std::vector<std::uint8_t> out(HEADER_BYTES + data, 0);
  out[0] = 'M';  // in place of the bitmap's "BM": the game's signature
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
  // The game's reader takes rows without padding; every width it uses gives rows of a multiple
  // of 4 bytes anyway.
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

std::optional<std::vector<std::uint8_t>> gfx_from_gfz(std::vector<std::uint8_t> gfz) {
  const std::optional<RgbPicture> pic = decode_jpeg(repair_markers(std::move(gfz)));
  if (!pic) return std::nullopt;
  return encode_gfx(*pic);
}

}  // namespace nova::launcher
