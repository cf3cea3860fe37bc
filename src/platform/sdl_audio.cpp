// The SDL audio device behind audio_device.h: the callback only hands SDL's buffer to the mixer.
#include <SDL.h>

#include "platform/audio_device.h"

namespace nova::platform {

namespace {

// A quarter of a 60 Hz frame of latency is plenty for effects and keeps the callback cheap.
constexpr Uint16 kDeviceFrames = 512;

struct AudioOutput {
  SDL_AudioDeviceID device = 0;
  AudioCallback callback = nullptr;
  void* user = nullptr;
};
AudioOutput output;  // open from init_direct_sound to release_sounds

void SDLCALL fill(void*, Uint8* stream, int bytes) {
  output.callback(reinterpret_cast<std::int16_t*>(stream), bytes / 4, output.user);
}

}  // namespace

bool open_audio_device(AudioCallback callback, void* user) {
  if (output.device != 0 || callback == nullptr) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = AUDIO_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kDeviceFrames;
  want.callback = fill;
  output.callback = callback;
  output.user = user;
  // No allowed changes: SDL converts to whatever the hardware takes, so the mixer always
  // writes 44.1 kHz stereo 16-bit.
  output.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (output.device == 0) {
    output = AudioOutput{};
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(output.device, 0);
  return true;
}

void close_audio_device() {
  if (output.device == 0) return;
  SDL_CloseAudioDevice(output.device);  // joins the audio thread
  output = AudioOutput{};
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool audio_device_open() { return output.device != 0; }

void lock_audio_device() {
  if (output.device != 0) SDL_LockAudioDevice(output.device);
}

void unlock_audio_device() {
  if (output.device != 0) SDL_UnlockAudioDevice(output.device);
}

}  // namespace nova::platform
