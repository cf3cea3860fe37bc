// The generated fallback source, compiled as the game links it: the same nine images as the WAV
// files, found by the game's own file names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "audio_assets.h"
#include "sound_effects.h"

namespace nova {
// Checks the built-in sound images against the WAV files that write_sounds generates, and the name
// matching of the lookup that serves them. The first test compares the bytes for the entries of
// SOUND_EFFECTS. The second asks for names in other spellings and compares the result with the
// plain name's image, so it relies on the first test for the contents. The last passes null
// arguments.
const unsigned char* fallback_sound(const char* name, unsigned long* size);
}

namespace nova::assets {
namespace {

namespace fs = std::filesystem;

// Gives an empty string for an unknown name; the explicit size keeps zero bytes inside the image
// from ending the copy.
std::string image_of(const char* name) {
  unsigned long size = 0;
  const unsigned char* data = fallback_sound(name, &size);
  if (data == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(data), size);
}

TEST(FallbackSounds, HoldTheSameImagesAsTheWavFiles) {
  const fs::path dir = fs::temp_directory_path() / ("nova_fallback_" + std::to_string(getpid()));
  fs::remove_all(dir);
  ASSERT_TRUE(write_sounds(dir.string()));
  for (const SoundEffect& e : SOUND_EFFECTS) {
    std::ifstream in(dir / "SOUND" / e.file_name, std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that could not be opened reads as empty and would equal the empty string image_of
    // returns for an unknown name. A plain PCM WAV header takes 44 bytes, so a longer file has
    // more than that.
    ASSERT_GT(file.size(), 44u) << e.file_name;
    EXPECT_TRUE(image_of(e.file_name) == file) << e.file_name << " differs from its file";
  }
  fs::remove_all(dir);
}

TEST(FallbackSounds, FoundByFileNameWhateverTheFolderSlashOrCase) {
  struct Case {
    const char* asked;
    const char* found;  // nullptr: no image
  };
  const Case cases[] = {
      {"SOUND\\shot.wav", "shot.wav"},
      {"SOUND/damege.wav", "damege.wav"},
      {"Sound\\BAKU.WAV", "baku.wav"},
      {"C:\\games\\nova\\SOUND\\BakuB.Wav", "bakub.wav"},
      {"panch.wav", "panch.wav"},
      {"./SOUND/hand.wav", "hand.wav"},
      {"SOUND\\damage.wav", nullptr},  // the game spells it "damege"
      {"SOUND\\shot.wav.bak", nullptr},
      {"SOUND\\xshot.wav", nullptr},
      {"SOUND\\shot.wa", nullptr},
      {"SOUND\\title.mid", nullptr},
      {"SOUND\\", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    // Starts non-zero, so the 0 expected after a miss must have been written by the lookup.
    unsigned long size = 12345;
    const unsigned char* data = fallback_sound(c.asked, &size);
    if (c.found == nullptr) {
      EXPECT_EQ(data, nullptr);
      EXPECT_EQ(size, 0u);
    } else {
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), image_of(c.found));
    }
  }
}

TEST(FallbackSounds, ToleratesMissingArguments) {
  unsigned long size = 7;
  EXPECT_EQ(fallback_sound(nullptr, &size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_NE(fallback_sound("SOUND\\boss.wav", nullptr), nullptr);
}

}  // namespace
}  // namespace nova::assets
