// The player's ship: its record, the scripted fly-in and exit, movement and drawing.
#pragma once

namespace nova {

class RecordList;

class StateWriter;

// Reset by every new game (x, y, zoom, life, controls, deliveries and the hurt flash); the
// frame rectangle is set again by every move_player.
struct PlayerState {
  float x = 160.0f;
  float y = 650.0f;
  float zoom = 120.0f;  // extra half-size of the ship and flame quads
  int life = 10;
  int controls_enabled = 0;
  int deliveries = 0;
  int hurt = 0;
  int hurt_frame = 0;  // 0..15
  float frame_u0 = 0.0f, frame_u1 = 0.125f, frame_v0 = 0.0f, frame_v1 = 0.125f;
};
extern PlayerState Player;

// The ship's centre never leaves this box under the player's control.
constexpr float SHIP_MIN_X = 16.0f;
constexpr float SHIP_MAX_X = 304.0f;
constexpr float SHIP_MIN_Y = 16.0f;
constexpr float SHIP_MAX_Y = 464.0f;

// The frames of the stage clock at which the player takes over and hands back the ship.
constexpr double CONTROLS_ON_FRAME = 625;
constexpr double CONTROLS_OFF_FRAME = 36250;

// The player subsystem's world records into the state dump: the ship, shots, scenery, score,
// the hand and the delivered items.
// Whether anything can hurt the ship now (alive, not flashing from a hit, no bomb running, not
// an immune practice), and one hit: the sound, 3 life units and the hurt flash (no debris: the
// callers differ there). Every operation that hurts the ship goes through the two.
bool ship_can_be_hit();
void take_ship_hit();

// The ship and the shots.
void dump_player_state(StateWriter& w);
// The hand and the delivered items.
void dump_hand_and_deliveries(StateWriter& w);

// Its records, in the list of the world (each back to its program-start value).
void list_player_records(RecordList& list);

// A new game: the ship below the screen waiting for its scripted arrival, with its full life, and
// no shot in flight.
void place_ship_for_new_game();
void empty_player_shots();

}  // namespace nova
