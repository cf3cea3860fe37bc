// The eleven render presets on a known picture, the states they leave alone, and the device rules
// around them (scene bracket, texture handle, defaults of a new device).
#include <gtest/gtest.h>

#include "device_fixture.h"

namespace nova::testing {
namespace {

constexpr std::uint16_t kPicture = r565(6, 12, 3);  // what the back buffer holds before the draw
constexpr std::uint16_t kTexel = r565(20, 40, 10);  // an opaque texel
constexpr std::uint32_t white(int alpha) { return static_cast<std::uint32_t>(alpha) << 24 | 0xFFFFFF; }

enum class Blend { Opaque, Add, Alpha, Black };

struct PresetRow {
  int preset;
  bool textured;  // false: the page is ignored and the vertex colour is drawn
  Blend blend;
};

constexpr PresetRow kPresetRows[] = {
    {PRESET_OPAQUE, true, Blend::Opaque},
    {PRESET_ADD_LINEAR, true, Blend::Add},
    {PRESET_ADD_FLAT, false, Blend::Add},
    {PRESET_ALPHA, true, Blend::Alpha},
    {PRESET_ADD, true, Blend::Add},
    {PRESET_ALPHA_LINEAR, true, Blend::Alpha},
    {PRESET_OPAQUE_LINEAR, true, Blend::Opaque},
    {PRESET_WIRE_ADD, false, Blend::Add},
    {PRESET_ALPHA_FLAT, false, Blend::Alpha},
    {PRESET_ALPHA_PERSP, true, Blend::Alpha},
    {PRESET_SILHOUETTE, true, Blend::Black},
};

using Presets = DeviceTest;

// Every preset, with an opaque and a black texel under vertex alpha 255, 128 and 0. The texel
// block is larger than the quad, so bilinear presets see the same colour all round.
TEST_F(Presets, EachPresetOnAKnownPicture) {
  for (const PresetRow& row : kPresetRows) {
    for (const bool black_texel : {false, true}) {
      for (const int alpha : {255, 128, 0}) {
        clear(kPicture);
        paint(2, 0, 0, 256, 256, black_texel ? 0 : kTexel);
        select_texture(2);
        set_render_preset(row.preset);
        cover(white(alpha));
        // Preset 7 draws the outline only: (3, 0) lies on it, (3, 3) inside.
        const std::uint16_t got = px(3, row.preset == PRESET_WIRE_ADD ? 0 : 3);
        if (row.preset == PRESET_WIRE_ADD) {
          EXPECT_EQ(px(3, 3), kPicture);
        }

        const Rgb d = rgb_of(kPicture);
        const Rgb s = row.textured ? rgb_of(kTexel) : Rgb{255, 255, 255};
        const double a = alpha / 255.0;
        SCOPED_TRACE(::testing::Message()
                     << "preset " << row.preset << ", black texel " << black_texel << ", alpha " << alpha);
        if (row.textured && black_texel) {
          EXPECT_EQ(got, kPicture) << "a black texel is never drawn";
        } else if (row.blend == Blend::Black) {
          EXPECT_EQ(got, 0);
        } else if (row.blend == Blend::Opaque) {
          EXPECT_EQ(got, row.textured ? kTexel : 0xFFFF) << "drawn in full whatever the alpha";
        } else if (alpha == 0) {
          EXPECT_EQ(got, kPicture) << "alpha 0 leaves the picture unchanged";
        } else if (row.blend == Blend::Add) {
          EXPECT_TRUE(near_colour(
              got, {std::min(255.0, d.r + s.r * a), std::min(255.0, d.g + s.g * a), std::min(255.0, d.b + s.b * a)}));
          if (alpha == 255 && row.textured) {
            EXPECT_EQ(got, r565(26, 52, 13)) << "full alpha adds the texel channel by channel";
          }
        } else {
          EXPECT_TRUE(near_colour(got, {s.r * a + d.r * (1 - a), s.g * a + d.g * (1 - a), s.b * a + d.b * (1 - a)}));
          if (alpha == 255) {
            EXPECT_EQ(got, row.textured ? kTexel : 0xFFFF);
          }
        }
      }
    }
  }
}

// The vertex colour multiplies the texel, channel by channel.
TEST_F(Presets, TexelIsModulatedByTheVertexColour) {
  const struct {
    std::uint32_t colour;
    std::uint16_t expected;
  } cases[] = {
      {0xFFFFFFFF, r565(31, 63, 31)}, {0xFF000000, 0},  // black, but not a texel: drawn black
      {0xFFFF0000, r565(31, 0, 0)},   {0xFF00FF00, r565(0, 63, 0)},
      {0xFF808080, r565(16, 32, 16)},
  };
  paint(2, 0, 0, 256, 256, 0xFFFF);
  select_texture(2);
  set_render_preset(PRESET_OPAQUE);
  for (const auto& c : cases) {
    clear(r565(1, 1, 1));
    cover(c.colour);
    EXPECT_EQ(px(4, 4), c.expected) << std::hex << c.colour;
  }
}

TEST_F(Presets, AdditionSaturatesPerChannel) {
  clear(r565(30, 10, 0));
  paint(2, 0, 0, 256, 256, r565(10, 10, 10));
  select_texture(2);
  set_render_preset(PRESET_ADD);
  cover(white(255));
  EXPECT_EQ(px(0, 0), r565(31, 20, 10));
}

// Texture selection feeds a preset only when the preset is applied.
TEST_F(Presets, TexturePageIsTheOneSelectedWhenThePresetWasApplied) {
  paint(2, 0, 0, 256, 256, r565(31, 0, 0));
  paint(3, 0, 0, 256, 256, r565(0, 0, 31));
  select_texture(2);
  set_render_preset(PRESET_OPAQUE);
  select_texture(3);  // not applied yet
  cover(white(255));
  EXPECT_EQ(px(1, 1), r565(31, 0, 0));

  set_render_preset(PRESET_OPAQUE);
  cover(white(255));
  EXPECT_EQ(px(1, 1), r565(0, 0, 31));

  // A later frame, no select_texture: the page selected last is still current.
  end_scene();
  begin_scene();
  set_render_preset(PRESET_ADD);
  clear(0);
  cover(white(255));
  EXPECT_EQ(px(1, 1), r565(0, 0, 31));

  // A slot without a page fails and leaves the current page as it was.
  EXPECT_EQ(select_texture(9), 0);
  EXPECT_EQ(select_texture(-1), 0);
  set_render_preset(PRESET_OPAQUE);
  cover(white(255));
  EXPECT_EQ(px(1, 1), r565(0, 0, 31));
}

TEST_F(Presets, ReleasedHandleDrawsTheVertexColour) {
  paint(2, 0, 0, 256, 256, r565(31, 0, 0));
  select_texture(2);
  select_texture_handle_reset();  // the display objects were released
  set_render_preset(PRESET_OPAQUE);
  cover(0xFF00FF00);
  EXPECT_EQ(px(2, 2), r565(0, 63, 0));
}

// States a preset does not name keep the value an earlier preset gave them.
TEST_F(Presets, LeftoverStatesOfEarlierPresets) {
  set_render_preset(PRESET_SILHOUETTE);
  set_render_preset(PRESET_OPAQUE);
  EXPECT_EQ(render_states().src_blend, BLEND_ZERO) << "preset 0 leaves the blend factors";
  EXPECT_EQ(render_states().dest_blend, BLEND_ZERO);
  // ... but with blending off they do not matter: the texel is drawn, not black.
  paint(2, 0, 0, 256, 256, kTexel);
  select_texture(2);
  set_render_preset(PRESET_OPAQUE);
  clear(kPicture);
  cover(white(255));
  EXPECT_EQ(px(5, 5), kTexel);

  set_render_preset(PRESET_ADD_LINEAR);
  set_render_preset(PRESET_ADD_FLAT);
  EXPECT_EQ(render_states().texture_mag, MAG_LINEAR) << "preset 2 leaves the filter";
  EXPECT_TRUE(render_states().texture_perspective);
  EXPECT_EQ(render_states().texture_handle, 0);
  set_render_preset(PRESET_ALPHA);
  EXPECT_FALSE(render_states().texture_perspective);
  set_render_preset(PRESET_ALPHA_FLAT);
  EXPECT_FALSE(render_states().texture_perspective) << "preset 8 leaves perspective as 3 set it";
  EXPECT_EQ(render_states().texture_mag, MAG_NEAREST);

  const RenderStates before = render_states();
  set_render_preset(11);
  set_render_preset(-1);
  EXPECT_EQ(render_states().fill, before.fill);
  EXPECT_EQ(render_states().src_blend, before.src_blend);
  EXPECT_EQ(render_states().texture_handle, before.texture_handle);
}

// A new device, before any preset: no texture on the device, and counter-clockwise triangles
// culled. (Its colour key is off too, but no draw can show that: every preset turns it on.)
TEST_F(Presets, NewDeviceStartsFromDefaultStates) {
  paint(2, 0, 0, 256, 256, kTexel);
  select_texture(2);  // the handle alone does not reach the device
  const std::uint32_t green = 0xFF00FF00;
  clear(kPicture);
  // Clockwise on the screen (top-left, top-right, bottom-right, bottom-left): drawn.
  quad(0, 0, 4, 4, green, 0, 0, 4, 4);
  EXPECT_EQ(px(1, 1), r565(0, 63, 0)) << "the vertex colour alone";
  // The mirror image turns the other way and is culled.
  quad(8, 0, 4, 4, green, 0, 0, 4, 4);
  EXPECT_EQ(px(6, 1), kPicture);

  set_render_preset(PRESET_OPAQUE);
  quad(8, 0, 4, 4, 0xFFFFFFFF, 0, 0, 4, 4);
  EXPECT_EQ(px(6, 1), kTexel) << "presets turn culling off";

  // Creating the device again brings the defaults back.
  reset_device_states();
  begin_scene();
  clear(kPicture);
  quad(8, 0, 4, 4, green, 0, 0, 4, 4);
  EXPECT_EQ(px(6, 1), kPicture);
}

TEST_F(Presets, NothingIsDrawnOutsideTheScene) {
  clear(kPicture);
  set_render_preset(PRESET_ADD_FLAT);
  end_scene();
  cover(white(255));
  draw_point();
  const QuadVertex line[2] = {{0, 0, 0, 1, white(255), 0, 0, 0}, {8, 0, 0, 1, white(255), 0, 0, 0}};
  draw_line_strip(line, 2);
  for (std::uint16_t p : bb().pixels) ASSERT_EQ(p, kPicture);
  begin_scene();
  cover(white(255));
  EXPECT_EQ(px(0, 0), 0xFFFF);
}

TEST_F(Presets, NoDeviceNoBackBufferDrawsNothing) {
  set_render_preset(PRESET_ADD_FLAT);
  Display.back_buffer.reset();
  cover(white(255));  // must not crash
  Display.back_buffer.emplace(8, 8);
  Display.device3d = false;
  cover(white(255));
  for (std::uint16_t p : bb().pixels) ASSERT_EQ(p, 0);
}

}  // namespace
}  // namespace nova::testing
