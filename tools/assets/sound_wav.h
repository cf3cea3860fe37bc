// WAV images of the effects: the files under SOUND/ and the C++ source of the built-in fallback.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace nova::assets {

// A canonical 44-byte-header PCM WAV (mono, 16-bit, 22050 Hz) holding `samples`.
std::string wav_image(const std::vector<std::int16_t>& samples);

// The C++ source text that holds every effect image and the lookup nova::fallback_sound.
std::string fallback_source_text();

}  // namespace nova::assets
