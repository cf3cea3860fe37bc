// Opening and reading the first joystick under SDL, as a game controller or by raw buttons.
#include "platform/sdl_pad.h"

#include <algorithm>

namespace nova::platform {

namespace {

int scale_axis(Sint16 v) { return std::clamp(static_cast<int>(v) * 1000 / 32767, -1000, 1000); }

// The buttons of the standard layout that the game reads, in PadButton order.
constexpr SDL_GameControllerButton kPadButtons[PAD_BUTTON_COUNT] = {SDL_CONTROLLER_BUTTON_A,
                                                                    SDL_CONTROLLER_BUTTON_B,
                                                                    SDL_CONTROLLER_BUTTON_X,
                                                                    SDL_CONTROLLER_BUTTON_Y,
                                                                    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                                    SDL_CONTROLLER_BUTTON_DPAD_UP,
                                                                    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                                    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                                                    SDL_CONTROLLER_BUTTON_DPAD_RIGHT};

void read_controller(SDL_GameController* c, JoystickState& state) {
  state.controller = true;
  state.x = scale_axis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
  state.y = scale_axis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
  for (int b = 0; b < PAD_BUTTON_COUNT; ++b) state.pad[b] = SDL_GameControllerGetButton(c, kPadButtons[b]) != 0;
}

void read_raw(SDL_Joystick* j, JoystickState& state) {
  state.controller = false;
  state.x = scale_axis(SDL_JoystickGetAxis(j, 0));
  state.y = scale_axis(SDL_JoystickGetAxis(j, 1));
  for (int b = 0; b < 8; ++b) state.buttons[b] = SDL_JoystickGetButton(j, b) != 0;
}

}  // namespace

bool SdlPad::open() {
  if (joystick_) return true;
  if (!look_) return false;
  look_ = false;
  // Like the enumeration it stands for: a device that fails to open is passed over.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (open_device(i)) return true;
  return false;
}

bool SdlPad::open_device(int index) {
  if (SDL_IsGameController(index)) {
    controller_ = SDL_GameControllerOpen(index);
    joystick_ = controller_ ? SDL_GameControllerGetJoystick(controller_) : nullptr;
  } else {
    joystick_ = SDL_JoystickOpen(index);
  }
  if (!joystick_) close();
  return joystick_ != nullptr;
}

bool SdlPad::read(JoystickState& state) {
  if (!joystick_) return false;
  SDL_JoystickUpdate();
  if (!SDL_JoystickGetAttached(joystick_)) {
    close();
    look_ = true;  // another pad may still be there
    return false;
  }
  state = JoystickState{};
  if (controller_) {
    read_controller(controller_, state);
  } else {
    read_raw(joystick_, state);
  }
  return true;
}

void SdlPad::close() {
  if (controller_) {
    SDL_GameControllerClose(controller_);
  } else if (joystick_) {
    SDL_JoystickClose(joystick_);
  }
  controller_ = nullptr;
  joystick_ = nullptr;
}

}  // namespace nova::platform
