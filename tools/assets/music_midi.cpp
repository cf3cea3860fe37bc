// A small writer of standard MIDI files (format 1): tracks of timed events, serialised in order.
#include "music_midi.h"

#include <algorithm>
#include <cmath>

namespace nova::assets {

namespace {

// Collects set-up events and notes separately in each track, then turns them into bytes only when
// midi_file asks every track for its chunk. There notes are trimmed against each other, split into
// on and off events, merged with the set-up events, sorted by tick, rank and insertion order, and
// written as time differences. Calls may therefore come in any tick order. These ranks settle ties
// at one tick.
constexpr int RANK_OFF = 0;
constexpr int RANK_SETUP = 1;
constexpr int RANK_ON = 2;

void put_be32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Seven bits per byte, the high bit set on all but the last. Groups are gathered lowest first and
// emitted reversed: 480 gives 0x60 then 0x83, written 83 60.
void put_vlq(std::string& out, std::uint32_t v) {
  char buf[5];
  int n = 0;
  buf[n++] = static_cast<char>(v & 0x7F);
  while ((v >>= 7) != 0) buf[n++] = static_cast<char>(0x80 | (v & 0x7F));
  while (n > 0) out.push_back(buf[--n]);
}

char byte(int v) { return static_cast<char>(v & 0xFF); }
// Clamps instead of masking: a data byte with its high bit set would be read as a status byte.
char data7(int v) { return static_cast<char>(std::clamp(v, 0, 127)); }

std::string meta(int type, const std::string& payload) {
  std::string out{byte(0xFF), byte(type)};
  put_vlq(out, static_cast<std::uint32_t>(payload.size()));
  return out + payload;
}

}  // namespace

MidiTrack::MidiTrack(const std::string& name) { add(0, RANK_SETUP, meta(0x03, name)); }

void MidiTrack::add(std::uint32_t tick, int rank, std::string bytes) {
  events_.push_back({tick, rank, static_cast<std::uint32_t>(events_.size()), std::move(bytes)});
}

// Stored as microseconds per quarter note in three bytes: 168 bpm gives 357143, or 05 73 17.
void MidiTrack::tempo(std::uint32_t tick, double bpm) {
  const auto us = static_cast<std::uint32_t>(std::lround(60000000.0 / bpm));
  add(tick, RANK_SETUP, meta(0x51, std::string{byte(us >> 16), byte(us >> 8), byte(us)}));
}

// The denominator is stored as a power of two, so 4 becomes 2.
void MidiTrack::time_signature(std::uint32_t tick, int numerator, int denominator) {
  int power = 0;
  while ((1 << power) < denominator) ++power;
  add(tick, RANK_SETUP, meta(0x58, std::string{byte(numerator), byte(power), byte(24), byte(8)}));
}

void MidiTrack::program(std::uint32_t tick, int channel, int program) {
  add(tick, RANK_SETUP, std::string{byte(0xC0 | (channel & 15)), data7(program)});
}

void MidiTrack::control(std::uint32_t tick, int channel, int controller, int value) {
  add(tick, RANK_SETUP, std::string{byte(0xB0 | (channel & 15)), data7(controller), data7(value)});
}

void MidiTrack::note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity) {
  if (length > 0) notes_.push_back({tick, length, channel, key, velocity});
}

std::string MidiTrack::chunk(std::uint32_t end_tick) const {
  std::vector<Event> sorted;
  for (const Event& e : events_) {
    sorted.push_back(e);
    sorted.back().tick = std::min(e.tick, end_tick);
  }
  // A key struck again on its channel ends the earlier note first, so no note-off of an older
  // note cuts a newer one short.
  std::vector<Note> notes = notes_;
  std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.tick < b.tick; });
  for (std::size_t i = 0; i < notes.size(); ++i) {
    for (std::size_t j = i + 1; j < notes.size() && notes[j].tick < notes[i].tick + notes[i].length; ++j) {
      if (notes[j].channel == notes[i].channel && notes[j].key == notes[i].key) {
        // Two equal keys at one tick leave the earlier with length 0, so it is skipped below and
        // the later one sounds.
        notes[i].length = notes[j].tick - notes[i].tick;
        break;
      }
    }
  }
  // Continues numbering after the set-up events, keeping seq unique and the sort order fully
  // determined.
  auto seq = static_cast<std::uint32_t>(events_.size());
  for (const Note& n : notes) {
    if (n.length == 0) continue;
    // A note may not start at the loop point (it would sound at the top of the next pass)
    // nor ring past it.
    if (n.tick >= end_tick) continue;
    const char ch = static_cast<char>(n.channel & 15);
    // Velocity is at least 1 because a note-on with velocity 0 means note-off.
    sorted.push_back(
        {n.tick, RANK_ON, seq++, std::string{byte(0x90 | ch), data7(n.key), data7(std::max(n.velocity, 1))}});
    sorted.push_back({std::min(n.tick + n.length, end_tick), RANK_OFF, seq++,
                      std::string{byte(0x80 | ch), data7(n.key), data7(64)}});
  }
  std::sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
    if (a.tick != b.tick) return a.tick < b.tick;
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.seq < b.seq;
  });
  std::string body;
  std::uint32_t now = 0;
  for (const Event& e : sorted) {
    put_vlq(body, e.tick - now);
    body += e.bytes;
    now = e.tick;
  }
  // The remaining gap goes before the end-of-track event; it can't go negative, since every tick
  // was limited to end_tick.
  put_vlq(body, end_tick - now);
  body += meta(0x2F, "");
  std::string out = "MTrk";
  put_be32(out, static_cast<std::uint32_t>(body.size()));
  return out + body;
}

// The header holds 6 bytes: format, track count and ticks per quarter, each high byte first.
// Tracks keep the given order.
std::string midi_file(const std::vector<MidiTrack>& tracks, std::uint32_t end_tick) {
  std::string out = "MThd";
  put_be32(out, 6);
  out += std::string{byte(0), byte(1)};  // format 1
  out += std::string{byte(static_cast<int>(tracks.size()) >> 8), byte(static_cast<int>(tracks.size()))};
  out += std::string{byte(MIDI_PPQ >> 8), byte(MIDI_PPQ)};
  for (const MidiTrack& t : tracks) out += t.chunk(end_tick);
  return out;
}

}  // namespace nova::assets
