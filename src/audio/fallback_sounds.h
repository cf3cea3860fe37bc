// The effects built into the program, used when a file under SOUND/ is missing or damaged.
#pragma once

namespace nova {

// The canonical 44-byte-header WAV image for a sound file name such as "SOUND\\shot.wav"
// (folder and case ignored), with its size in *size; nullptr when there is none. The asset
// generator writes the definition; a build without it links the empty one.
const unsigned char* fallback_sound(const char* name, unsigned long* size);

}  // namespace nova
