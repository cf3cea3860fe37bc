// SIGTERM and SIGINT end the game the way closing its window does.
#pragma once

namespace nova::platform {

// Installs the handlers; a second signal of either kind ends the process at once, in case the
// orderly end is stuck.
void install_stop_signals();

// True once after a stop signal arrived; the backends turn it into a Quit event.
bool take_stop_request();

}  // namespace nova::platform
