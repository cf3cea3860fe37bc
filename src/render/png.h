// PNG files of surfaces (screenshots and test pictures).
#pragma once
#include <string>

#include "render/surface.h"

namespace nova {

// Write the top-left width x height of surface as an 8-bit RGB PNG; false on failure.
bool write_png(const std::string& path, const Surface& surface, int width, int height);

}  // namespace nova
