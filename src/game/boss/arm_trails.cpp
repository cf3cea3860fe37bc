// draw_arm_trails: the additive ribbons behind the striking forearms, drawn from the last 41
// frames of each forearm's motion.
#include <cstdint>

#include "game/boss/boss.h"
#include "game/boss/boss_ops.h"
#include "render/draw.h"

namespace nova {

namespace {

constexpr int RIBBON_SAMPLES = 6;
constexpr int RIBBON_SPACING = 8;  // ring entries between two samples
constexpr std::uint32_t RIBBON_YELLOW = 0x00FFFF00u;
// Bright at the forearm's tip now, fading toward the past; the elbow edge is clear.
constexpr int TIP_ALPHA[RIBBON_SAMPLES] = {255, 225, 175, 125, 75, 0};

void draw_ribbon(const BossArmState& a) {
  for (int s = 0; s < RIBBON_SAMPLES; ++s) {
    int r = a.ring_index - 1 - RIBBON_SPACING * s;
    if (r < 0) r += BOSS_RING_ENTRIES;
    const BossRingEntry& e = a.ring[r];
    QuadVertex& elbow = RibbonStrip[2 * s];
    QuadVertex& tip = RibbonStrip[2 * s + 1];
    elbow.sx = e.elbow.x;
    elbow.sy = e.elbow.y;
    elbow.color = RIBBON_YELLOW;
    tip.sx = e.tip.x;
    tip.sy = e.tip.y;
    tip.color = RIBBON_YELLOW | (static_cast<std::uint32_t>(TIP_ALPHA[s]) << 24);
  }
  draw_triangle_strip(RibbonStrip.data(), RIBBON_VERTICES);
}

}  // namespace

void draw_arm_trails() {
  set_render_preset(PRESET_ADD_FLAT);
  for (const BossArmState& a : BossArm) {
    if (a.trail_on && a.hit_points > 0) draw_ribbon(a);
  }
}

}  // namespace nova
