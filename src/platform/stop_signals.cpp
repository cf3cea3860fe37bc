// The stop signals: a flag set by the handler and taken by the event poll.
#include "platform/stop_signals.h"

#include <signal.h>

namespace nova::platform {

namespace {

volatile sig_atomic_t stop_signal = 0;

void on_stop_signal(int) { stop_signal = 1; }

}  // namespace

void install_stop_signals() {
  struct sigaction action = {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // the second signal has the default effect
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool take_stop_request() {
  if (!stop_signal) return false;
  stop_signal = 0;
  return true;
}

}  // namespace nova::platform
