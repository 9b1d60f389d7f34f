/*
 * Turns the motion of an attack into words of the animation script, for a hero or an enemy. One
 * pair of functions writes the way out and the way home, and the act itself comes from a separate
 * switch for each side. Nothing moves while these run: the positions read from the battle state
 * are those from before playback, so the way home can be written while the attacker still stands
 * there. The order of the calls is the order of playback, and the waits among them decide what
 * runs side by side.
 */
#include "battle/attackermotion.h"

#include <algorithm>

#include "battle/animscript.h"
#include "gamedata/items.h"

namespace zyr {
namespace {

// With WalkingStep this makes 5 ticks of 4 pixels, 20 pixels to the left. The retreat negates it
// to walk the same distance back.
constexpr XYPair StepForward{-5, 0};  // In ticks.
constexpr XYPair WalkingStep{4, 0};
constexpr XYPair DashTicks{6, 6};
constexpr XYPair DashOvershoot{0, 2};  // So that the attacker is drawn in front of its target.
constexpr int PoseTicks = 3;
constexpr int SpinTurns = 3;
constexpr int HopHeight = 2;
constexpr int JumpHeight = 200;
constexpr int WeaponDepth = 16;  // How far below the hero's top edge the weapon stands, for the order of drawing.

// A value that orders below Strike counts as Strike, so the switches below need no case for it.
AttackerAnim motion_of(const BattleState& bat) {
    return std::max(bat.attack.attacker_anim, AttackerAnim::Strike);
}

// On the attacker's side of the first target, with their feet level.
XYPair beside_target(const BattleState& bat) {
    // There must be a first target. generate_atkscript() drops an attack without targets before
    // any script is written.
    const BattleSprite& target = bat.bslot[bat.anim_t.front()];
    // A hero 32 high, against a target at (60, 100) that is 50 wide and 40 high, goes to (110,
    // 108), where both end at y 140. An enemy is set off by the target's width, not by its own.
    return {target.x + (is_hero(bat.acting) ? target.w : -target.w), target.y + target.h - bat.bslot[bat.acting].h};
}

// The walking is not switched off here: it lasts until a later anim_setframe() for the hero.
void walk(int hero, XYPair ticks) {
    anim_walktoggle(hero);
    anim_setmove(hero, ticks, WalkingStep);
    anim_waitforall();
}

void dash(int who, XYPair to) {
    anim_absmove(who, to, DashTicks);
    anim_waitforall();
}

void spin(int who) {
    for (int turn = 0; turn < SpinTurns; ++turn) {
        anim_setdir(who, true);
        anim_wait(1);
        anim_setdir(who, false);
        anim_wait(1);
    }
}

// `direction` is 1 for the way up and -1 for the way down.
void travel_jump_height(int who, int direction, int ticks) {
    // Whole division: 20 ticks climb 10 pixels each and 10 ticks 20 each. A number of ticks that
    // does not divide JumpHeight would end short of it.
    anim_zmove(who, direction * ticks, JumpHeight / ticks);
    anim_waitforall();
}

// The first pose uses the weapon's second handle point, and the second pose its first.
void hold_weapon(int hero, int pose) {
    // The ids of heroes and equipment are stored one higher than their records. An empty weapon
    // slot, 0, thus becomes -1, for which getweaponpos() gives (0, 0).
    const XYPair hand = getheropos(state::hero[hero] - 1, pose);
    const XYPair offset = hand - getweaponpos(state::eqstuf[hero][WeaponSlot] - 1, 1 - pose);
    anim_setframe(hero, HeroFrame::AttackA + pose);
    anim_align2(WeaponSpriteSlot, hero, false, false, {offset.x, WeaponDepth});
    // The height makes up for the depth. A wanted offset of 14 stands 16 below the hero's top edge
    // but is raised by 2, so it is seen at 14 and still sorted by 16.
    anim_setz(WeaponSpriteSlot, WeaponDepth - offset.y);
    anim_setframe(WeaponSpriteSlot, pose);
}

void stand_ready(int hero) {
    anim_setframe(hero, HeroFrame::Stand);
    anim_wait(PoseTicks);
}

// Ends without a wait, so what the script holds next coincides with the second pose.
void swing_weapon(int hero) {
    stand_ready(hero);
    hold_weapon(hero, 0);
    anim_appear(WeaponSpriteSlot);
    anim_wait(PoseTicks);
    hold_weapon(hero, 1);
}

void cast(int hero) {
    stand_ready(hero);
    anim_setframe(hero, HeroFrame::Cast);
    anim_wait(PoseTicks);
}

// Whoever jumps stays hidden until an attack lands it.
void hero_jump(int hero) {
    anim_setframe(hero, HeroFrame::Cast);
    // Only started here. The wait inside travel_jump_height() covers this move as well as the
    // climb.
    anim_relmove(hero, {-40, 0}, {7, 0});
    travel_jump_height(hero, 1, 20);
    anim_disappear(hero);
    anim_setframe(hero, HeroFrame::Stand);
}

void hero_land(int hero, int target) {
    anim_setz(hero, JumpHeight);
    anim_setframe(hero, HeroFrame::AttackA);
    anim_appear(hero);
    anim_setcenter(hero, target, {});
    // After the centring, whose vertical part this replaces to bring the feet level with the
    // target's.
    anim_align(hero, target, DirectionCode::Down, 0);
    travel_jump_height(hero, -1, 10);
    anim_setframe(hero, HeroFrame::Hurt);
}

void enemy_hop(int enemy) {
    anim_setz(enemy, HopHeight);
    anim_wait(1);
    anim_setz(enemy, 0);
}

void enemy_jump(int enemy, XYPair from) {
    anim_absmove(enemy, from + XYPair{50, 0}, {7, 7});
    travel_jump_height(enemy, 1, 10);
    anim_disappear(enemy);
}

// Takes over the target's upper left corner as it is, where hero_land() centres and aligns.
void enemy_land(int enemy, XYPair on) {
    anim_setz(enemy, JumpHeight);
    anim_appear(enemy);
    anim_setpos(enemy, on, false);
    travel_jump_height(enemy, -1, 10);
}

void dash_back(const BattleState& bat) {
    anim_setz(bat.acting, 0);
    dash(bat.acting, bat.bslot[bat.acting].position());
}

}  // namespace

// A landing attacker needs no approach, since its fall begins over the target. Enemies stay in
// place for the motions that make a hero step forward.
void anim_advance(const BattleState& bat) {
    const int who = bat.acting;
    switch (motion_of(bat)) {
        case AttackerAnim::Strike:
        case AttackerAnim::Cast:
        case AttackerAnim::Spin:
        case AttackerAnim::Jump:
            if (is_hero(who)) walk(who, StepForward);
            break;
        case AttackerAnim::DashIn:
            anim_walktoggle(who);
            dash(who, beside_target(bat) + DashOvershoot);
            break;
        case AttackerAnim::Teleport: anim_setpos(who, beside_target(bat), false); break;
        default: break;
    }
}

void anim_hero(const BattleState& bat) {
    const int hero = bat.acting;
    switch (motion_of(bat)) {
        case AttackerAnim::Strike:
        case AttackerAnim::DashIn:
        case AttackerAnim::Teleport: swing_weapon(hero); break;
        case AttackerAnim::Cast:
        case AttackerAnim::StandingCast: cast(hero); break;
        case AttackerAnim::Spin: spin(hero); break;
        case AttackerAnim::Jump: hero_jump(hero); break;
        case AttackerAnim::Land: hero_land(hero, bat.anim_t.front()); break;
        default: break;
    }
}

// An enemy that dashes in, teleports or casts standing has no further motion of its own.
void anim_enemy(const BattleState& bat) {
    const int enemy = bat.acting;
    switch (motion_of(bat)) {
        case AttackerAnim::Strike:
        case AttackerAnim::Cast: enemy_hop(enemy); break;
        case AttackerAnim::Spin: spin(enemy); break;
        case AttackerAnim::Jump: enemy_jump(enemy, bat.bslot[enemy].position()); break;
        case AttackerAnim::Land: enemy_land(enemy, bat.bslot[bat.anim_t.front()].position()); break;
        default: break;
    }
}

// After the other motions the end of the script puts the attacker back.
void anim_retreat(const BattleState& bat) {
    const int who = bat.acting;
    const AttackerAnim motion = motion_of(bat);
    const bool at_target = motion == AttackerAnim::DashIn || motion == AttackerAnim::Land;
    if (is_enemy(who)) {
        if (at_target) dash_back(bat);
        return;
    }

    if (at_target) {
        anim_setframe(who, HeroFrame::Stand);
        anim_walktoggle(who);
        dash_back(bat);
    } else if (motion == AttackerAnim::Strike || motion == AttackerAnim::Cast) {
        // The same 5 ticks of 4 pixels, now to the right.
        walk(who, -StepForward);
    } else if (motion != AttackerAnim::StandingCast) {
        return;
    }
    // Ends the walking after a walk or a dash. After a StandingCast, which never left its place,
    // it only undoes the casting pose.
    anim_setframe(who, HeroFrame::Stand);
}

XYPair getweaponpos(int item, int point) {
    return item < 0 ? XYPair{} : loaditemdata(item).handle_points[point];
}

XYPair getheropos(int hero, int point) {
    return loadherodata(hero).hand_point(point);
}

}  // namespace zyr
