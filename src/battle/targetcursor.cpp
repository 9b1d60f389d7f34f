/*
 * Lets the player, or the attack itself, choose whom a hero's attack hits, and then queues it.
 * battle_targetting() runs the stages: setup works out the valid targets and the mode, automatic
 * attacks are queued at once, and manual ones keep a pointer until the player confirms or cancels.
 * `mask` holds who may be hit, `pointer` the current one and `selected` those already fixed. After
 * confirming, the hero's turn ends; after cancelling, the menu is back.
 */
#include "battle/targetcursor.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "battle/attackqueue.h"
#include "battle/targets.h"
#include "foundation/random.h"
#include "foundation/util.h"
#include "state/controls.h"
#include "state/sounds.h"

namespace zyr {
namespace {

struct Arrow {
    ControlSlot control;
    XYPair direction;
    bool spreads;  // When pushed beyond the last target.
};

constexpr Arrow Arrows[] = {
    {ControlSlot::Up, {0, -1}, false},
    {ControlSlot::Down, {0, 1}, false},
    {ControlSlot::Left, {-1, 0}, true},
    {ControlSlot::Right, {1, 0}, true},
};

// Where a target lies from the pointer, for someone who looks in the arrow's direction.
struct Bearing {
    int ahead = 0;
    int aside = 0;  // To either side.
};

Bearing bearing_of(const BattleState& bat, int target, XYPair direction) {
    const BattleSprite& from = bat.bslot[bat.targ.pointer];
    const XYPair gap{bat.bslot[target].x - from.x, bat.bslot[target].y - from.y};
    // Works because one part of the direction is 0. Looking right, (1, 0), a gap of 30 and -10
    // gives 30 ahead and 10 aside. A negative `ahead` lies behind.
    return {.ahead = gap.x * direction.x + gap.y * direction.y,
            .aside = std::abs(gap.x * direction.y + gap.y * direction.x)};
}

// Targets on one spot follow one another by slot number.
std::optional<int> stacked_target(const BattleState& bat, XYPair direction) {
    // Up and left go to lower slots, down and right to higher ones. With slots 4 and 6 on one
    // spot, down leads from 4 to 6 and up leads back. Without this step they could not be told
    // apart by position.
    const int step = direction.x + direction.y;
    for (int who = bat.targ.pointer + step; CombatantSlots.contains(who); who += step) {
        const Bearing bearing = bearing_of(bat, who, direction);
        if (bat.targ.mask[who] && bearing.ahead == 0 && bearing.aside == 0) return who;
    }
    return std::nullopt;
}

// Among the candidates that lie ahead at all, the first with the least cost.
std::optional<int> cheapest_ahead(const BattleState& bat, TargetMask candidates, XYPair direction,
                                  double (*cost_of)(Bearing)) {
    std::optional<int> best;
    double least = 0;
    for (const int who : CombatantSlots) {
        const Bearing bearing = bearing_of(bat, who, direction);
        // Also leaves out the pointer's own target, which is 0 ahead.
        if (!candidates[who] || bearing.ahead <= 0) continue;
        if (const double cost = cost_of(bearing); !best || cost < least) {
            best = who;
            least = cost;
        }
    }
    return best;
}

double distance_ahead(Bearing bearing) {
    return bearing.ahead;
}
double angle_off(Bearing bearing) {
    // 0 is straight ahead, and the angle grows to the side whatever the distance. A target 20
    // ahead and 40 aside beats one 10 ahead and 30 aside, though it is farther away.
    return std::atan2(bearing.aside, bearing.ahead);
}

AttackData chosen_attack(const BattleState& bat) {
    // The slot stores the attack number + 1, so this needs a hero whose turn it is and who has
    // made a choice.
    return loadattackdata(bat.bslot[bat.hero_turn].attack - 1);
}

void return_to_menu(BattleState& bat) {
    bat.bslot[bat.hero_turn].drop_choice();
    bat.targ.mode = TargetMode::None;
}

void finish_turn(BattleState& bat) {
    bat.bslot[bat.hero_turn].attack = 0;
    bat.bslot[bat.hero_turn].empty_ready_meter();
    // Comes after the lines that use it to find the hero.
    bat.hero_turn = Nobody;
    bat.targ.mode = TargetMode::None;
}

void spin_roulette(TargettingState& targ) {
    // Moves on by one or two valid targets, going round at the end. From 4 with targets 4, 6 and 7
    // it reaches 6 or 7. With an empty mask the loop would not end, so the caller checks that
    // first.
    for (int moves = random_below(2) + 1; moves > 0;) {
        targ.pointer = loopvar(targ.pointer, CombatantSlots.first, CombatantSlots.last, 1);
        if (targ.mask[targ.pointer]) --moves;
    }
}

void steer_pointer(BattleState& bat) {
    TargettingState& targ = bat.targ;
    if (targ.opt_spread != OptionalSpread::Chosen) {
        for (const Arrow& arrow : Arrows) {
            if (!pressed(arrow.control)) continue;
            menusound(Gen::CursorSound);
            battle_target_arrows(bat, arrow.direction, arrow.spreads);
        }
    } else if (pressed(ControlSlot::Left) || pressed(ControlSlot::Right)) {
        menusound(Gen::CursorSound);
        // Goes back from everyone to the single pointer, which has kept its place. Clearing the
        // controls stops the same press from being used again.
        targ.selected.reset();
        targ.opt_spread = OptionalSpread::Available;
        clear_controls();
    }
}

}  // namespace

void battle_targetting(BattleState& bat) {
    TargettingState& targ = bat.targ;
    if (pressed(ControlSlot::Cancel)) {
        menusound(Gen::CancelSound);
        return_to_menu(bat);
        clear_controls();
        return;
    }

    if (targ.mode == TargetMode::Setup) setup_targetting(bat);
    if (targ.mode == TargetMode::Automatic) {
        // Must come before finish_turn(), which clears both the hero and the attack.
        queue_autotargeted(bat, chosen_attack(bat), bat.hero_turn);
        finish_turn(bat);
        return;
    }
    // Setup may have found nobody and gone back to the menu. Nothing below can work without a
    // target.
    if (targ.mask.none()) return;

    if (targ.roulette) spin_roulette(targ);
    // Repeated every frame, so the pointer stays on the first target.
    if (targ.force_first) targ.pointer = first_target(targ.mask);
    if (targ.interactive) steer_pointer(bat);
    if (pressed(ControlSlot::Use)) {
        menusound(Gen::AcceptSound);
        battle_confirm_target(bat);
    }
}

void setup_targetting(BattleState& bat) {
    const int hero = bat.hero_turn;
    const AttackData attack = chosen_attack(bat);
    TargettingState& targ = bat.targ = {};
    targ.mask = get_valid_targs(bat, hero, attack);
    targ.hit_dead = attack_can_hit_dead(hero, attack, bat.bslot[hero].stored_targs_can_be_dead);
    if (attack.targ_class == TargetClass::Anyone) targ.pointer = EnemySlots.first;
    // With nobody to hit, the choice is dropped and the player is back in the menu.
    if (targ.mask.none()) {
        return_to_menu(bat);
        return;
    }
    if (attack.automatic_targ) {
        targ.mode = TargetMode::Automatic;
        return;
    }

    targ.interactive = attack.targ_set == TargetSet::Focus || attack.targ_set == TargetSet::OptionalSpread;
    targ.roulette = attack.targ_set == TargetSet::Roulette;
    targ.force_first = attack.targ_set == TargetSet::First;
    // Everyone is fixed from the start, so the player just confirms. With an optional spread it
    // takes a push to the left or right beyond the last target.
    if (attack.targ_set == TargetSet::Spread) targ.selected = targ.mask;
    if (attack.targ_set == TargetSet::OptionalSpread) targ.opt_spread = OptionalSpread::Available;
    targ.pointer = find_preferred_target(bat, targ.mask, hero, attack);
    targ.mode = TargetMode::Manual;
}

void battle_confirm_target(BattleState& bat) {
    // For a single target this is the entire selection; in a spread the pointer's target is
    // normally in it already.
    bat.targ.selected[bat.targ.pointer] = true;
    queue_attack(bat, chosen_attack(bat), bat.hero_turn, confirm_auto_spread(bat.targ.selected));
    finish_turn(bat);
    bat.targ.hit_dead = false;
}

void battle_target_arrows(BattleState& bat, XYPair direction, bool allow_spread) {
    TargettingState& targ = bat.targ;
    std::optional<int> next = stacked_target(bat, direction);
    // Prefers the nearest target within 45 degrees of the arrow. Only if there is none does the
    // next line take one farther to the side, by the smallest angle.
    if (!next) next = cheapest_ahead(bat, battle_target_arrows_sector_mask(bat, direction), direction, distance_ahead);
    if (!next) next = cheapest_ahead(bat, targ.mask, direction, angle_off);

    if (next) {
        targ.pointer = *next;
    } else if (allow_spread && targ.opt_spread == OptionalSpread::Available) {
        targ.selected = targ.mask;
        targ.opt_spread = OptionalSpread::Chosen;
    }
}

TargetMask battle_target_arrows_sector_mask(const BattleState& bat, XYPair direction) {
    TargetMask sector;
    for (const int who : CombatantSlots) {
        const Bearing bearing = bearing_of(bat, who, direction);
        // The edges belong to the sector: 20 ahead and 20 aside is in, 20 ahead and 21 aside is
        // out.
        sector[who] = bat.targ.mask[who] && bearing.ahead > 0 && bearing.ahead >= bearing.aside;
    }
    return sector;
}

}  // namespace zyr
