// Shipped pictures (.gfz): libjpeg encoding, the marker damage, the launcher's repair, decoding.
#include "gfz_writer.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace nova::assets {

namespace {

// Quality 98 without chroma subsampling keeps the pure-black gaps of the ground pictures black
// after the launcher's round trip (the game treats black as transparent).
constexpr int JPEG_QUALITY = 98;

// "Photoshop 3.0\0" followed by one empty resource block ("8BIM", id 0x0404, empty name, size 0).
const unsigned char PHOTOSHOP_SEGMENT[] = {'P', 'h', 'o', 't', 'o', 's', 'h', 'o', 'p', ' ', '3', '.', '0', 0,
                                           '8', 'B', 'I', 'M', 0x04, 0x04, 0, 0, 0, 0, 0, 0};

struct ErrorTrap {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void on_error(j_common_ptr cinfo) {
  ErrorTrap* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
  std::longjmp(trap->jump, 1);
}

void quiet(j_common_ptr, int) {}

// Fixed-position writes of the repair, positions 1-based as the launcher counts them.
void poke(std::vector<std::uint8_t>& b, std::size_t pos, const void* src, std::size_t n) {
  if (b.size() < pos - 1 + n) b.resize(pos - 1 + n, 0);
  std::memcpy(&b[pos - 1], src, n);
}

}  // namespace

std::vector<std::uint8_t> encode_jpeg(const RgbPicture& pic) {
  jpeg_compress_struct c{};
  ErrorTrap trap{};
  c.err = jpeg_std_error(&trap.mgr);
  trap.mgr.error_exit = on_error;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  if (setjmp(trap.jump)) {
    jpeg_destroy_compress(&c);
    std::free(buffer);
    return {};
  }
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = static_cast<JDIMENSION>(pic.width);
  c.image_height = static_cast<JDIMENSION>(pic.height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, JPEG_QUALITY, TRUE);
  for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  c.dct_method = JDCT_ISLOW;
  c.write_JFIF_header = TRUE;
  c.density_unit = 1;
  c.X_density = c.Y_density = 72;
  jpeg_start_compress(&c, TRUE);
  jpeg_write_marker(&c, JPEG_APP0 + 13, PHOTOSHOP_SEGMENT, sizeof PHOTOSHOP_SEGMENT);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&pic.rgb[static_cast<std::size_t>(c.next_scanline) * pic.width * 3]);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<std::uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&c);
  std::free(buffer);
  return out;
}

std::vector<std::uint8_t> damage_markers(std::vector<std::uint8_t> b) {
  auto scramble = [&](std::size_t pos, std::size_t n) {
    for (std::size_t i = pos - 1; i < pos - 1 + n && i < b.size(); ++i)
      b[i] = static_cast<std::uint8_t>(b[i] ^ ((0xA5 ^ (i * 29)) | 1));  // never 0: every byte changes
  };
  scramble(1, 5);
  scramble(7, 4);
  scramble(25, 18);
  return b;
}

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
  jpeg_decompress_struct d{};
  ErrorTrap trap{};
  d.err = jpeg_std_error(&trap.mgr);
  trap.mgr.error_exit = on_error;
  trap.mgr.emit_message = quiet;
  RgbPicture pic;
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&d);
    return std::nullopt;
  }
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  if (jpeg_read_header(&d, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&d);
    return std::nullopt;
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
  return pic;
}

}  // namespace nova::assets
