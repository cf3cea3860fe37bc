// Blast rings: the expanding rings with the heavy explosion sound that larger kills leave behind.
#pragma once
#include <array>

namespace nova {

class RecordList;

class StateWriter;

struct BlastRingRecord {
  int on = 0;
  float x = 0, y = 0;
  int age = 0;
};

constexpr int BLAST_RING_SLOTS = 20;
// Emptied by every new game (on cleared, nothing else touched).
extern std::array<BlastRingRecord, BLAST_RING_SLOTS> BlastRing;

// The first free ring at (x, y) with the heavy explosion sound panned by x; nothing at all
// (no sound either) when all 20 are busy.
void spawn_blast_ring(float x, float y);

// Every ring that is on, by slot.
void dump_blast_ring_state(StateWriter& w);

// Its records, in the list of the world (each back to its program-start value).
void list_blast_ring_records(RecordList& list);

}  // namespace nova
