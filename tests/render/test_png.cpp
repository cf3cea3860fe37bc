// Screenshots: the PNG holds the surface's top-left rectangle with 5-6-5 colours widened to 8 bits.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "render/png.h"

namespace nova {
namespace {

// Saves a corner of a small surface as a PNG, reads it back through libpng and compares each
// channel with the 5-6-5 value widened to 8 bits. The 3 x 2 corner is smaller than the 5 x 4
// surface, so mixing up the two row lengths would show. Sizes and paths that cannot be written
// must return false.
TEST(Png, WritesTheTopLeftRectangleAndReadsBack) {
  Surface s(5, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) s.at(x, y) = static_cast<std::uint16_t>(x * 0x0841 + y * 0x3000);
  s.at(0, 0) = 0xFFFF;
  s.at(1, 0) = 0xF800;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("nova_png_" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(write_png(path, s, 3, 2));

  png_image image;
  std::memset(&image, 0, sizeof image);
  // libpng requires a zeroed struct with its version set before reading begins.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0);
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  // Chosen before the buffer is sized, because PNG_IMAGE_SIZE depends on the format.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
  std::filesystem::remove(path);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const std::uint16_t p = s.at(x, y);
      const int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
      const std::uint8_t* px = &rgb[(y * 3 + x) * 3];
      // Repeating the top bits below makes full scale exact: 31 gives 248 | 7 = 255.
      EXPECT_EQ(px[0], r << 3 | r >> 2);
      EXPECT_EQ(px[1], g << 2 | g >> 4);
      EXPECT_EQ(px[2], b << 3 | b >> 2);
    }
  EXPECT_EQ(rgb[0], 255);
  EXPECT_EQ(rgb[3], 255);
  EXPECT_EQ(rgb[4], 0);
}

TEST(Png, RefusesSizesBeyondTheSurfaceAndUnwritablePaths) {
  Surface s(2, 2);
  EXPECT_FALSE(write_png("/tmp/nova_png_never.png", s, 3, 2));
  EXPECT_FALSE(write_png("/tmp/nova_png_never.png", s, 0, 2));
  EXPECT_FALSE(write_png("/nonexistent-folder/x.png", s, 2, 2));
}

}  // namespace
}  // namespace nova
