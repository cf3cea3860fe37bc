// PNG files of surfaces (screenshots and test pictures).
#pragma once
#include <string>

#include "render/surface.h"

namespace nova {

// Write the top-left width x height of surface as an 8-bit RGB PNG; false on failure, with
// errno set when the file could not be written (0 when the picture could not be encoded).
bool write_png(const std::string& path, const Surface& surface, int width, int height);

}  // namespace nova
