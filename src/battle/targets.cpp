/*
 * Works out whom an attack may hit and picks among them when no player does. get_valid_targs turns
 * the attack's target class into a mask of slots and strikes out the barred ones. autotarget hands
 * that mask to a confirm function chosen by the attack's target set, and all of these end in
 * confirm_auto_spread, which lists a mask in slot order. Nobody becomes an empty mask on the way,
 * so an attack without targets yields an empty list. The battle state is only read here.
 */
#include "battle/targets.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "foundation/random.h"

namespace zyr {
namespace {

constexpr int AutomaticSpreadPercent = 33;
constexpr int MostRandomDraws = 1000;

// A target must beat these to be preferred.
constexpr int TooFar = 200000;
// Only a stat below this can win as the lowest. If everyone in the mask has 32767 or more, the
// search gives Nobody and find_preferred_target takes the first target.
constexpr int TooHighAStat = 32767;
// A full stat, in hundredths of a percent: 30 out of 40 is 7500. The search for the lowest share
// starts one higher, so that a target with exactly its full stat can still win.
constexpr int WholeShare = 10000;
// Below zero, so that a score of 0 can still win as the highest.
constexpr int TooLow = -1;

template <typename Predicate>
TargetMask mask_of(SlotRange slots, Predicate included) {
    TargetMask mask;
    for (const int who : slots) mask[who] = included(who);
    return mask;
}

// Empty for Nobody.
TargetMask only(int slot) {
    return mask_of(CombatantSlots, [slot](int who) { return who == slot; });
}

// Being present means `vis`, not having hit points. The classes that can take in the fallen go by
// slot_occupied or by the stored mask instead, since a fallen hero need not be visible.
TargetMask targets_of_class(const BattleState& bat, int who, TargetClass target_class) {
    const BattleSprite& attacker = bat.bslot[who];
    const auto is_present = [&](int slot) { return bat.bslot[slot].vis; };
    const auto is_fallen_hero = [&](int slot) { return slot_occupied(slot) && bat.bslot[slot].hp() == 0; };
    const TargetMask present = mask_of(CombatantSlots, is_present);
    const TargetMask allies = mask_of(is_hero(who) ? HeroSlots : EnemySlots, is_present);

    switch (target_class) {
        case TargetClass::Foe: return present & ~allies;
        case TargetClass::Ally: return allies;
        case TargetClass::Self: return only(who);
        case TargetClass::Anyone: return present;
        // For an enemy this is the same as Ally, and DeadAlly below is empty.
        case TargetClass::AllyIncludingDead: return is_hero(who) ? mask_of(HeroSlots, slot_occupied) : allies;
        case TargetClass::AllyNotSelf: return allies & ~only(who);
        case TargetClass::LastHarmer: return present & only(attacker.revenge);
        case TargetClass::AllHarmers: return present & attacker.revengemask;
        case TargetClass::PreviousTargets: return present & attacker.last_targs;
        case TargetClass::StoredTargets:
            // When the stored targets can be dead they are taken just as they were stored, with no
            // test of who is present now.
            return attacker.stored_targs_can_be_dead ? attacker.stored_targs : present & attacker.stored_targs;
        case TargetClass::DeadAlly: return is_hero(who) ? mask_of(HeroSlots, is_fallen_hero) : TargetMask();
        case TargetClass::LastHealer: return present & only(attacker.thankvenge);
        case TargetClass::AllHealers: return present & attacker.thankvengemask;
    }
    return {};
}

// The attack's own barred slots count for every class, even Self. The combatants' untargetable
// flags do not, so one that is untargetable to its own side can still aim at itself.
bool is_barred(const BattleState& bat, int who, int target, const AttackData& attack) {
    const bool barred_slot = is_hero(target) ? attack.cannot_target_hero_slot[target]
                                             : attack.cannot_target_enemy_slot[formation_slot_of(target)];
    if (barred_slot) return true;
    if (attack.targ_class == TargetClass::Self) return false;
    // The flag belongs to the target but is chosen by the attacker's side: `hero_untargetable`
    // keeps heroes' attacks away, whichever side the target is on.
    return is_hero(who) ? bat.bslot[target].hero_untargetable : bat.bslot[target].enemy_untargetable;
}

// The target whose score is better than all others and than `to_beat`; the first of several. NaN is never better.
template <typename Score, typename Better>
int best_target(TargetMask mask, Score score_of, Better better, double to_beat) {
    int best = Nobody;
    for (const int who : CombatantSlots) {
        if (!mask[who]) continue;
        if (const double score = score_of(who); better(score, to_beat)) {
            best = who;
            to_beat = score;
        }
    }
    return best;
}

// Draws again until it hits a slot in the mask, which gives each target the same chance. The limit
// ends the loop for an empty mask.
int random_target(TargetMask mask) {
    for (int draw = 0; draw < MostRandomDraws; ++draw) {
        if (const int who = random_below(CombatantSlots.size()); mask[who]) return who;
    }
    return Nobody;
}

// An explicit preference wins over these defaults, even for Roulette. Without one, heroes take the
// first target and enemies a random one, while Roulette is random for both.
TargetPreference preference_of(int who, const AttackData& attack) {
    if (attack.prefer_targ != TargetPreference::Default) return attack.prefer_targ;
    return is_hero(who) && attack.targ_set != TargetSet::Roulette ? TargetPreference::First : TargetPreference::Random;
}

// Can give Nobody although the mask has targets, when no score beats the starting one. Callers go
// through find_preferred_target, which covers that case.
int target_by_preference(const BattleState& bat, TargetMask mask, int who, const AttackData& attack) {
    // The preferred stat is stored one higher than its index, as 0 stands for the stat that the
    // attack itself targets: 3 means stat 2. The clamp keeps the index inside the stat arrays.
    const int named_stat = attack.prefer_targ_stat == 0 ? to_int(attack.targ_stat) : attack.prefer_targ_stat - 1;
    const int stat = std::clamp(named_stat, 0, BattleStatCount - 1);
    const auto distance = [&](int target) { return quick_battle_distance(bat.bslot[who], bat.bslot[target]); };
    const auto value = [&](int target) { return bat.bslot[target].stat.cur[stat]; };
    const auto share = [&](int target) {
        const double maximum = bat.bslot[target].stat.max[stat];
        // A target without a maximum has no share. NaN loses each comparison, so such a target is
        // passed over both as the lowest and as the highest.
        return maximum == 0 ? std::numeric_limits<double>::quiet_NaN()
                            : std::floor(WholeShare / maximum * value(target));
    };

    switch (preference_of(who, attack)) {
        case TargetPreference::First:
            // With Anyone, a hero looks among the enemies first. If the mask holds none, this
            // gives Nobody, and the fallback in find_preferred_target then searches all slots and
            // can reach a hero.
            return first_target(mask,
                                is_hero(who) && attack.targ_class == TargetClass::Anyone ? EnemySlots : CombatantSlots);
        case TargetPreference::Closest: return best_target(mask, distance, std::less(), TooFar);
        case TargetPreference::Farthest: return best_target(mask, distance, std::greater(), TooLow);
        case TargetPreference::Random: return random_target(mask);
        case TargetPreference::LowestStat: return best_target(mask, value, std::less(), TooHighAStat);
        case TargetPreference::HighestStat: return best_target(mask, value, std::greater(), TooLow);
        case TargetPreference::LowestStatPercent: return best_target(mask, share, std::less(), WholeShare + 1);
        case TargetPreference::HighestStatPercent: return best_target(mask, share, std::greater(), TooLow);
        default: return Nobody;
    }
}

}  // namespace

TargetMask get_valid_targs(const BattleState& bat, int who, const AttackData& attack) {
    const TargetMask candidates = targets_of_class(bat, who, attack.targ_class);
    return mask_of(CombatantSlots,
                   [&](int target) { return candidates[target] && !is_barred(bat, who, target, attack); });
}

bool attack_can_hit_dead(int who, const AttackData& attack, bool stored_targs_can_be_dead) {
    if (!is_hero(who)) return false;
    return attack.targ_class == TargetClass::AllyIncludingDead || attack.targ_class == TargetClass::DeadAlly ||
           (attack.targ_class == TargetClass::StoredTargets && stored_targs_can_be_dead);
}

bool attack_can_hit_dead(int who, int attack_id, bool stored_targs_can_be_dead) {
    return attack_can_hit_dead(who, loadattackdata(attack_id), stored_targs_can_be_dead);
}

TargetList autotarget(const BattleState& bat, int who, const AttackData& attack) {
    const TargetMask mask = get_valid_targs(bat, who, attack);
    switch (attack.targ_set) {
        case TargetSet::Focus:
        case TargetSet::Roulette: return confirm_auto_focus(bat, mask, who, attack);
        case TargetSet::Spread: return confirm_auto_spread(mask);
        case TargetSet::OptionalSpread:
            // Draws of 0 to 32 spread the attack, and 33 to 99 focus it.
            return random_below(100) < AutomaticSpreadPercent ? confirm_auto_spread(mask)
                                                              : confirm_auto_focus(bat, mask, who, attack);
        case TargetSet::First: return confirm_auto_first(mask);
    }
    return {};
}

TargetList autotarget(const BattleState& bat, int who, int attack_id) {
    return autotarget(bat, who, loadattackdata(attack_id));
}

// Focus is a spread over a mask of one slot, or of none when the mask is empty.
TargetList confirm_auto_focus(const BattleState& bat, TargetMask mask, int who, const AttackData& attack) {
    return confirm_auto_spread(only(find_preferred_target(bat, mask, who, attack)));
}

TargetList confirm_auto_spread(TargetMask mask) {
    TargetList targets;
    for (const int who : CombatantSlots) {
        if (mask[who]) targets.push_back(who);
    }
    return targets;
}

TargetList confirm_auto_first(TargetMask mask) {
    return confirm_auto_spread(only(first_target(mask)));
}

int find_preferred_target(const BattleState& bat, TargetMask mask, int who, const AttackData& attack) {
    const int preferred = target_by_preference(bat, mask, who, attack);
    return preferred != Nobody ? preferred : first_target(mask);
}

int first_target(TargetMask mask, SlotRange slots) {
    for (const int who : slots) {
        if (mask[who]) return who;
    }
    return Nobody;
}

// Leaving out the square root keeps the order of distances, which is all the preferences compare.
// A gap of 30 by 40 pixels gives 2500, and TooFar is reached at about 447 pixels.
int quick_battle_distance(const BattleSprite& first, const BattleSprite& second) {
    const auto foot = [](const BattleSprite& sprite) { return XYPair{sprite.x + sprite.w / 2, sprite.y + sprite.h}; };
    const XYPair gap = foot(first) - foot(second);
    return gap.x * gap.x + gap.y * gap.y;
}

int targetmaskcount(TargetMask mask) {
    return static_cast<int>(mask.count());
}

}  // namespace zyr
