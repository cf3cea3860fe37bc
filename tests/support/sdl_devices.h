// The real SDL layer on its dummy video driver, fed with virtual joysticks and synthetic key
// events, and read through read_controls as the main loop reads it.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "input/controls.h"
#include "platform/key_bindings.h"
#include "platform/platform.h"
#include "support/world.h"

namespace nova::test {

inline ControlState word(int stick_x, int stick_y, int fire, int hand, int bomb, int hand_down) {
  return ControlState{stick_x, stick_y, fire, hand, bomb, hand_down};
}

inline void expect_word(const ControlState& got, const ControlState& want, const std::string& what) {
  EXPECT_EQ(got.stick_x, want.stick_x) << what;
  EXPECT_EQ(got.stick_y, want.stick_y) << what;
  EXPECT_EQ(got.fire, want.fire) << what;
  EXPECT_EQ(got.hand, want.hand) << what;
  EXPECT_EQ(got.bomb, want.bomb) << what;
  EXPECT_EQ(got.hand_down, want.hand_down) << what;
}

class SdlDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    // No display is needed, and no window has the focus, so the pads must count anyway.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    reset_world(1);
    platform::reset_key_bindings();
    platform::set_backend(platform::make_sdl_backend());
    platform::WindowConfig window;
    window.fullscreen = false;
    window.scale = 1;
    ASSERT_TRUE(platform::backend().open_window(window)) << platform::backend().error();
    // The backend takes the first attached device, which must be the test's own.
    if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a joystick is attached to this machine";
  }

  void TearDown() override {
    for (SDL_Joystick* handle : handles_) SDL_JoystickClose(handle);
    release_joystick();
    platform::set_backend(nullptr);  // detaches every virtual joystick
    platform::reset_key_bindings();
    reset_world(1);
  }

  // One pass of the main loop: the pending events, then the frame's read_controls. Returns
  // the window keys that reached the window procedure; the replay viewer's keys, which reach
  // it too (and act only while a replay is watched), are kept in viewer_keys.
  std::vector<platform::Key> frame() {
    std::vector<platform::Key> window_keys;
    viewer_keys.clear();
    platform::Event e;
    while (platform::backend().poll_event(e)) {
      if (e.type != platform::Event::KeyDown) continue;
      const bool window_key = e.key >= platform::Key::Esc && e.key <= platform::Key::F12;
      (window_key ? window_keys : viewer_keys).push_back(e.key);
    }
    read_controls();
    return window_keys;
  }
  std::vector<platform::Key> viewer_keys;

  static void key(SDL_Keycode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    SDL_PushEvent(&e);
  }

  // A virtual pad with the layout of the common Xbox 360 pad under Linux (6 axes, 11 buttons,
  // the d-pad as a hat); mapped gives it the mapping SDL's pad database holds for such a pad.
  // Returns a handle the test sets the pad's controls through.
  SDL_Joystick* attach_pad(bool mapped) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;  // SDL makes up no mapping of its own for it
    desc.naxes = 6;
    desc.nbuttons = 11;
    desc.nhats = 1;
    desc.vendor_id = mapped ? 0x7a01 : 0x7a02;
    desc.product_id = 0x0001;
    desc.name = mapped ? "nova test pad" : "nova test joystick";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    if (mapped) {
      char guid[33];
      SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
      const std::string mapping = std::string(guid) +
                                  ",nova test pad,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,back:b6,"
                                  "start:b7,guide:b8,leftstick:b9,rightstick:b10,dpup:h0.1,dpright:h0.2,dpdown:h0.4,"
                                  "dpleft:h0.8,leftx:a0,lefty:a1,lefttrigger:a2,rightx:a3,righty:a4,righttrigger:a5,";
      EXPECT_EQ(SDL_GameControllerAddMapping(mapping.c_str()), 1) << SDL_GetError();
    }
    EXPECT_EQ(SDL_IsGameController(index), mapped ? SDL_TRUE : SDL_FALSE);
    SDL_Joystick* handle = SDL_JoystickOpen(index);
    EXPECT_NE(handle, nullptr) << SDL_GetError();
    handles_.push_back(handle);
    return handle;
  }

  static void detach(SDL_Joystick* handle) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(handle)) SDL_JoystickDetachVirtual(i);
  }

 private:
  std::vector<SDL_Joystick*> handles_;
};

}  // namespace nova::test
