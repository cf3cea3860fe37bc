// Builders of WAV bytes for the audio tests: well-formed files, and the pieces to damage them.
#pragma once
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace nova::test {

using Bytes = std::vector<unsigned char>;

inline void put_u16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<unsigned char>(v & 0xFF));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
inline void put_u32(Bytes& b, std::uint32_t v) {
  put_u16(b, v & 0xFFFF);
  put_u16(b, v >> 16);
}
inline void put_id(Bytes& b, const char* id) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(id[i]));
}

// One chunk: id, size, body, and the pad byte of an odd size.
inline Bytes chunk(const char* id, const Bytes& body, bool pad = true) {
  Bytes b;
  put_id(b, id);
  put_u32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (pad && (body.size() & 1)) b.push_back(0);
  return b;
}

struct Format {
  std::uint16_t tag = 1, channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
};

// The 16-byte format block.
inline Bytes format_block(const Format& f) {
  Bytes b;
  const std::uint16_t align = static_cast<std::uint16_t>(f.channels * f.bits / 8);
  put_u16(b, f.tag);
  put_u16(b, f.channels);
  put_u32(b, f.rate);
  put_u32(b, f.rate * align);
  put_u16(b, align);
  put_u16(b, f.bits);
  return b;
}

// RIFF "WAVE" around the given chunks; riff_size -1 means the true size.
inline Bytes riff(const std::vector<Bytes>& chunks, long long riff_size = -1, const char* riff_id = "RIFF",
                  const char* form = "WAVE") {
  Bytes body;
  put_id(body, form);
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b;
  put_id(b, riff_id);
  put_u32(b, static_cast<std::uint32_t>(riff_size < 0 ? static_cast<long long>(body.size()) : riff_size));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

inline Bytes pcm16(const std::vector<std::int16_t>& samples) {
  Bytes b;
  for (std::int16_t s : samples) put_u16(b, static_cast<std::uint16_t>(s));
  return b;
}

inline Bytes simple_wave(const Format& f, const Bytes& data) {
  return riff({chunk("fmt ", format_block(f)), chunk("data", data)});
}

// A mono 16-bit ramp: frame k holds (k + 1) * step, so every output frame names the position it
// came from and no frame is silent.
inline std::vector<std::int16_t> ramp(int frames, int step = 8) {
  std::vector<std::int16_t> s(static_cast<std::size_t>(frames));
  for (int k = 0; k < frames; ++k) s[static_cast<std::size_t>(k)] = static_cast<std::int16_t>((k + 1) * step);
  return s;
}

inline std::vector<std::int16_t> sine(int frames, double hz, int rate, double level) {
  std::vector<std::int16_t> s(static_cast<std::size_t>(frames));
  for (int k = 0; k < frames; ++k)
    s[static_cast<std::size_t>(k)] =
        static_cast<std::int16_t>(std::lrint(level * 32767.0 * std::sin(2.0 * M_PI * hz * k / rate)));
  return s;
}

// A path in the temporary folder of this process alone: several builds run these tests at once.
inline std::string temp_path(const std::string& name) {
  const char* dir = std::getenv("TMPDIR");
  std::string base = dir && *dir ? dir : "/tmp";
  if (base.back() != '/') base += '/';
  return base + "nova_audio_" + std::to_string(::getpid()) + "_" + name;
}

inline void write_file(const std::string& path, const Bytes& b) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

}  // namespace nova::test
