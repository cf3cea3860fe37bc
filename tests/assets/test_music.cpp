// The three pieces: valid type-1 MIDI files that loop cleanly, use General MIDI properly, have
// the character of their scene, and sound when a synthesizer plays them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio_assets.h"
#include "music_score.h"

namespace nova::assets {
namespace {

namespace fs = std::filesystem;

// --- A small reader of standard MIDI files, strict about what a sequencer relies on. ---

struct Note {
  // Both are absolute ticks from the start of the track. Channels count from 0 here, so General
  // MIDI's drum channel 10 is 9.
  std::uint32_t on, off;
  int channel, key;
};

struct Track {
  // Notes are stored when they end, not when they start, so a test that needs them in order of
  // sound has to sort them.
  std::vector<Note> notes;
  std::map<int, std::uint32_t> program_at;                      // channel -> tick of its first program change
  std::vector<std::pair<std::uint32_t, std::uint32_t>> tempos;  // tick, microseconds per quarter
  std::uint32_t end = 0;
};

struct Smf {
  // The division is the number of ticks in a quarter note, by which seconds_at divides.
  int format = -1, division = 0;
  std::vector<Track> tracks;
};

// Reads stop at the end of one chunk, so a damaged event throws instead of running on into the
// next track. The string is held by reference and must outlive the reader.
struct Reader {
  const std::string& b;
  std::size_t pos;
  std::size_t end;
  int u8() {
    if (pos >= end) throw std::runtime_error("read past the end of a chunk");
    return static_cast<unsigned char>(b[pos++]);
  }
  std::uint32_t be(int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<std::uint32_t>(u8());
    return v;
  }
  // Each byte adds seven bits, and a clear top bit marks the last one: 0x83 0x60 gives 3 * 128 +
  // 96 = 480.
  std::uint32_t vlq() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const int c = u8();
      v = (v << 7) | static_cast<std::uint32_t>(c & 0x7F);
      if ((c & 0x80) == 0) return v;
    }
    throw std::runtime_error("variable-length number longer than four bytes");
  }
};

// Delta times are summed into absolute ticks, and each note-off is paired with the note-on waiting
// in the sounding map. The first broken rule throws, so a returned track has only complete notes
// and exactly one end event, which is its last.
Track read_track(const std::string& b, std::size_t start, std::size_t length) {
  Track t;
  Reader r{b, start, start + length};
  std::uint32_t tick = 0;
  int status = 0;
  // The key is the channel and the note number, the value the tick at which it was struck.
  std::map<std::pair<int, int>, std::uint32_t> sounding;
  bool ended = false;
  while (r.pos < r.end) {
    if (ended) throw std::runtime_error("events after the end of the track");
    tick += r.vlq();
    int first = r.u8();
    if (first == 0xFF) {
      const int type = r.u8();
      const std::uint32_t len = r.vlq();
      std::string data;
      // The length is honoured for every meta type, so names and other texts are skipped correctly
      // although only tempo and end of track are used.
      for (std::uint32_t i = 0; i < len; ++i) data.push_back(static_cast<char>(r.u8()));
      if (type == 0x51) {
        if (len != 3) throw std::runtime_error("tempo event of the wrong length");
        // Three big-endian bytes: 07 A1 20 is 500000 microseconds per quarter, or 120 beats a
        // minute. Without the unsigned casts a byte above 127 would be sign-extended.
        t.tempos.push_back({tick, (static_cast<std::uint32_t>(static_cast<unsigned char>(data[0])) << 16) |
                                      (static_cast<std::uint32_t>(static_cast<unsigned char>(data[1])) << 8) |
                                      static_cast<unsigned char>(data[2])});
      }
      if (type == 0x2F) {
        ended = true;
        t.end = tick;
      }
      continue;
    }
    if (first == 0xF0 || first == 0xF7) {
      const std::uint32_t len = r.vlq();
      for (std::uint32_t i = 0; i < len; ++i) r.u8();
      continue;
    }
    int d1;
    // A set top bit marks a new status byte. Otherwise the byte is already the first data byte and
    // the previous status still holds: after 90 3C 64, an event 3C 00 is read as 90 3C 00, which
    // ends the note.
    if (first & 0x80) {
      status = first;
      d1 = r.u8();
    } else {
      if (status == 0) throw std::runtime_error("running status without a status");
      d1 = first;
    }
    const int kind = status & 0xF0, channel = status & 0x0F;
    if (d1 > 127) throw std::runtime_error("data byte above 127");
    // Program change and channel pressure carry a single data byte. Reading a second would swallow
    // the next delta time and shift everything after it.
    if (kind == 0xC0 || kind == 0xD0) {
      if (kind == 0xC0 && !t.program_at.count(channel)) t.program_at[channel] = tick;
      continue;
    }
    const int d2 = r.u8();
    if (d2 > 127) throw std::runtime_error("data byte above 127");
    const auto key = std::make_pair(channel, d1);
    // A note-on with velocity 0 counts as a note-off, so it falls through to the branch below.
    if (kind == 0x90 && d2 > 0) {
      // A second strike would overwrite the first one's start tick and leave one note-off without
      // a partner.
      if (sounding.count(key)) throw std::runtime_error("key struck again while it sounds");
      sounding[key] = tick;
    } else if (kind == 0x80 || kind == 0x90) {
      auto it = sounding.find(key);
      if (it == sounding.end()) throw std::runtime_error("note-off without a note");
      t.notes.push_back({it->second, tick, channel, d1});
      sounding.erase(it);
    }
  }
  if (!ended) throw std::runtime_error("track without an end-of-track event");
  if (!sounding.empty()) throw std::runtime_error("note still sounding at the end of its track");
  return t;
}

Smf read_smf(const std::string& b) {
  Smf smf;
  Reader r{b, 0, b.size()};
  if (b.compare(0, 4, "MThd") != 0) throw std::runtime_error("no MThd");
  r.pos = 4;
  // Six bytes hold the three 16-bit fields read next: format, track count and division.
  if (r.be(4) != 6) throw std::runtime_error("header length is not 6");
  smf.format = static_cast<int>(r.be(2));
  const std::uint32_t count = r.be(2);
  smf.division = static_cast<int>(r.be(2));
  for (std::uint32_t i = 0; i < count; ++i) {
    if (b.compare(r.pos, 4, "MTrk") != 0) throw std::runtime_error("no MTrk");
    r.pos += 4;
    const std::uint32_t len = r.be(4);
    // This must come before read_track, whose reader takes its end from the length and indexes the
    // string without any other check.
    if (r.pos + len > b.size()) throw std::runtime_error("track runs past the file");
    smf.tracks.push_back(read_track(b, r.pos, len));
    r.pos += len;
  }
  if (r.pos != b.size()) throw std::runtime_error("bytes after the last track");
  return smf;
}

// --- The pieces ---

fs::path fresh_dir(const std::string& tag) {
  const fs::path p = fs::temp_directory_path() / ("nova_music_" + tag + "_" + std::to_string(getpid()));
  fs::remove_all(p);
  return p;
}

// A missing file reads as an empty string, which read_smf then rejects as having no MThd.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bounds apply to one pass from the first tick to the end of the tracks, with no repeat.
struct Piece {
  const char* file;
  double min_seconds, max_seconds;
};

const Piece PIECES[] = {
    {"title.mid", 90.0, 150.0},  // calm, two minutes or so before it loops
    // Never restarts inside the stage: the boss phase (and its own piece) begins at StageClock
    // 41151, 257.2 s at the slowest 160 frames a second.
    {"sht.mid", 41151 / 160.0, 275.0},
    {"boss.mid", 45.0, 120.0},
};

class MusicFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(fresh_dir("files"));
    written_ = write_music(dir_->string());
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }
  static fs::path path(const char* file) { return *dir_ / "SOUND" / file; }
  // The file is parsed anew on each call, and a malformed one throws.
  static Smf load(const char* file) { return read_smf(slurp(path(file))); }
  static fs::path* dir_;
  static bool written_;
};
fs::path* MusicFiles::dir_ = nullptr;
bool MusicFiles::written_ = false;

// Adds up the stretches between tempo changes. With 480 ticks per quarter, 500000 us up to tick
// 960 and 250000 after it, tick 1920 lies at 1.0 + 0.5 = 1.5 seconds.
double seconds_at(const Smf& smf, std::uint32_t tick) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> tempos;
  // In a type-1 file a tempo change governs all tracks, wherever it is stored, so the changes are
  // gathered from every track and put in time order.
  for (const Track& t : smf.tracks) tempos.insert(tempos.end(), t.tempos.begin(), t.tempos.end());
  std::sort(tempos.begin(), tempos.end());
  double s = 0.0;
  // MIDI's default of 120 beats a minute applies until the first tempo event.
  std::uint32_t at = 0, us = 500000;
  for (const auto& [when, value] : tempos) {
    if (when >= tick) break;
    s += static_cast<double>(when - at) * us / smf.division / 1e6;
    at = when;
    us = value;
  }
  return s + static_cast<double>(tick - at) * us / smf.division / 1e6;
}

TEST_F(MusicFiles, EachIsAValidType1FileWhoseTracksEndTogether) {
  ASSERT_TRUE(written_);
  for (const Piece& piece : PIECES) {
    SCOPED_TRACE(piece.file);
    Smf smf;
    ASSERT_NO_THROW(smf = load(piece.file));
    EXPECT_EQ(smf.format, 1);
    EXPECT_GT(smf.division, 0);
    // The checks below use track 0 and its first tempo, so these conditions have to abort the test
    // when they fail.
    ASSERT_GE(smf.tracks.size(), 3u);
    ASSERT_FALSE(smf.tracks[0].tempos.empty()) << "the first track sets the tempo";
    EXPECT_EQ(smf.tracks[0].tempos[0].first, 0u);
    const std::uint32_t end = smf.tracks[0].end;
    for (const Track& t : smf.tracks) EXPECT_EQ(t.end, end) << "tracks of unequal length break the loop";
    const double seconds = seconds_at(smf, end);
    EXPECT_GE(seconds, piece.min_seconds);
    EXPECT_LE(seconds, piece.max_seconds);
  }
}

TEST_F(MusicFiles, GeneralMidiUseDrumsOnChannel10AndProgramsFirst) {
  ASSERT_TRUE(written_);
  for (const Piece& piece : PIECES) {
    SCOPED_TRACE(piece.file);
    const Smf smf = load(piece.file);
    std::map<int, std::uint32_t> program_at, first_note;
    bool drums = false;
    for (const Track& t : smf.tracks) {
      for (const auto& [ch, tick] : t.program_at) program_at.emplace(ch, tick);
      for (const Note& n : t.notes) {
        // The earliest start has to be searched for, because notes are listed by their end and a
        // channel may be spread over several tracks.
        if (!first_note.count(n.channel) || n.on < first_note[n.channel]) first_note[n.channel] = n.on;
        if (n.channel == 9) {
          drums = true;
          EXPECT_TRUE(n.key >= 35 && n.key <= 81) << "not a General MIDI drum: " << n.key;
        } else {
          EXPECT_TRUE(n.key >= 24 && n.key <= 108) << "outside any instrument: " << n.key;
        }
      }
    }
    EXPECT_TRUE(drums) << "no drums on channel 10";
    for (const auto& [ch, tick] : first_note) {
      if (ch == 9) continue;
      ASSERT_TRUE(program_at.count(ch)) << "channel " << ch + 1 << " plays without an instrument";
      // An equal tick passes: the instrument may be chosen at the very moment of the first note.
      EXPECT_LE(program_at[ch], tick);
    }
  }
}

TEST_F(MusicFiles, NoSilenceAnywhereNotEvenAcrossTheLoop) {
  ASSERT_TRUE(written_);
  for (const Piece& piece : PIECES) {
    SCOPED_TRACE(piece.file);
    const Smf smf = load(piece.file);
    std::vector<Note> notes;
    for (const Track& t : smf.tracks) notes.insert(notes.end(), t.notes.begin(), t.notes.end());
    ASSERT_FALSE(notes.empty());
    std::sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.on < b.on; });
    const std::uint32_t end = smf.tracks[0].end;
    double longest = seconds_at(smf, notes.front().on);  // silence at the top of the loop
    std::uint32_t covered = 0;
    for (const Note& n : notes) {
      if (n.on > covered) longest = std::max(longest, seconds_at(smf, n.on) - seconds_at(smf, covered));
      covered = std::max(covered, n.off);
      EXPECT_LE(n.off, end);
    }
    // The end runs straight into the start again.
    longest = std::max(longest, seconds_at(smf, end) - seconds_at(smf, covered) + seconds_at(smf, notes.front().on));
    EXPECT_LT(longest, 1.0);
  }
}

TEST_F(MusicFiles, CalmTitleDrivingStageIntenseBoss) {
  ASSERT_TRUE(written_);
  std::map<std::string, double> notes_per_second, tempo;
  for (const Piece& piece : PIECES) {
    const Smf smf = load(piece.file);
    std::size_t count = 0;
    for (const Track& t : smf.tracks) count += t.notes.size();
    notes_per_second[piece.file] = static_cast<double>(count) / seconds_at(smf, smf.tracks[0].end);
    // Microseconds per quarter become beats per minute, so 500000 gives 120. Only the opening
    // tempo is compared.
    tempo[piece.file] = 60e6 / smf.tracks[0].tempos[0].second;
  }
  EXPECT_LT(tempo["title.mid"], 100.0);
  EXPECT_GT(tempo["sht.mid"], 120.0);
  EXPECT_GT(tempo["boss.mid"], tempo["sht.mid"]);
  EXPECT_LT(2 * notes_per_second["title.mid"], notes_per_second["sht.mid"]);
  EXPECT_LT(2 * notes_per_second["title.mid"], notes_per_second["boss.mid"]);
}

TEST_F(MusicFiles, TheTitlesSparseOpeningIsShortAgainstItsLoop) {
  // The title loops from its first tick, so its opening (before the drums come in) is heard at
  // every pass: a short breath, not a quarter of the piece.
  ASSERT_TRUE(written_);
  const Smf smf = load("title.mid");
  std::uint32_t first_drum = smf.tracks[0].end;
  for (const Track& t : smf.tracks)
    for (const Note& n : t.notes)
      if (n.channel == 9) first_drum = std::min(first_drum, n.on);
  const double opening = seconds_at(smf, first_drum), loop = seconds_at(smf, smf.tracks[0].end);
  EXPECT_LE(opening, 15.0);
  EXPECT_LE(opening / loop, 0.12);
}

TEST(MusicWriter, TwoRunsGiveIdenticalBytes) {
  const fs::path a = fresh_dir("det_a"), b = fresh_dir("det_b");
  ASSERT_TRUE(write_music(a.string()));
  ASSERT_TRUE(write_music(b.string()));
  for (const Piece& piece : PIECES) {
    const std::string first = slurp(a / "SOUND" / piece.file);
    // Two missing files would both read as empty and compare equal, so emptiness is ruled out
    // first.
    EXPECT_FALSE(first.empty()) << piece.file;
    EXPECT_EQ(first, slurp(b / "SOUND" / piece.file)) << piece.file;
  }
  fs::remove_all(a);
  fs::remove_all(b);
}

TEST(MusicWriter, ReportsAFolderItCannotCreate) {
  const fs::path blocker = fresh_dir("blocked");
  std::ofstream(blocker) << "a file where the folder should go";
  EXPECT_FALSE(write_music(blocker.string()));
  fs::remove_all(blocker);
}

// --- The notation the pieces are written in ---

TEST(MusicNotation, NoteNamesAndChordSymbols) {
  EXPECT_EQ(note_key("c4"), 60);
  EXPECT_EQ(note_key("a4"), 69);
  EXPECT_EQ(note_key("f#3"), 54);
  EXPECT_EQ(note_key("bb5"), 82);
  EXPECT_EQ(note_key("c#5"), 73);
  EXPECT_EQ(note_key("b1"), 35);

  struct Case {
    const char* symbol;
    int octave;
    std::vector<int> tones;
  };
  // A slash chord adds its bass below the chord, so C/E in octave 4 starts at 52, under the 60 of
  // its root. E5 is a power chord of root, fifth and octave, not a note name.
  const Case cases[] = {
      {"Em", 3, {52, 55, 59}},     {"C", 4, {60, 64, 67}},           {"Bbmaj7", 3, {58, 62, 65, 69}},
      {"A7", 2, {45, 49, 52, 55}}, {"F#m", 3, {54, 57, 61}},         {"E5", 2, {40, 47, 52}},
      {"Bdim", 3, {59, 62, 65}},   {"Dm9", 3, {50, 53, 57, 60, 64}}, {"C/E", 4, {52, 60, 64, 67}},
      {"Ebsus4", 4, {63, 68, 70}},
  };
  for (const Case& c : cases) EXPECT_EQ(chord_tones(c.symbol, c.octave), c.tones) << c.symbol;
  EXPECT_THROW(chord_tones("Cwobble", 4), std::invalid_argument);
  // Here the number is a floor for the root, not an octave. The G at 43 is the first above 40,
  // while the E flat at 39 lies below it, so the chord moves up to 51.
  EXPECT_EQ(chord_from("G", 40), (std::vector<int>{43, 47, 50}));
  EXPECT_EQ(chord_from("Eb", 40), (std::vector<int>{51, 55, 58}));
}

TEST(MusicNotation, BarLinesCatchBarsOfTheWrongLength) {
  MidiTrack track("test");
  const Voice v{&track, 0, 100};
  // A length carries over to the notes after it, so four notes of 4 fill a bar just as one of 16
  // does, and the result is the tick after both bars. The next line reaches its bar line with only
  // 12 of 16.
  EXPECT_EQ(v.melody(0, "c4:4 d4 e4 f4 | g4:16 |"), 2u * MIDI_BAR);
  EXPECT_THROW(v.melody(0, "c4:4 d4 e4 | g4:16"), std::logic_error);
}

}  // namespace
}  // namespace nova::assets
