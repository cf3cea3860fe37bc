// The whole data folder: pictures, the launcher's pictures, sound effects, music and manual pages.
#pragma once
#include <string>

namespace nova::assets {

// prepared: also write the shipped .gfz pictures as the .gfx files the launcher would convert.
bool write_data_folder(const std::string& outdir, bool prepared, std::string& error);

}  // namespace nova::assets
