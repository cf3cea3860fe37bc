// Sound effects, music and manual pages of the data folder.
#pragma once
#include <string>

namespace nova::assets {

// Each writes its files under outdir (outdir/SOUND/..., outdir/manual/...); false on an I/O error.
bool write_sounds(const std::string& outdir);
bool write_music(const std::string& outdir);
bool write_manual(const std::string& outdir);
// A C++ source holding the nine effect samples as canonical 44-byte-header WAV images, which the
// game links as the fallback of a missing or damaged sound file.
bool write_fallback_source(const std::string& path);

}  // namespace nova::assets
