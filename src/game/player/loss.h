// Damage, loss of the ship and the game-over screen.
#pragma once
#include <array>

namespace nova {

class RecordList;

class StateWriter;
struct Enemy;

// Life units one bullet or one enemy body costs.
constexpr int HIT_COST = 3;

// Frames of the loss sequence; 0 during play, reset by every new game.
extern int LossTimer;

// One particle of the wreck: its fire, its smoke or the debris it sheds.
struct WreckParticle {
  int on = 0;
  float x = 0, y = 0, vx = 0, vy = 0;
  int age = 0;
};

constexpr int WRECK_SLOTS = 20;
// Emptied by every new game (on cleared, nothing else touched).
extern std::array<WreckParticle, WRECK_SLOTS> WreckFire;
extern std::array<WreckParticle, WRECK_SLOTS> WreckSmoke;
extern std::array<WreckParticle, WRECK_SLOTS> WreckDebris;
// Turn of the loss sequence's flash square, whole degrees 0..359; reset by every new game.
extern int loss_spin_angle;

// The loss sequence reaches these frames: the game-over banner starts fading in after the
// first; at the second the music stops and the world freezes under the prompt.
constexpr int LOSS_BANNER_FRAME = 300;
constexpr int LOSS_FREEZE_FRAME = 380;

// Tests one enemy (a copy) against the ship's body box and returns it: on contact the ship
// takes a hit, the enemy explodes without scoring and comes back inactive with no hit points.
// The caller applies the gate (ship alive, not hurt, no bomb) once for the whole scan.
Enemy player_touch_enemy(Enemy enemy, int half_width, int half_height);

// What the game-over screen shows in this frame, worked out from the loss sequence: the
// banner's alpha and how far it still stands out from its place, and whether the prompt is up.
struct GameOverBanner {
  int shown = 0;
  int texture_slot = 0;
  int alpha = 0;
  int inset = 0;  // pixels the banner still reaches beyond its 128 x 64 place on every side
  int prompt = 0;
};
GameOverBanner game_over_banner();

// LossTimer, the spin angle, the three wreck pools (active slots) and the banner.
void dump_loss_state(StateWriter& w);

// Its records, in the list of the world (each back to its program-start value).
void list_loss_records(RecordList& list);

// A new game: no loss sequence running and its particles gone.
void reset_loss_sequence();

}  // namespace nova
