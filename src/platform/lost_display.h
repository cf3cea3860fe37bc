// A display that goes away under the game ends it.
#pragma once

namespace nova::platform {

// Called once the window is open on an X display: from then on a broken connection to the X
// server ends the process with a message and status 1.
void end_on_lost_display();

}  // namespace nova::platform
