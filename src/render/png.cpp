// PNG writing (stand-in until the screenshot writer lands).
#include "render/png.h"

namespace nova {

bool write_png(const std::string&, const Surface&, int, int) { return false; }

}  // namespace nova
