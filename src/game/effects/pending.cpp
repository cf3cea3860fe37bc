// Effect operations of the frame order that are not built yet: they do nothing.
// Each arrives with its own file; remove its line here when it does.
#include "game/effects/effects_ops.h"

namespace nova {

void update_draw_items() {}

}  // namespace nova
