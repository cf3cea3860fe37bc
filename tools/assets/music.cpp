// Writes the three pieces of music under SOUND/.
#include <filesystem>
#include <fstream>
#include <system_error>

#include "audio_assets.h"
#include "music_pieces.h"

namespace nova::assets {

// Composes each piece in memory and writes it in binary mode, replacing an existing file. A
// directory error stops everything; a failed file doesn't stop the later ones.
bool write_music(const std::string& outdir) {
  const std::filesystem::path dir = std::filesystem::path(outdir) / "SOUND";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return false;
  struct Piece {
    const char* file_name;
    std::string (*compose)();
  };
  constexpr Piece pieces[] = {{"title.mid", compose_title}, {"sht.mid", compose_stage}, {"boss.mid", compose_boss}};
  bool ok = true;
  for (const Piece& piece : pieces) {
    const std::string bytes = piece.compose();
    std::ofstream out(dir / piece.file_name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Tested after close, so errors from the final flush count too; one failure keeps ok false.
    ok = static_cast<bool>(out) && ok;
  }
  return ok;
}

}  // namespace nova::assets
