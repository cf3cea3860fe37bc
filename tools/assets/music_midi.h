// A small writer of standard MIDI files (format 1): tracks of timed events, serialised in order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace nova::assets {

constexpr int MIDI_PPQ = 480;             // ticks per quarter note
constexpr int MIDI_STEP = MIDI_PPQ / 4;   // one sixteenth
constexpr int MIDI_BAR = 16 * MIDI_STEP;  // one bar of 4/4
constexpr int MIDI_DRUMS = 9;             // channel 10 as musicians count

class MidiTrack {
 public:
  explicit MidiTrack(const std::string& name);

  void tempo(std::uint32_t tick, double bpm);
  void time_signature(std::uint32_t tick, int numerator, int denominator);
  void program(std::uint32_t tick, int channel, int program);
  void control(std::uint32_t tick, int channel, int controller, int value);
  void note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity);

  // The MTrk chunk; every event at or after `end_tick` is moved to it (notes are cut there), and
  // the end-of-track event sits exactly at `end_tick`, so all tracks loop together.
  std::string chunk(std::uint32_t end_tick) const;

 private:
  struct Event {
    std::uint32_t tick;
    int rank;           // at one tick: note-offs, then set-up events, then note-ons
    std::uint32_t seq;  // insertion order among equals
    std::string bytes;
  };
  struct Note {
    std::uint32_t tick, length;
    int channel, key, velocity;
  };
  void add(std::uint32_t tick, int rank, std::string bytes);

  std::vector<Event> events_;
  std::vector<Note> notes_;
};

// Header chunk plus every track chunk, all ending at `end_tick`.
std::string midi_file(const std::vector<MidiTrack>& tracks, std::uint32_t end_tick);

}  // namespace nova::assets
