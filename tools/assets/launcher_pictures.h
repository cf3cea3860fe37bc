// The launcher window's pictures: its background and the one button picture.
#pragma once
#include <string>

#include "image.h"

namespace nova::assets {

Image paint_launcher_background();
Image paint_launcher_button();

// OUTDIR/launcher/background.png and button.png.
bool write_launcher_pictures(const std::string& outdir, std::string& error);

}  // namespace nova::assets
