// The project's own reader of RIFF WAVE files and of the canonical WAV images built into the game.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nova {

// The 16-byte PCM format block of a "fmt " chunk.
struct WaveFormat {
  std::uint16_t format_tag = 0;  // 1: PCM
  std::uint16_t channels = 0;
  std::uint32_t samples_per_sec = 0;
  std::uint32_t avg_bytes_per_sec = 0;
  std::uint16_t block_align = 0;
  std::uint16_t bits_per_sample = 0;
};

struct WaveSound {
  WaveFormat format;
  std::vector<std::uint8_t> extra;  // the extra format bytes of a non-PCM format
  std::vector<std::uint8_t> data;   // the whole "data" chunk
};

// Files larger than this are refused rather than read: no effect comes near it.
constexpr std::size_t WAVE_FILE_LIMIT = 64u << 20;

// A RIFF file of form type WAVE: its "fmt " chunk (at least 16 bytes; the extra bytes of a
// non-PCM format must lie inside it), then a "data" chunk after it, read whole. Chunks are
// searched in order, each padded to an even size. False on any fault, leaving `out` unspecified.
bool read_wave(const unsigned char* bytes, std::size_t size, WaveSound& out);
bool read_wave_file(const std::string& path, WaveSound& out);

// A canonical 44-byte-header image: the format at byte 20, the data size at byte 40, the samples
// from byte 44 (the layout of the built-in fallback samples).
bool read_wave_image(const unsigned char* bytes, std::size_t size, WaveSound& out);

}  // namespace nova
