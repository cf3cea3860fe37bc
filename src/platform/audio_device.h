// The audio output device: 44.1 kHz stereo, 16-bit, filled by a callback on the device's thread.
#pragma once
#include <cstdint>

namespace nova::platform {

constexpr int AUDIO_RATE = 44100;

// Fills `frames` interleaved left/right frames. Runs on the audio thread: it must not block.
using AudioCallback = void (*)(std::int16_t* out, int frames, void* user);

// Brings up the audio subsystem and opens the default output device, then starts the callback.
// False (and nothing left open) when there is no device; SDL's default driver may initialise
// and still fail to open one.
bool open_audio_device(AudioCallback callback, void* user);
void close_audio_device();  // stops the callback; returns once it can no longer run
bool audio_device_open();

// Keeps the callback from running while held (it waits for a running one to finish). For the
// rare changes that swap what the callback reads (loading a sample, switching the music piece);
// per-frame sound commands never take it.
void lock_audio_device();
void unlock_audio_device();

}  // namespace nova::platform
