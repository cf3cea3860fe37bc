// Painting whole pictures from the cell table and writing the picture files of the data folder.
#include "pictures.h"

#include <filesystem>
#include <system_error>

#include "cells.h"
#include "gfz_writer.h"
#include "text.h"

namespace nova::assets {

// Turns the cell table into finished pictures and writes them to disk. A picture starts as a blank
// image of its listed size, and each of its cells that has a painter draws into it. The writer
// does this for every listed picture, encodes the result and saves it under the graph folder. It
// stops at the first failure with the reason in error, and files written before that stay in
// place.
Image paint_picture(const std::string& name) {
  const PictureInfo* info = find_picture(name);
  if (!info) return {};
  Image img(info->width, info->height);
  for (const Cell* c : cells_on(name))
    if (c->paint) c->paint(img, *c);
  return img;
}

RgbPicture to_picture(const Image& img) { return {img.width(), img.height(), img.to_rgb8()}; }

bool write_pictures(const std::string& outdir, bool prepared, std::string& error) {
  if (!fonts_available()) {
    error = "the DejaVu fonts (package fonts-dejavu-core) were not found";
    return false;
  }
  const std::filesystem::path dir = std::filesystem::path(outdir) / "graph";
  std::error_code ec;
  // An existing folder is not an error here, so repeated runs work; real failures arrive in ec
  // instead of as an exception.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "cannot create " + dir.string() + ": " + ec.message();
    return false;
  }
  for (const PictureInfo& info : picture_list()) {
    const RgbPicture pic = to_picture(paint_picture(info.name));
    const std::string stem = (dir / info.name).string();
    if (!info.shipped_as_gfz) {
      // The comma sets the message first, then the function returns false.
      if (!write_file(stem + ".gfx", encode_gfx(pic))) return error = "cannot write " + stem + ".gfx", false;
      continue;
    }
    const std::vector<std::uint8_t> jpeg = encode_jpeg(pic);
    if (jpeg.empty()) return error = "cannot encode " + info.name, false;
    const std::vector<std::uint8_t> gfz = damage_markers(jpeg);
    if (!write_file(stem + ".gfz", gfz)) return error = "cannot write " + stem + ".gfz", false;
    if (!prepared) continue;
    // The launcher's own conversion, so a prepared folder holds what a first start would write.
    const std::optional<std::vector<std::uint8_t>> gfx = launcher::gfx_from_gfz(gfz);
    if (!gfx) return error = "cannot convert " + info.name, false;
    if (!write_file(stem + ".gfx", *gfx)) return error = "cannot write " + stem + ".gfx", false;
  }
  return true;
}

}  // namespace nova::assets
