// The X connection's I/O error handler: the one way Xlib reports a server that went away.
#include "platform/lost_display.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace nova::platform {

namespace {

// Xlib's handler type, with the display left opaque: the library is SDL's, already loaded, and
// only this one function of it is needed, so no X header or link dependency comes in.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);

// Xlib's own handler calls exit(), whose handlers then tear the window down over the dead
// connection and wait forever for its reply, deaf to SIGTERM. Nothing can be saved half way at
// this point (the main thread is inside an X call; saves replace files atomically), so the
// process ends at once.
int on_lost_display(void*) {
  const char message[] = "nova: the connection to the display was lost\n";
  ssize_t ignored = ::write(STDERR_FILENO, message, std::strlen(message));
  (void)ignored;
  ::_exit(1);
}

}  // namespace

void end_on_lost_display() {
  // A server that goes away while a request is being written would otherwise end the game with
  // SIGPIPE, silently; ignored, the write fails and the handler below reports it.
  ::signal(SIGPIPE, SIG_IGN);
  void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return;
  if (auto set = reinterpret_cast<SetIoErrorHandler>(::dlsym(x11, "XSetIOErrorHandler"))) set(&on_lost_display);
  ::dlclose(x11);  // only drops the reference this call added
}

}  // namespace nova::platform
