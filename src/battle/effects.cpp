/*
 * Carries one hit through to its consequences: damage first, then what a successful hit adds, then
 * fading, spawning and counterattacks, and finally the price. An attack on several targets comes
 * through here once per target, so the costs are guarded by a flag in the battle's current attack,
 * and the hero's chosen item and level MP by fields that are cleared on use. The same price
 * calculation decides whether an attack is allowed and what is paid for it.
 */
#include "battle/effects.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "battle/attackqueue.h"
#include "battle/battlemenus.h"
#include "battle/chains.h"
#include "battle/combatants.h"
#include "battle/damage.h"
#include "battle/deaths.h"
#include "battle/fleeing.h"
#include "battle/setup.h"
#include "battle/spawning.h"
#include "battle/targets.h"
#include "foundation/random.h"
#include "gamedata/globaltext.h"
#include "gamedata/names.h"
#include "gamedata/tagstore.h"
#include "party/inventory.h"
#include "state/tags.h"

namespace zyr {
namespace {

constexpr int TheftCaptionTicks = 40;

void set_attack_tags(const AttackData& attack, AttackTagCondition occasion) {
    for (const AttackDataTag& tagset : attack.tagset) checktagcond(tagset, occasion);
}

// The item numbers can stay, since a roll below a rate of 0 cannot succeed.
void erase_rewards(EnemyRewardDef& reward) {
    reward.gold = reward.exper = reward.item_rate = reward.rare_item_rate = 0;
}

// The order matters. Transformation comes first, so the erasing of rewards, the kill test and the
// theft all work on what then stands in the slot.
void apply_effects_of_hit(BattleState& bat, int targ, const AttackData& attack) {
    if (attack.transmog_enemy > 0 && is_enemy(targ)) {
        changefoe(bat, formation_slot_of(targ), attack.transmog_enemy, attack.transmog_hp, attack.transmog_stats);
    }
    battle_attack_cancel_target_attack(bat, targ, attack);
    if (attack.erase_rewards) erase_rewards(bat.bslot[targ].enemy.reward);
    if (attack.force_run && !escape_refused(bat)) bat.away = 1;

    set_attack_tags(attack, AttackTagCondition::OnHit);
    if (bat.bslot[targ].hp() == 0) set_attack_tags(attack, AttackTagCondition::OnKill);
    // A stolen item may change what can be used, so the hero whose turn it is gets the item list
    // checked again.
    if (trytheft(bat, bat.acting, targ, attack) && bat.hero_turn != Nobody) checkitemusability(bat, bat.hero_turn);
}

// Leaving the fight made the combatant invisible, and the fade may still be running. An attack
// that brings a dead target back above 0 HP has to undo both.
void show_death_or_revival(BattleState& bat, int targ) {
    triggerfade(bat, targ);
    BattleSprite& target = bat.bslot[targ];
    if (target.hp() <= 0) return;
    target.vis = true;
    target.dissolve = 0;
}

// With focus above 100 the price is negative. Such an attack is allowed even at 0 MP, and
// subtracting the price adds MP.
int mp_price(const AttackData& attack, const BattleSprite& attacker) {
    return focuscost(attack.mp_cost, attacker.stat.cur[Stat::Foc]);
}

// Money and items come from the party whoever attacks: that is how enemies rob it.
void pay_costs(BattleSprite& attacker, const AttackData& attack) {
    BattleStatsSingle& stats = attacker.stat.cur;
    if (attack.mp_cost > 0) stats[Stat::Mp] = std::max(stats[Stat::Mp] - mp_price(attack, attacker), 0);
    if (attack.hp_cost > 0) {
        // The cost may take the last HP, so an attacker can die of its own attack.
        stats[Stat::Hp] = std::max(stats[Stat::Hp] - attack.hp_cost, 0);
        show_harm_text(attacker, std::to_string(attack.hp_cost));
    }
    if (attack.money_cost != 0) {
        // A negative cost earns money: -50 adds 50 and shows "50$+", while 50 takes 50 and shows
        // "50$". Item costs below work the same way, with a negative number giving items.
        add_gold(-attack.money_cost);
        show_harm_text(attacker, std::to_string(std::abs(attack.money_cost)) + (attack.money_cost < 0 ? "$+" : "$"));
    }
    for (const AttackDataItem& cost : attack.item) {
        if (cost.id <= 0) continue;
        if (cost.number > 0) delitem(cost.id, cost.number);
        if (cost.number < 0) getitem(cost.id, -cost.number);
        evalitemtags();
    }
}

// The level MP or the item with which a hero chose the attack.
void use_up_means(BattleState& bat) {
    BattleSprite& attacker = bat.bslot[bat.acting];
    // The level is stored plus one, with 0 for none: 3 takes a point from index 2. Clearing the
    // field here keeps a second target from costing another point.
    if (const int level = std::exchange(attacker.consume_lmp, 0); level > 0) --state::lmp[bat.acting][level - 1];

    if (attacker.consume_item == NoInventorySlot) return;
    // Has to be asked before the next line clears `consume_item`, which the check uses as its
    // index.
    const bool still_there = chosen_item_is_in_its_slot(attacker);
    const int slot = std::exchange(attacker.consume_item, NoInventorySlot);
    // Goes on only if the stack ran out or was already gone. The slot's usable mark is then
    // cleared, unless something else lies there now.
    if (still_there && !consumeitem(slot)) return;
    if (state::inventory[slot].used) return;  // Another item has taken the slot since.
    bat.iuse[slot] = false;
    evalitemtags();
}

// A negative number is a gift and is never lacking, because no count is below it.
bool party_lacks(const AttackDataItem& cost) {
    return cost.id > 0 && countitem(cost.id) < cost.number;
}

}  // namespace

bool chosen_item_is_in_its_slot(const BattleSprite& hero) {
    const InventSlot& stack = state::inventory[hero.consume_item];
    return stack.used && stack.id == hero.consume_item_id;
}

// A miss still spawns, provokes and costs.
void battle_attack_do_inflict(BattleState& bat, int targ, int tcount, const AttackData& attack) {
    BattleSprite& attacker = bat.bslot[bat.acting];
    set_attack_tags(attack, AttackTagCondition::OnUse);
    const bool hit_dead = attack_can_hit_dead(bat.acting, attack, false);
    const Infliction result = inflict(bat.acting, targ, attacker, bat.bslot[targ], attack, tcount, hit_dead);
    if (result.hit) {
        apply_effects_of_hit(bat, targ, attack);
    } else {
        set_attack_tags(attack, AttackTagCondition::OnMiss);
    }

    show_death_or_revival(bat, targ);
    if (is_enemy(targ) && !attack.no_spawn_on_attack) battle_spawn_on_hit(bat, targ);
    battle_counterattacks(bat, targ, attack, result);

    // The flag is set by the same call that reads it, so the first target pays and the rest do
    // not. Paying after the hit also means the attacker's HP and MP are still untouched while the
    // damage is worked out.
    if (!std::exchange(bat.atk.has_consumed_costs, true)) pay_costs(attacker, attack);
    use_up_means(bat);
    // With no hero left alive the current attack is dropped, and this may be due to the HP cost
    // just paid.
    if (liveherocount(bat) == 0) bat.atk.id = NoAttack;
}

bool atkallowed(const BattleState& bat, const AttackData& attack, int attacker, SpellListType spclass, int lmplev) {
    const BattleSprite& user = bat.bslot[attacker];
    if (attack.is_mutable && user.stat.has(Stat::Mute)) return false;
    if (user.stat.cur[Stat::Mp] < mp_price(attack, user)) return false;
    // Enemies need neither level MP nor items. For heroes `lmplev` counts from 0, unlike
    // `consume_lmp`, which counts from 1.
    if (!is_hero(attacker)) return true;
    if (spclass == SpellListType::LevelMp && state::lmp[attacker][lmplev] < 1) return false;
    return std::ranges::none_of(attack.item, party_lacks);
}

void checktagcond(const AttackDataTag& tagset, AttackTagCondition check) {
    // Tag 0 is no condition, and a tag beyond the store is off.
    if (tagset.condition == check && istag(tagset.tagcheck, tagset.tagcheck <= 0)) settag(tagset.tag);
}

bool trytheft(BattleState& bat, int who, int targ, const AttackData& attack) {
    if (!attack.can_steal_item || !is_hero(who) || !is_enemy(targ)) return false;
    const auto announce = [&](std::string text) { setbatcap(bat, std::move(text), TheftCaptionTicks, 0); };

    EnemyStealDef& steal = bat.bslot[targ].enemy.steal;
    // Below 0 there is nothing to steal, at 0 one theft succeeds, and above 0 thefts can go on. A
    // failed attempt leaves the value alone, so the thief may try again.
    if (steal.thievability < 0) {
        announce(readglobalstring(TextSlot::HasNothing, "Has Nothing", 30));
        return false;
    }
    const int stolen = checktheftchance(steal);
    if (stolen <= 0) {
        announce(readglobalstring(TextSlot::CannotSteal, "Cannot Steal", 40));
        return false;
    }

    getitem(stolen, 1);
    evalitemtags();
    // This changes the combatant's own record, so a later attempt on it finds nothing.
    if (steal.thievability == 0) steal.thievability = -1;
    announce(readglobalstring(TextSlot::Stole, "Stole", 40) + " " + readitemname(stolen - 1));
    return true;
}

// The second roll happens only if the first fails: rates of 50 and 20 give the rare item in 10 of
// 100 attempts. The added 1 tells item 0 from a failure.
int checktheftchance(const EnemyStealDef& steal) {
    if (random_below(100) < steal.item_rate) return steal.item + 1;
    if (random_below(100) < steal.rare_item_rate) return steal.rare_item + 1;
    return 0;
}

void setbatcap(BattleState& bat, std::string caption, int time, int delay) {
    bat.caption = std::move(caption);
    bat.caption_time = time;
    bat.caption_delay = delay;
}

}  // namespace zyr
