// The pixel work switch; on unless a run turns it off.
#include "render/pixel_work.h"

namespace nova {

namespace {
bool pixel_work_on = true;
}

void set_pixel_work(bool on) { pixel_work_on = on; }
bool pixel_work() { return pixel_work_on; }

}  // namespace nova
