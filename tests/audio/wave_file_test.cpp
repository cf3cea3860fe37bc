// The RIFF reader: the chunk rules, damaged files, and the canonical images of the fallback.
#include "audio/wave_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "wave_bytes.h"

namespace nova {
namespace {

using test::Bytes;
using test::chunk;
using test::Format;
using test::format_block;
using test::put_u16;
using test::riff;

// Builds WAV files in memory, whole or damaged, and checks what three readers accept and store:
// read_wave on bytes, read_wave_file on a path, and read_wave_image on a fixed 44-byte header. In
// a plain file the RIFF header and form type fill offsets 0 to 11, the fmt chunk 12 to 35, the
// data id and size 36 to 43, and these 10 sample bytes follow, 54 in all. The tests patch bytes by
// those offsets, so a change to the builders' layout would make them damage the wrong field.
const Bytes kData = test::pcm16({100, -200, 300, -400, 500});

// The declared count and the bytes really present are separate, so a case can make them disagree:
// count 6 with 2 present gives a 20-byte fmt chunk that promises 24.
Bytes with_extra(const Format& f, std::uint32_t count, std::size_t present) {
  Bytes fmt = format_block(f);
  put_u16(fmt, count);
  fmt.insert(fmt.end(), present, 0xAB);
  return fmt;
}

// The two sizes are compared only when ok is true, so refused cases leave them at 0.
struct ReadCase {
  const char* name;
  Bytes bytes;
  bool ok;
  std::size_t data_size = 0;
  std::size_t extra_size = 0;
};

std::vector<ReadCase> read_cases() {
  const Format pcm;
  Format adpcm;
  adpcm.tag = 2;
  adpcm.bits = 4;
  Format no_channels;
  no_channels.channels = 0;
  Format no_rate;
  no_rate.rate = 0;
  Bytes long_fmt = format_block(pcm);
  long_fmt.resize(18, 0);  // WAVEFORMATEX with a zero extra count: PCM ignores it
  const Bytes odd = {1, 2, 3};
  const Bytes full_fmt = format_block(pcm);
  const Bytes short_fmt(full_fmt.begin(), full_fmt.begin() + 14);
  Bytes fmt_past_end = riff({chunk("fmt ", short_fmt)});
  fmt_past_end[16] = 16;  // the fmt chunk claims 16 bytes; the file ends after 14
  Bytes data_past_end = riff({chunk("fmt ", format_block(pcm)), chunk("data", kData)});
  data_past_end[40] = 0xFF;  // data size 255 with 10 bytes present
  return {
      {"canonical", riff({chunk("fmt ", format_block(pcm)), chunk("data", kData)}), true, 10},
      {"fmt of 18 bytes", riff({chunk("fmt ", long_fmt), chunk("data", kData)}), true, 10},
      {"chunks before, between and after, odd sizes padded",
       riff({chunk("LIST", odd), chunk("fmt ", format_block(pcm)), chunk("fact", odd), chunk("data", kData),
             chunk("cue ", odd)}),
       true, 10},
      {"riff size past the end of the file", riff({chunk("fmt ", format_block(pcm)), chunk("data", kData)}, 100000),
       true, 10},
      {"empty data chunk", riff({chunk("fmt ", format_block(pcm)), chunk("data", {})}), true, 0},
      {"non-PCM with extra bytes", riff({chunk("fmt ", with_extra(adpcm, 4, 4)), chunk("data", kData)}), true, 10, 4},
      {"non-PCM with no extra bytes", riff({chunk("fmt ", with_extra(adpcm, 0, 0)), chunk("data", kData)}), true, 10,
       0},
      {"empty file", {}, false},
      {"only the RIFF header", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0}, false},
      {"wrong outer id", riff({chunk("fmt ", format_block(pcm)), chunk("data", kData)}, -1, "RIFX"), false},
      {"wrong form type", riff({chunk("fmt ", format_block(pcm)), chunk("data", kData)}, -1, "RIFF", "AVI "), false},
      {"fmt id misspelt", riff({chunk("fmt_", format_block(pcm)), chunk("data", kData)}), false},
      {"no fmt chunk", riff({chunk("data", kData)}), false},
      {"fmt shorter than 16 bytes", riff({chunk("fmt ", short_fmt), chunk("data", kData)}), false},
      {"fmt past the end of the file", fmt_past_end, false},
      {"non-PCM without the extra count", riff({chunk("fmt ", format_block(adpcm)), chunk("data", kData)}), false},
      {"non-PCM with a huge extra count", riff({chunk("fmt ", with_extra(adpcm, 0xFFFF, 2)), chunk("data", kData)}),
       false},
      {"extra bytes beyond the fmt chunk", riff({chunk("fmt ", with_extra(adpcm, 6, 2)), chunk("data", kData)}), false},
      {"0 channels", riff({chunk("fmt ", format_block(no_channels)), chunk("data", kData)}), false},
      {"0 sample rate", riff({chunk("fmt ", format_block(no_rate)), chunk("data", kData)}), false},
      {"no data chunk", riff({chunk("fmt ", format_block(pcm)), chunk("LIST", odd)}), false},
      {"data before fmt", riff({chunk("data", kData), chunk("fmt ", format_block(pcm))}), false},
      {"data size past the end of the file", data_past_end, false},
      {"data outside the riff size", riff({chunk("fmt ", format_block(pcm)), chunk("data", kData)}, 4 + 24), false},
  };
}

TEST(WaveReader, FollowsTheChunkRules) {
  for (const ReadCase& c : read_cases()) {
    SCOPED_TRACE(c.name);
    WaveSound w;
    // ASSERT leaves the whole test at the first wrong verdict, so later cases do not run; it also
    // keeps the size checks away from a sound that failed to load.
    ASSERT_EQ(read_wave(c.bytes.data(), c.bytes.size(), w), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(w.data.size(), c.data_size);
    EXPECT_EQ(w.extra.size(), c.extra_size);
    if (c.data_size == kData.size()) {
      EXPECT_EQ(w.data, kData);
    }
  }
}

TEST(WaveReader, ReadsTheFormatFields) {
  Format f;
  f.channels = 2;
  f.rate = 11025;
  f.bits = 8;
  // Align is 2 * 8 / 8 = 2 and the byte rate 11025 * 2 = 22050, so the sample rate and byte rate
  // differ and a swap of the two would show.
  const Bytes b = test::simple_wave(f, Bytes{1, 2, 3, 4});
  WaveSound w;
  ASSERT_TRUE(read_wave(b.data(), b.size(), w));
  EXPECT_EQ(w.format.format_tag, 1);
  EXPECT_EQ(w.format.channels, 2);
  EXPECT_EQ(w.format.samples_per_sec, 11025u);
  EXPECT_EQ(w.format.avg_bytes_per_sec, 22050u);
  EXPECT_EQ(w.format.block_align, 2);
  EXPECT_EQ(w.format.bits_per_sample, 8);
}

// Every cut of a good file, and every single damaged byte of its headers, is read safely; a
// cut file never counts as whole. (The sanitizer build turns an out-of-bounds read into a failure.)
TEST(WaveReader, SurvivesEveryTruncationAndHeaderByte) {
  const Bytes good = test::simple_wave(Format{}, kData);
  for (std::size_t n = 0; n < good.size(); ++n) {
    // Each cut is its own vector, so reading past n leaves its allocation instead of landing on
    // the rest of the good file. At n = 0 the pointer may be null.
    const Bytes cut(good.begin(), good.begin() + static_cast<long>(n));
    WaveSound w;
    EXPECT_FALSE(read_wave(cut.data(), cut.size(), w)) << "cut at " << n;
  }
  for (std::size_t i = 0; i < 44; ++i) {
    for (unsigned char v : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      Bytes damaged = good;
      damaged[i] = v;
      WaveSound w;
      // Either verdict is allowed, since some writes leave the file valid: offset 19 already holds
      // 0, for example. Only the size of accepted data is bounded.
      if (read_wave(damaged.data(), damaged.size(), w)) {
        EXPECT_LE(w.data.size(), damaged.size());
      }
    }
  }
}

TEST(WaveReader, ReadsFilesAndRefusesMissingOnes) {
  const std::string path = test::temp_path("wave_reader_file.wav");
  test::write_file(path, test::simple_wave(Format{}, kData));
  WaveSound w;
  EXPECT_TRUE(read_wave_file(path, w));
  EXPECT_EQ(w.data, kData);
  // Removing the file turns the same path into the missing-file case, so this must come after the
  // successful read.
  std::remove(path.c_str());
  EXPECT_FALSE(read_wave_file(path, w));
  EXPECT_FALSE(read_wave_file("/tmp", w));  // a folder is no file
}

TEST(WaveImage, TakesTheCanonicalLayout) {
  const Bytes good = test::simple_wave(Format{}, kData);
  struct Case {
    const char* name;
    // Here size is how many bytes of the good file are kept, and data_size is what the header then
    // claims; 10 sample bytes are present in a whole image, so 11 is the first claim too large.
    std::size_t size;
    std::uint32_t data_size;
    bool ok;
  } cases[] = {
      {"whole", good.size(), 10, true},
      {"data shorter than the image", good.size(), 6, true},
      {"data size past the end", good.size(), 11, false},
      {"header only, no data", 44, 0, true},
      {"shorter than the header", 43, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes image(good.begin(), good.begin() + static_cast<long>(c.size));
    // A 43-byte image has no offset 43, so patching its size field would write past the vector.
    if (image.size() >= 44) {
      // The size is stored low byte first: 11 becomes 0B 00 00 00 at offsets 40 to 43.
      for (int k = 0; k < 4; ++k) image[40 + k] = static_cast<unsigned char>(c.data_size >> (8 * k));
    }
    WaveSound w;
    ASSERT_EQ(read_wave_image(image.data(), image.size(), w), c.ok);
    if (c.ok) {
      EXPECT_EQ(w.data.size(), c.data_size);
      EXPECT_EQ(w.format.samples_per_sec, 22050u);
    }
  }
}

}  // namespace
}  // namespace nova
