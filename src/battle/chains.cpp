/*
 * Works out which attack follows from another. For the attacker, spawn_chained_attack() has
 * check_attack_chain() roll the rate, ask knows_attack() if the chain demands it, and test the
 * tags or the stat; a chain that passes goes back through bat.atk.id or into the attack queue. For
 * the target, battle_counterattacks() looks up one answer and queues it. Chains and counterattacks
 * hold an attack's number plus one, so 1 is subtracted before loading.
 */
#include "battle/chains.h"

#include <algorithm>

#include "battle/attackqueue.h"
#include "foundation/debuglog.h"
#include "foundation/random.h"
#include "foundation/util.h"
#include "gamedata/general.h"
#include "gamedata/tagstore.h"

namespace zyr {
namespace {

// The lists hold attack numbers plus one, so attack 4 is looked for as 5.
template <typename List>
bool lists_attack(const List& list, int attack_id) {
    return std::ranges::find(list, attack_id + 1) != list.end();
}

// Both conditions must hold. A number out of range on either side fails the whole chain, even if
// the other condition is met.
bool chain_tags_hold(const AttackDataChain& chain) {
    const auto in_store = [](int condition) { return in_bound(condition, 1 - TagCount, TagCount - 1); };
    if (in_store(chain.val1) && in_store(chain.val2)) return istag(chain.val1, true) && istag(chain.val2, true);
    debug("chain: invalid tag check {} {}", chain.val1, chain.val2);
    return false;
}

bool chain_stat_holds(const AttackDataChain& chain, const BattleStats& stats) {
    const bool above = chain.mode == ChainMode::StatAbove || chain.mode == ChainMode::StatAbovePercent;
    const bool percent = chain.mode == ChainMode::StatAbovePercent || chain.mode == ChainMode::StatBelowPercent;
    const int stat = chain.val1;
    // Must come before the lines below, which use the number as an index.
    if (!valid_statnum(stat, fmt::format("check_attack_chain() [{}n{}]", above ? '>' : '<', percent ? "%" : ""))) {
        return false;
    }
    // Dividing by 100.0 keeps the fraction: 25% of a maximum of 50 is 12.5, so 12 is below and 13
    // above. Both comparisons are strict, so a stat that equals its threshold meets neither.
    const double threshold = percent ? stats.max[stat] * (chain.val2 / 100.0) : chain.val2;
    return above ? stats.cur[stat] > threshold : stats.cur[stat] < threshold;
}

// Tells whether the next attack can go on with the present targets. Roulette, or a preference
// beyond Default, calls for a fresh choice even when class and set agree.
bool keeps_targets(const AttackData& attack, const AttackData& next) {
    return next.targ_class == attack.targ_class && next.targ_set == attack.targ_set &&
           next.targ_set != TargetSet::Roulette && next.prefer_targ <= TargetPreference::Default;
}

// As attack + 1; 0 for none.
int provoked_counterattack(const BattleSprite& target, const AttackData& attack, const Infliction& result) {
    // Elements come before stats, and the lowest-numbered element with a counterattack wins.
    for (int element = 0; element < element_count(); ++element) {
        const int counter = target.elem_counter_attack[element];
        if (attack.elemental_damage[element] && counter > 0) return counter;
    }
    // A cure has a negative amount and so provokes nothing here.
    const bool harmed_a_stat = result.amount > 0 && has_index(target.stat_counter_attack, to_int(result.targstat));
    return harmed_a_stat ? target.stat_counter_attack[result.targstat] : 0;
}

}  // namespace

bool spawn_chained_attack(BattleState& bat, const AttackDataChain& chain, const AttackData& attack) {
    if (chain.atk_id <= 0) return false;
    const BattleSprite& attacker = bat.bslot[bat.acting];
    // inflict() sets attack_succeeded anew for each target, so after several targets the last one
    // counts.
    if (attacker.hp() <= 0 || (attack.no_chain_on_failure && !attacker.attack_succeeded)) return false;
    if (!check_attack_chain(bat, chain)) return false;

    bat.wait_frames = 0;
    bat.anim_ready = false;
    // Stays like this when the chain is queued; the last branch below is the one that fills it in.
    bat.atk.id = NoAttack;

    const AttackData next = loadattackdata(chain.atk_id - 1);
    const bool may_block = bat.anim_blocking_delay && !chain.nonblocking;
    const QueueOptions options{may_block ? Blocking::AsAttackSays : Blocking::Never, chain.dont_retarget};
    if (!keeps_targets(attack, next)) {
        queue_autotargeted(bat, next, bat.acting, options);  // It waits its delay even if the chain says not to.
    } else if (next.attack_delay > 0 && !chain.no_delay) {
        queue_attack(bat, next, bat.acting, bat.anim_t, options);
    } else {
        bat.atk.id = next.id;
    }
    return true;
}

bool check_attack_chain(const BattleState& bat, const AttackDataChain& chain) {
    // The roll comes first, so a random number is used up even when a later test fails.
    if (random_below(100) >= chain.rate) return false;
    if (chain.must_know && !knows_attack(bat, bat.acting, chain.atk_id - 1)) return false;
    switch (chain.mode) {
        case ChainMode::Always: return true;
        case ChainMode::Tags: return chain_tags_hold(chain);
        case ChainMode::StatAbove:
        case ChainMode::StatBelow:
        case ChainMode::StatAbovePercent:
        case ChainMode::StatBelowPercent: return chain_stat_holds(chain, bat.bslot[bat.acting].stat);
    }
    // Reached by a mode value that has no case above; the chain then does not fire.
    debug("attack chain mode {} unsupported", to_int(chain.mode));
    return false;
}

bool knows_attack(const BattleState& bat, int who, int attack_id) {
    if (is_hero(who)) {
        return std::ranges::any_of(bat.bslot[who].menu, [&](const BattleHeroMenu& command) {
            const SpellLists& lists = state::spell[who];
            // A command holds the plain attack number, unlike the spell lists, which hold it plus
            // one.
            return command.atk == attack_id ||
                   (has_index(lists, command.spell_list) && lists_attack(lists[command.spell_list], attack_id));
        });
    }
    if (!is_enemy(who)) return false;
    const EnemyDef& enemy = bat.bslot[who].enemy;
    return lists_attack(enemy.regular_ai, attack_id) || lists_attack(enemy.desperation_ai, attack_id) ||
           lists_attack(enemy.alone_ai, attack_id);
}

bool valid_statnum(int statnum, std::string_view context) {
    if (in_bound(statnum, 0, BattleStatCount - 1)) return true;
    debug("{}: invalid stat number {}", context, statnum);
    return false;
}

void battle_counterattacks(BattleState& bat, int who, const AttackData& attack, const Infliction& result) {
    const int counter = provoked_counterattack(bat.bslot[who], attack, result);
    if (counter > 0) queue_autotargeted(bat, loadattackdata(counter - 1), who, {.blocking = Blocking::Never});
}

}  // namespace zyr
