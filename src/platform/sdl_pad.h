// The first attached joystick under SDL: read by the standard game-controller layout where
// SDL knows the device's mapping, else by its raw buttons and axes; plugged in and out at will.
#pragma once
#include <SDL.h>

#include "platform/platform.h"

namespace nova::platform {

class SdlPad {
 public:
  SdlPad() = default;
  ~SdlPad() { close(); }
  SdlPad(const SdlPad&) = delete;
  SdlPad& operator=(const SdlPad&) = delete;

  // True when a pad is open; otherwise opens the first attached device that opens, looking
  // only after a device came (SDL's device-added event) or the open one went.
  bool open();
  // False when no pad is open, or when the open one was pulled out (it is closed then).
  bool read(JoystickState& state);
  void close();
  void device_added() { look_ = true; }

 private:
  bool open_device(int index);

  SDL_GameController* controller_ = nullptr;
  SDL_Joystick* joystick_ = nullptr;  // the controller's own joystick, or a raw one
  bool look_ = true;
};

}  // namespace nova::platform
