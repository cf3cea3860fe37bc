// The mixer's one outside need, for the fuzz target that links it alone: silent music.
#include <cstring>

#include "audio/music_synth.h"

namespace nova {

namespace {
class NoMusic final : public MusicSynth {
 public:
  void open(const std::string&) override {}
  void seek_start() override {}
  void play() override {}
  void stop() override {}
  void close() override {}
  bool playing() const override { return false; }
  void render(float* out, int frames) override {
    std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
  }
};
}  // namespace

MusicSynth& music_synth() {
  static NoMusic none;
  return none;
}

}  // namespace nova
