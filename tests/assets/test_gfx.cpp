// The .gfx writer: the exact header layout, bottom-up BGR rows, and a round trip.
#include <gtest/gtest.h>

#include "gfx_writer.h"

namespace nova::assets {
namespace {

// Encodes small computed pictures and checks the result byte by byte, then decodes it again. The
// expected layout is a 54-byte header followed by the rows from bottom to top, three bytes per
// pixel. This helper reads a little-endian 32-bit header field; the caller must make sure that
// four bytes exist at the offset. The widths used give row lengths divisible by 4, so no test here
// covers row padding.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The top byte is widened to unsigned first; as a plain int, a value of 0x80 or more would be
  // shifted into the sign bit.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

RgbPicture gradient(int w, int h) {
  RgbPicture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 3)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = &p.rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      // Each channel follows its own rule, so swapped channels or rows change the bytes. Large
      // values wrap: x = 40 gives 280, stored as 24.
      px[0] = static_cast<std::uint8_t>(x * 7);
      px[1] = static_cast<std::uint8_t>(y * 5);
      px[2] = static_cast<std::uint8_t>(x + y);
    }
  return p;
}

TEST(GfxWriter, HeaderFieldsAreTheGameLayout) {
  const RgbPicture pic = gradient(320, 480);
  const std::vector<std::uint8_t> b = encode_gfx(pic);
  ASSERT_EQ(b.size(), 54u + 320 * 480 * 3);
  EXPECT_EQ(b[0], 'M');
  EXPECT_EQ(b[1], 'M');
  struct Field {
    std::size_t offset;
    std::uint32_t value;
  };
  const Field fields[] = {{2, 54 + 320 * 480 * 3},      {10, 54},           {14, 40}, {18, 320}, {22, 480},
                          {30, 0 /* no compression */}, {34, 320 * 480 * 3}};
  for (const Field& f : fields) EXPECT_EQ(le32(b, f.offset), f.value) << "offset " << f.offset;
  EXPECT_EQ(b[26] | (b[27] << 8), 1);   // planes
  EXPECT_EQ(b[28] | (b[29] << 8), 24);  // bits per pixel
}

TEST(GfxWriter, RowsAreBottomUpInBlueGreenRedOrder) {
  const RgbPicture pic = gradient(256, 4);
  const std::vector<std::uint8_t> b = encode_gfx(pic);
  // The first stored pixel is the bottom-left one, the last stored row is the top row.
  const std::uint8_t* bottom_left = &pic.rgb[(3 * 256 + 0) * 3];
  EXPECT_EQ(b[54], bottom_left[2]);
  EXPECT_EQ(b[55], bottom_left[1]);
  EXPECT_EQ(b[56], bottom_left[0]);
  const std::uint8_t* top_x5 = &pic.rgb[5 * 3];
  // Skips the header and the three lower rows: 54 + 3 * 768 = 2358. Pixel 5 then starts 15 bytes
  // further on.
  const std::size_t top_row = 54 + 3 * 256 * 3;
  EXPECT_EQ(b[top_row + 15], top_x5[2]);
  EXPECT_EQ(b[top_row + 16], top_x5[1]);
  EXPECT_EQ(b[top_row + 17], top_x5[0]);
}

TEST(GfxWriter, DecodeRoundTripsAndRejectsDamage) {
  const RgbPicture pic = gradient(64, 8);
  std::vector<std::uint8_t> b = encode_gfx(pic);
  const auto back = decode_gfx(b);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 64);
  EXPECT_EQ(back->height, 8);
  EXPECT_EQ(back->rgb, pic.rgb);
  // 1590 bytes become 1589; the 20 bytes tried next do not even hold a header.
  b.resize(b.size() - 1);  // one byte short of the pixel data
  EXPECT_FALSE(decode_gfx(b).has_value());
  EXPECT_FALSE(decode_gfx(std::vector<std::uint8_t>(20, 0)).has_value());
}

}  // namespace
}  // namespace nova::assets
