// libFuzzer target: arbitrary bytes through the WAV reader, the image reader and the sample
// conversion; any out-of-bounds read or undefined behaviour is a finding.
#include <cstddef>
#include <cstdint>

#include "audio/mixer.h"
#include "audio/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nova::WaveSound wave;
  nova::SoundSample sample;
  if (nova::read_wave(data, size, wave)) nova::make_sound_sample(wave, sample);
  if (nova::read_wave_image(data, size, wave)) nova::make_sound_sample(wave, sample);
  return 0;
}
