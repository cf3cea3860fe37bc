// RIFF WAVE reading: bounds-checked chunk walking over bytes held in memory.
#include "audio/wave_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/read_file.h"

namespace nova {

namespace {

std::uint32_t u32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
bool is_id(const unsigned char* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// Reads the 16 bytes of the format block; a format without channels or samples is no format.
bool read_format(const unsigned char* p, WaveFormat& f) {
  f.format_tag = u16(p);
  f.channels = u16(p + 2);
  f.samples_per_sec = u32(p + 4);
  f.avg_bytes_per_sec = u32(p + 8);
  f.block_align = u16(p + 12);
  f.bits_per_sample = u16(p + 14);
  return f.channels != 0 && f.samples_per_sec != 0;
}

struct Chunk {
  std::uint64_t body = 0;  // offset of the chunk's data
  std::uint64_t size = 0;  // its declared size
};

// The first chunk called `id` whose header starts in [from, end); `next` is where the search
// goes on after it (past the pad byte of an odd size).
bool find_chunk(const unsigned char* bytes, std::uint64_t from, std::uint64_t end, const char* id, Chunk& found,
                std::uint64_t& next) {
  std::uint64_t pos = from;
  while (pos + 8 <= end) {
    const std::uint64_t size = u32(bytes + pos + 4);
    const std::uint64_t after = pos + 8 + size + (size & 1);
    if (is_id(bytes + pos, id)) {
      found = Chunk{pos + 8, size};
      next = after;
      return true;
    }
    pos = after;
  }
  return false;
}

}  // namespace

bool read_wave(const unsigned char* bytes, std::size_t size, WaveSound& out) {
  if (bytes == nullptr || size < 12) return false;
  if (!is_id(bytes, "RIFF") || !is_id(bytes + 8, "WAVE")) return false;
  const std::uint64_t file_end = size;
  // Many writers get the outer size wrong; the chunks inside the file are what counts.
  const std::uint64_t riff_end = std::min<std::uint64_t>(8 + std::uint64_t{u32(bytes + 4)}, file_end);

  Chunk fmt;
  std::uint64_t after_fmt = 0;
  if (!find_chunk(bytes, 12, riff_end, "fmt ", fmt, after_fmt)) return false;
  if (fmt.size < 16 || fmt.body + 16 > file_end) return false;
  if (!read_format(bytes + fmt.body, out.format)) return false;
  out.extra.clear();
  if (out.format.format_tag != 1) {
    if (fmt.size < 18 || fmt.body + 18 > file_end) return false;
    const std::uint64_t count = u16(bytes + fmt.body + 16);
    if (18 + count > fmt.size || fmt.body + 18 + count > file_end) return false;
    out.extra.assign(bytes + fmt.body + 18, bytes + fmt.body + 18 + count);
  }

  Chunk data;
  std::uint64_t after_data = 0;
  if (!find_chunk(bytes, after_fmt, riff_end, "data", data, after_data)) return false;
  if (data.body + data.size > file_end) return false;  // a short read
  out.data.assign(bytes + data.body, bytes + data.body + data.size);
  return true;
}

bool read_wave_file(const std::string& path, WaveSound& out) {
  const platform::FileRead file = platform::read_regular_file(path, WAVE_FILE_LIMIT);
  return file.ok && read_wave(reinterpret_cast<const unsigned char*>(file.bytes.data()), file.bytes.size(), out);
}

bool read_wave_image(const unsigned char* bytes, std::size_t size, WaveSound& out) {
  if (bytes == nullptr || size < 44) return false;
  if (!read_format(bytes + 20, out.format)) return false;
  const std::uint64_t data_size = u32(bytes + 40);
  if (44 + data_size > size) return false;
  out.extra.clear();
  out.data.assign(bytes + 44, bytes + 44 + data_size);
  return true;
}

}  // namespace nova
