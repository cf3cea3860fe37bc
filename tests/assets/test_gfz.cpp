// The shipped JPEG pictures: their marker layout, the damage, and the launcher's exact repair.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "cells.h"
#include "gfz_writer.h"
#include "painted.h"

namespace nova::assets {
namespace {

RgbPicture sample(int w, int h) {
  RgbPicture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 3)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = &p.rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      const bool gap = x > w / 3 && x < w / 2;  // a pure black band, as in the ground pictures
      px[0] = gap ? 0 : static_cast<std::uint8_t>(40 + x);
      px[1] = gap ? 0 : static_cast<std::uint8_t>(30 + y);
      px[2] = gap ? 0 : 90;
    }
  return p;
}

bool bytes_at(const std::vector<std::uint8_t>& b, std::size_t offset, const void* what, std::size_t n) {
  return b.size() >= offset + n && std::memcmp(&b[offset], what, n) == 0;
}

TEST(ShippedJpeg, LeadingSegmentsSitWhereTheRepairWrites) {
  const std::vector<std::uint8_t> j = encode_jpeg(sample(64, 48));
  const std::uint8_t start[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00};
  EXPECT_TRUE(bytes_at(j, 0, start, 5));
  EXPECT_TRUE(bytes_at(j, 6, "JFIF\0", 5));
  const std::uint8_t app13[] = {0xFF, 0xED};
  EXPECT_TRUE(bytes_at(j, 20, app13, 2));  // right after the 16-byte APP0 segment
  EXPECT_TRUE(bytes_at(j, 24,
                       "Photoshop 3.0\0"
                       "8BIM",
                       18));
}

TEST(ShippedJpeg, DamagedFileIsNotAJpegAndTheRepairRestoresIt) {
  const RgbPicture pic = sample(64, 48);
  const std::vector<std::uint8_t> good = encode_jpeg(pic);
  const std::vector<std::uint8_t> bad = damage_markers(good);
  ASSERT_EQ(bad.size(), good.size());
  EXPECT_FALSE(decode_jpeg(bad).has_value());
  // Only the bytes the launcher rewrites were touched, each of them.
  const std::set<std::size_t> rewritten = [] {
    std::set<std::size_t> s;
    for (std::size_t i = 0; i < 5; ++i) s.insert(i);
    for (std::size_t i = 6; i < 10; ++i) s.insert(i);
    for (std::size_t i = 24; i < 42; ++i) s.insert(i);
    return s;
  }();
  for (std::size_t i = 0; i < good.size(); ++i) EXPECT_EQ(bad[i] != good[i], rewritten.count(i) == 1) << i;
  const std::vector<std::uint8_t> fixed = repair_markers(bad);
  for (std::size_t i = 0; i < good.size(); ++i) {
    if (i == 37) continue;
    EXPECT_EQ(fixed[i], good[i]) << i;
  }
  EXPECT_EQ(fixed[37], '.');  // the repair text's '.' stands where the identifier's NUL was
  const auto a = decode_jpeg(good), b = decode_jpeg(fixed);
  ASSERT_TRUE(a.has_value());
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(a->rgb, b->rgb);
  EXPECT_EQ(b->width, 64);
  EXPECT_EQ(b->height, 48);
}

TEST(ShippedJpeg, RoundTripKeepsTransparentAndOpaquePixels) {
  // The ground pictures are drawn with black as the colour key: after the launcher's conversion
  // the gaps must stay transparent and the ground must stay opaque.
  for (const PictureInfo& info : picture_list()) {
    if (!info.shipped_as_gfz || info.name[0] != 'b') continue;
    const RgbPicture& pic = painted(info.name);
    const auto back = decode_jpeg(repair_markers(damage_markers(encode_jpeg(pic))));
    ASSERT_TRUE(back.has_value()) << info.name;
    int flipped = 0;
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x) flipped += shows(pic, x, y) != shows(*back, x, y);
    EXPECT_LE(flipped, pic.width * pic.height / 500) << info.name << ": " << flipped << " pixels changed visibility";
  }
}

}  // namespace
}  // namespace nova::assets
