// The whole data folder: pictures, the launcher's pictures, sound effects, music and manual pages.
#include "data_folder.h"

#include "audio_assets.h"
#include "launcher_pictures.h"
#include "pictures.h"

namespace nova::assets {

bool write_data_folder(const std::string& outdir, bool prepared, std::string& error) {
  if (!write_pictures(outdir, prepared, error)) return false;
  if (!write_launcher_pictures(outdir, error)) return false;
  if (!write_sounds(outdir)) return error = "cannot write the sound effects", false;
  if (!write_music(outdir)) return error = "cannot write the music", false;
  if (!write_manual(outdir)) return error = "cannot write the manual", false;
  return true;
}

}  // namespace nova::assets
