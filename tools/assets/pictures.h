// Painting whole pictures from the cell table and writing the picture files of the data folder.
#pragma once
#include <string>

#include "gfx_writer.h"
#include "image.h"

namespace nova::assets {

// Every cell of the picture painted onto black; an unknown name gives an empty image.
Image paint_picture(const std::string& name);
RgbPicture to_picture(const Image& img);

// OUTDIR/graph: every .gfx, the shipped .gfz pictures and (prepared) their converted .gfx.
bool write_pictures(const std::string& outdir, bool prepared, std::string& error);

}  // namespace nova::assets
