// libFuzzer target: any bytes as a .gfx file into a small surface, which must never be written
// outside and must stay untouched unless the bytes decode.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "render/gfx_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nova::Surface surface(64, 48);
  for (std::uint16_t& p : surface.pixels) p = 0x5A5A;
  if (!nova::decode_gfx(data, size, surface)) {
    for (std::uint16_t p : surface.pixels)
      if (p != 0x5A5A) std::abort();  // a failed load changed the picture
  }
  return 0;
}
