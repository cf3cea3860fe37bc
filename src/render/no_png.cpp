// Screenshots in a build without libpng (NOVA_HEADLESS_ONLY): none can be written, and the run
// reports the file as not written.
#include <cerrno>

#include "render/png.h"

namespace nova {

bool write_png(const std::string&, const Surface&, int, int) {
  errno = ENOTSUP;
  return false;
}

}  // namespace nova
