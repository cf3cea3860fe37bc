// A tiny display for drawing tests: an 8 x 8 back buffer, texture pages 1..3, an open scene.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "render/display.h"
#include "render/draw.h"

namespace nova::testing {

constexpr std::uint16_t r565(int r, int g, int b) {  // channels in 5-6-5 units
  return static_cast<std::uint16_t>(r << 11 | g << 5 | b);
}

// A colour in 8-bit channels, as the blending maths sees it.
struct Rgb {
  double r, g, b;
};
inline Rgb rgb_of(std::uint16_t p) {
  const int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
  return {static_cast<double>(r << 3 | r >> 2), static_cast<double>(g << 2 | g >> 4),
          static_cast<double>(b << 3 | b >> 2)};
}

// Each channel within one 5-6-5 step of the ideal 8-bit result.
inline ::testing::AssertionResult near_colour(std::uint16_t actual, Rgb ideal) {
  const int want[3] = {static_cast<int>(ideal.r) >> 3, static_cast<int>(ideal.g) >> 2, static_cast<int>(ideal.b) >> 3};
  const int got[3] = {actual >> 11, (actual >> 5) & 63, actual & 31};
  for (int i = 0; i < 3; ++i)
    if (std::abs(want[i] - got[i]) > 1)
      return ::testing::AssertionFailure() << "pixel 0x" << std::hex << actual << " channel " << i << " is " << std::dec
                                           << got[i] << ", expected about " << want[i];
  return ::testing::AssertionSuccess();
}

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Display = DisplayObjects{};
    Display.direct_draw = true;
    Display.device3d = true;
    Display.viewport_width = 8;
    Display.back_buffer.emplace(8, 8);
    for (int slot = 0; slot <= 3; ++slot) Display.textures[slot].emplace(256, 256);
    select_texture_handle_reset();
    reset_device_states();
    begin_scene();
  }
  void TearDown() override {
    end_scene();
    Display = DisplayObjects{};
    select_texture_handle_reset();
    reset_device_states();
  }

  Surface& bb() { return *Display.back_buffer; }
  std::uint16_t px(int x, int y) { return bb().at(x, y); }
  void clear(std::uint16_t c) { std::fill(bb().pixels.begin(), bb().pixels.end(), c); }
  void paint(int slot, int left, int top, int right, int bottom, std::uint16_t c) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) Display.textures[slot]->at(x, y) = c;
  }
  // An axis-aligned quad from (l, t) to (r, b) showing texels (u0, v0)-(u1, v1) in texel units.
  void quad(float l, float t, float r, float b, std::uint32_t colour, float u0, float v0, float u1, float v1) {
    const float x[4] = {l, r, r, l}, y[4] = {t, t, b, b};
    const float u[4] = {u0, u1, u1, u0}, v[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
      QuadBatch[i].sx = x[i];
      QuadBatch[i].sy = y[i];
      QuadBatch[i].color = colour;
      QuadBatch[i].tu = u[i] / 256.0f;
      QuadBatch[i].tv = v[i] / 256.0f;
    }
    draw_quad();
  }
  // The whole 8 x 8 back buffer, one to one onto texels (16, 16)-(24, 24).
  void cover(std::uint32_t colour) { quad(0, 0, 8, 8, colour, 16, 16, 24, 24); }
};

}  // namespace nova::testing
