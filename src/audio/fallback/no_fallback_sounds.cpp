// The empty lookup of built-in effects, for a build without the generated samples.
#include "audio/fallback_sounds.h"

namespace nova {

const unsigned char* fallback_sound(const char*, unsigned long* size) {
  if (size) *size = 0;
  return nullptr;
}

}  // namespace nova
