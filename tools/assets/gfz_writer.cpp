// Shipped pictures (.gfz): libjpeg encoding and the marker damage.
#include "gfz_writer.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace nova::assets {

namespace {

// Quality 98 without chroma subsampling keeps the pure-black gaps of the ground pictures black
// after the launcher's round trip (the game treats black as transparent).
constexpr int JPEG_QUALITY = 98;

// "Photoshop 3.0\0" followed by one empty resource block ("8BIM", id 0x0404, empty name, size 0).
const unsigned char PHOTOSHOP_SEGMENT[] = {'P', 'h', 'o', 't', 'o', 's',  'h',  'o', 'p', ' ', '3', '.', '0',
                                           0,   '8', 'B', 'I', 'M', 0x04, 0x04, 0,   0,   0,   0,   0,   0};

struct ErrorTrap {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void on_error(j_common_ptr cinfo) {
  ErrorTrap* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
  std::longjmp(trap->jump, 1);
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

}  // namespace nova::assets
