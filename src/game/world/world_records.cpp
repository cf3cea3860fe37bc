// The one list of the world: each subsystem's records, and the world dump in its fixed order.
#include "core/modes.h"
#include "core/practice.h"
#include "core/random.h"
#include "core/state_dump.h"
#include "frontend/game_data.h"
#include "frontend/title.h"
#include "game/boss/boss.h"
#include "game/boss/boss_projectiles.h"
#include "game/boss/released_items.h"
#include "game/effects/explosions.h"
#include "game/effects/homing_missiles.h"
#include "game/effects/particles.h"
#include "game/panel/score.h"
#include "game/player/blast_rings.h"
#include "game/player/bomb.h"
#include "game/player/hand.h"
#include "game/player/loss.h"
#include "game/player/player.h"
#include "game/preboss/preboss_cutscene.h"
#include "game/scenery/scenery.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/timeline.h"
#include "game/world/world.h"
#include "input/controls.h"
#include "input/replay.h"

namespace nova {

RecordList world_records() {
  RecordList list;
  list_mode_records(list);
  list_practice_records(list);
  list_seed_records(list);
  list_control_records(list);
  list_replay_records(list);
  list_title_records(list);
  list_game_data_records(list);
  list_timeline_records(list);
  list_enemy_records(list);
  list_bullet_records(list);
  list_explosion_records(list);
  list_particle_records(list);
  list_homing_missile_records(list);
  list_player_records(list);
  list_hand_records(list);
  list_blast_ring_records(list);
  list_bomb_records(list);
  list_loss_records(list);
  list_panel_records(list);
  list_scenery_records(list);
  list_preboss_records(list);
  list_boss_records(list);
  return list;
}

void reset_world_records() {
  static const RecordList list = world_records();
  for (const RecordEntry& e : list.entries()) e.restart();
}

void dump_world_records(StateWriter& w) {
  w.field("StageClock", StageClock);
  w.field("boss_phase", boss_phase);
  w.field("world_frozen", world_frozen);
  const FrameCounterSet& c = FrameCounters;
  w.begin_object("FrameCounters");
  w.field("cycle2", c.cycle2);
  w.field("cycle3", c.cycle3);
  w.field("cycle6", c.cycle6);
  w.field("cycle11", c.cycle11);
  w.field("cycle16", c.cycle16);
  w.field("cycle26", c.cycle26);
  w.field("cycle51", c.cycle51);
  w.field("cycle101", c.cycle101);
  w.field("spin_angle", c.spin_angle);
  w.field("pulse", c.pulse);
  w.field("pulse_direction", c.pulse_direction);
  w.end_object();
  w.field("random_state", random_state());
  w.field("ReplaySeed", ReplaySeed);
  w.begin_object("ControlWord");
  w.field("stick_x", ControlWord.stick_x);
  w.field("stick_y", ControlWord.stick_y);
  w.field("fire", ControlWord.fire);
  w.field("hand", ControlWord.hand);
  w.field("bomb", ControlWord.bomb);
  w.field("hand_down", ControlWord.hand_down);
  w.end_object();
  dump_replay_state(w);
  dump_timeline_state(w);
  dump_enemy_state(w);
  dump_bullets_state(w);
  dump_explosions_state(w);
  dump_particles_state(w);
  dump_player_state(w);
  dump_scenery_state(w);
  dump_panel_state(w);
  dump_hand_and_deliveries(w);
  dump_blast_ring_state(w);
  dump_loss_state(w);
  dump_hand_state(w);
  dump_bomb_state(w);
  dump_homing_missile_state(w);
  dump_boss_state(w);
  dump_boss_projectile_state(w);
  dump_released_item_state(w);
  dump_preboss_cutscene_state(w);
  w.begin_object("practice");
  w.field("immune", Practice.immune);
  w.field("boss", Practice.boss);
  // Only when asked for: the hash of every other game stays what it was.
  if (Practice.from) w.field("from", Practice.from);
  w.end_object();
}

}  // namespace nova
