// Loading .gfx files into surfaces and texture pages, and the file tables of the two surface sets.
#include "render/gfx.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "core/modes.h"
#include "platform/files.h"
#include "platform/read_file.h"
#include "render/display.h"
#include "render/gfx_decode.h"
#include "render/pixel_work.h"

namespace nova {

namespace {

// The largest picture (640 x 480, three bytes a pixel) is under 1 MB.
constexpr std::size_t GFX_FILE_LIMIT = 4u << 20;

// IDirect3DTexture2::Load: the whole staging page onto the slot's page.
bool copy_staging_to(int slot) {
  const Surface* staging = texture_surface(TEX_STAGING);
  Surface* page = texture_surface(slot);
  if (!staging || !page || page == staging || page->width != staging->width || page->height != staging->height)
    return false;
  if (pixel_work()) page->pixels = staging->pixels;
  return true;
}

}  // namespace

int load_gfx_file(Surface* surface, const char* name) {
  if (!surface || !name) return 0;
  const std::string path = platform::resolve_game_path(name);
  const platform::FileRead file = platform::read_regular_file(path, GFX_FILE_LIMIT);
  if (!file.ok || file.bytes.size() < GFX_HEADER_SIZE) return 0;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.bytes.data());
  GfxHeader header;
  if (!parse_gfx_header(bytes, *surface, header)) return 0;
  // The pixels are read whole before anything is drawn, so a short file changes nothing.
  if (file.bytes.size() - GFX_HEADER_SIZE < header.pixel_bytes()) return 0;
  // Without pixel work the answer is the one a decode would give, and nothing is decoded.
  if (pixel_work()) convert_gfx_pixels(bytes + GFX_HEADER_SIZE, header, *surface);
  return 1;
}

void load_texture(int slot, const char* name) {
  // The copy happens whether or not the file loaded, so a missing file gives the slot whatever
  // the staging page held before.
  load_gfx_file(texture_surface(TEX_STAGING), name);
  copy_staging_to(slot);
}

int load_title_pictures() {
  load_gfx_file(texture_surface(TEX_STAGING), "graph\\titletex1.gfx");
  const bool copied = copy_staging_to(TEX_TITLETEX1);
  load_gfx_file(picture_surface(0), "graph\\title.gfx");
  return copied ? 1 : 0;
}

void reload_play_pictures(const PlayPictures& pictures) {
  const bool boss = pictures.boss_pages;
  load_texture(TEX_BGTEX1, "graph\\bgtex1.gfx");
  load_texture(TEX_SPRITE01, "graph\\sprite01.gfx");
  load_texture(TEX_SPRITE02, pictures.boss_sprites ? "graph\\boss01.gfx" : "graph\\sprite02.gfx");
  load_texture(TEX_DEMOTEX01, boss ? "graph\\boss02.gfx" : "graph\\demotex01.gfx");
  load_texture(TEX_BOSSJ, boss ? "graph\\boss03.gfx" : "graph\\bossj.gfx");
  load_texture(TEX_SPRITE03, boss ? "graph\\boss04.gfx" : "graph\\sprite03.gfx");
  load_texture(TEX_SPRITE04, "graph\\sprite04.gfx");
  load_texture(TEX_SPRITE05, "graph\\sprite05.gfx");

  static const char* const kBackgrounds[5] = {"graph\\b01.gfx", "graph\\b02.gfx", "graph\\b03.gfx", "graph\\b04.gfx",
                                              "graph\\b05.gfx"};
  for (int i = 0; i < 5; ++i) load_gfx_file(picture_surface(i), kBackgrounds[i]);
  load_gfx_file(picture_surface(5), pictures.monitor ? "graph\\demo01.gfx" : "graph\\b06.gfx");
  load_gfx_file(picture_surface(6), pictures.boss_ground ? "graph\\b13.gfx" : "graph\\b07.gfx");
  static const char* const kLater[5] = {"graph\\b08.gfx", "graph\\b09.gfx", "graph\\b10.gfx", "graph\\b11.gfx",
                                        "graph\\b12.gfx"};
  for (int i = 0; i < 5; ++i) load_gfx_file(picture_surface(7 + i), kLater[i]);
  load_gfx_file(picture_surface(12), "graph\\sprite2d01.gfx");
  load_gfx_file(picture_surface(14), "graph\\anim.gfx");
}

void restore_lost_surfaces() {
  // Surfaces here are plain memory that nothing can take away: no surface is ever lost, so there
  // is nothing to restore.
}

}  // namespace nova
