/*
 * Plays the animation script of an attack, which lies on the shared stack as operation words
 * followed by their operands. Once a frame, battle_attack_anim_playback() either goes on waiting
 * or runs operations until one sets a new wait or the attack ends. A helper must pop exactly what
 * its anim_ function pushed, in the same order, or the next operation would be read from the wrong
 * word. The end clears atk.id, which leads to the cleanup and the chains.
 */
#include "battle/animplayback.h"

#include <algorithm>

#include "battle/animscript.h"
#include "battle/attackqueue.h"
#include "battle/chains.h"
#include "battle/combatants.h"
#include "battle/deaths.h"
#include "battle/effects.h"
#include "foundation/rounding.h"
#include "foundation/stacks.h"
#include "graphics/audio/music.h"

namespace zyr {
namespace {

// Operands must come off the stack in order, so no statement pops more than once.

BattleSprite& pop_sprite(BattleState& bat) {
    return bat.bslot[popw()];
}

bool pop_flag() {
    return popw() != 0;
}

XYPair pop_pair() {
    const int x = popw();
    return {x, popw()};
}

// Rounds to a whole step per tick: 10 over 3 ticks gives 3, so the steps need not add up to the
// full distance.
int speed_to_cover(int distance, int ticks) {
    return round_to_int(static_cast<double>(distance) / ticks);
}

// The weak picture is enforced for all the combatants, but one that flees keeps the place it has
// reached instead of going back to its base.
void end_attack(BattleState& bat) {
    for (const int who : CombatantSlots) {
        enforce_weak_picture(bat, who);
        BattleSprite& combatant = bat.bslot[who];
        if (combatant.flee) continue;
        combatant.x = combatant.basex;
        combatant.y = combatant.basey;
    }
    bat.atk.id = NoAttack;
}

// The number of targets is the one operand left, since run_next_operation() has popped who is hit.
void inflict_on(BattleState& bat, int target) {
    battle_attack_do_inflict(bat, target, popw(), bat.attack);
}

void set_frame(BattleSprite& sprite) {
    sprite.frame = popw();
    sprite.walk = false;
}

void toggle_walking(BattleState& bat, int who) {
    BattleSprite& sprite = bat.bslot[who];
    sprite.frame = HeroFrame::Stand;
    if (is_hero(who)) sprite.walk = !sprite.walk;
}

void set_position(BattleSprite& sprite) {
    sprite.x = popw();
    sprite.y = popw();
    sprite.d = pop_flag();
}

// Half the difference in size centres the sprite: a target at x 100, 50 wide, puts a sprite 20
// wide at 115 when the offset is 0.
void center(BattleState& bat, BattleSprite& sprite) {
    const BattleSprite& target = pop_sprite(bat);
    const XYPair offset = pop_pair();
    sprite.x = round_to_int(offset.x + target.x + (target.w - sprite.w) / 2.0);
    sprite.y = round_to_int(offset.y + target.y + (target.h - sprite.h) / 2.0);
}

// Lays one edge of the sprite on the same edge of the target and leaves the other axis alone. With
// Right, a target at x 100, 50 wide, a sprite 20 wide and an offset of 5 give 135.
void align_edge(BattleState& bat, BattleSprite& sprite) {
    const BattleSprite& target = pop_sprite(bat);
    const auto edge = static_cast<DirectionCode>(popw());
    const int offset = popw();
    switch (edge) {
        case DirectionCode::Up: sprite.y = target.y + offset; break;
        case DirectionCode::Right: sprite.x = target.x + target.w - sprite.w + offset; break;
        case DirectionCode::Down: sprite.y = target.y + target.h - sprite.h + offset; break;
        case DirectionCode::Left: sprite.x = target.x + offset; break;
    }
}

void align_corner(BattleState& bat, BattleSprite& sprite) {
    const BattleSprite& target = pop_sprite(bat);
    const bool right_edges = pop_flag();
    const bool bottom_edges = pop_flag();
    const XYPair offset = pop_pair();
    sprite.x = target.x + (right_edges ? target.w - sprite.w : 0) + offset.x;
    sprite.y = target.y + (bottom_edges ? target.h - sprite.h : 0) + offset.y;
}

void set_motion(BattleSprite& sprite) {
    sprite.xmov = popw();
    sprite.ymov = popw();
    sprite.xspeed = popw();
    sprite.yspeed = popw();
}

void set_vertical_motion(BattleSprite& sprite) {
    sprite.zmov = popw();
    sprite.zspeed = popw();
}

// The ticks are stored first because the speeds are worked out from them and from where the sprite
// stands now: going from x 40 to 100 in 20 ticks gives a speed of 3.
void move_to(BattleSprite& sprite) {
    const XYPair to = pop_pair();
    sprite.xmov = popw();
    sprite.ymov = popw();
    sprite.xspeed = speed_to_cover(to.x - sprite.x, sprite.xmov);
    sprite.yspeed = speed_to_cover(to.y - sprite.y, sprite.ymov);
}

void move_by(BattleSprite& sprite) {
    const XYPair by = pop_pair();
    const XYPair ticks = pop_pair();
    if (by.y != 0) sprite.xspeed = speed_to_cover(by.x, ticks.x);
    if (ticks.y != 0) sprite.yspeed = speed_to_cover(by.y, ticks.y);
    sprite.xmov = by.x;
    sprite.ymov = by.y;
}

void run_operation_on(BattleState& bat, BattleOp op, int who) {
    BattleSprite& sprite = bat.bslot[who];
    switch (op) {
        case BattleOp::Inflict: inflict_on(bat, who); break;
        case BattleOp::Appear: sprite.vis = true; break;
        case BattleOp::Disappear: sprite.vis = false; break;
        case BattleOp::SetFrame: set_frame(sprite); break;
        case BattleOp::WalkToggle: toggle_walking(bat, who); break;
        case BattleOp::SetDir: sprite.d = pop_flag(); break;
        case BattleOp::SetPos: set_position(sprite); break;
        case BattleOp::SetZ: sprite.z = popw(); break;
        case BattleOp::SetCenter: center(bat, sprite); break;
        case BattleOp::Align: align_edge(bat, sprite); break;
        case BattleOp::Align2: align_corner(bat, sprite); break;
        case BattleOp::SetMove: set_motion(sprite); break;
        case BattleOp::ZMove: set_vertical_motion(sprite); break;
        case BattleOp::AbsMove: move_to(sprite); break;
        case BattleOp::RelMove: move_by(sprite); break;
        default: break;
    }
}

// The words below the battle's base are not ours, so a script that has run out has ended.
void run_next_operation(BattleState& bat) {
    const BattleOp op = stackpos() > bat.bstackstart ? static_cast<BattleOp>(popw()) : BattleOp::End;
    switch (op) {
        case BattleOp::End: end_attack(bat); break;
        case BattleOp::Wait: bat.wait_frames = popw(); break;
        case BattleOp::WaitForAll: bat.wait_frames = WaitForMotion; break;
        case BattleOp::Sound: playsfx(popw()); break;
        // The remaining operations name a sprite first, so its slot is popped here, once for all
        // of them.
        default: run_operation_on(bat, op, popw());
    }
}

bool is_moving(const BattleSprite& sprite) {
    return sprite.xmov != 0 || sprite.ymov != 0 || sprite.zmov != 0;
}

// A wait of 3 goes to 2, 1 and 0 on successive frames, and the script resumes in the frame that
// reaches 0. WaitForMotion has to be negative, so that it is neither counted down nor taken for no
// wait; it lasts until the first MovingSlots.size() sprites have no motion left.
bool goes_on_waiting(BattleState& bat) {
    if (bat.wait_frames > 0) return --bat.wait_frames > 0;
    return bat.wait_frames == WaitForMotion &&
           std::any_of(bat.bslot.begin(), bat.bslot.begin() + MovingSlots.size(), is_moving);
}

}  // namespace

void battle_attack_anim_playback(BattleState& bat) {
    if (goes_on_waiting(bat)) return;
    // Clears WaitForMotion once the motion is over, or the loop below would not run.
    bat.wait_frames = 0;
    while (bat.wait_frames == 0 && bat.atk.id != NoAttack) run_next_operation(bat);
    if (bat.atk.id == NoAttack) battle_attack_anim_cleanup(bat);
}

void battle_attack_anim_cleanup(BattleState& bat) {
    const AttackData& attack = bat.attack;
    if (attack.caption_time == 0) bat.caption_time = bat.caption_delay = 0;
    // was_id still names the attack after end_attack() has cleared id, so it is used here and
    // reset afterwards.
    fulldeathcheck(bat, bat.atk.was_id);
    bat.atk.was_id = NoAttack;
    discard_animation(bat);
    // The else chain is tried only when the first has spawned nothing. If either spawns, the
    // unpaid costs are not forgotten here.
    if (spawn_chained_attack(bat, attack.chain, attack) || spawn_chained_attack(bat, attack.elsechain, attack)) return;
    forget_unpaid_costs(bat, bat.acting);  // An attack that had no hits has paid for nothing.
}

}  // namespace zyr
