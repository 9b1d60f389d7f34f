/*
 * Settles deaths by polling HP instead of reacting to single hits. A pass first kills the enemies
 * that depend on a boss, then takes whoever has no HP out of the fight, and last tests whether a
 * side is finished. An enemy's occupied place in the formation marks a death as not yet settled,
 * so freeing it keeps later passes from paying the reward twice. The fade is started separately,
 * by the code that brought the HP to 0.
 */
#include "battle/deaths.h"

#include <algorithm>

#include "battle/attackqueue.h"
#include "battle/combatants.h"
#include "battle/spawning.h"
#include "foundation/random.h"
#include "foundation/rounding.h"
#include "gamedata/general.h"
#include "graphics/audio/music.h"

namespace zyr {
namespace {

template <typename Predicate>
bool all_in(const BattleState& bat, SlotRange slots, Predicate holds) {
    return std::all_of(&bat.bslot[slots.first], &bat.bslot[slots.last] + 1, holds);
}

bool is_dead(const BattleSprite& combatant) {
    return combatant.hp() == 0;
}
bool needs_no_killing(const BattleSprite& foe) {
    return is_dead(foe) || foe.hero_untargetable || foe.death_unneeded;
}
bool is_no_living_boss(const BattleSprite& foe) {
    return !foe.is_boss || foe.hp() <= 0;
}

void leave_the_fight(BattleState& bat, int who) {
    BattleSprite& combatant = bat.bslot[who];
    combatant.vis = false;
    combatant.ready = false;
    combatant.d = false;
    combatant.drop_choice();
    for (const Stat status : Statuses) combatant.stat.restore(status);
    for (AttackQueueSlot& entry : bat.atkq) {
        if (entry.attacker == who) entry = {};
    }
    lose_turn(bat, who);
}

// A foe's own sound of 0 means the game's default, and a negative one means silence. Sounds are
// stored plus one, so 5 plays sound 4.
void play_death_sound(const BattleSprite& foe) {
    const int sound = foe.death_sfx == 0 ? state::gen[Gen::EnemyDeathSound] : foe.death_sfx;
    if (sound > 0) playsfx(sound - 1);
}

// When the list is full, an item of a new kind is lost.
void add_found_item(RewardsState& rewards, int item) {
    for (RewardsStateItem& entry : rewards.found) {
        if (entry.num != 0 && entry.id != item) continue;
        entry.id = item;
        ++entry.num;
        return;
    }
}

// The rare item is rolled for only when the common one fails: with rates of 50 and 10, it drops in
// 5 of 100 cases.
void collect_reward(RewardsState& rewards, const EnemyRewardDef& reward) {
    rewards.plunder += reward.gold;
    rewards.exper = std::min(rewards.exper + reward.exper, MaxExperienceReward);
    if (random_below(100) < reward.item_rate) {
        add_found_item(rewards, reward.item);
    } else if (random_below(100) < reward.rare_item_rate) {
        add_found_item(rewards, reward.rare_item);
    }
}

}  // namespace

void fulldeathcheck(BattleState& bat, int killing_attack) {
    for (const int who : EnemySlots) {
        if (bat.bslot[who].hp() > 0 && diewoboss(bat, who)) triggerfade(bat, who);
    }
    for (const int who : CombatantSlots) check_death(bat, who, killing_attack);

    // Tested after the deaths are settled, so that enemies spawned by a death can count. If both
    // sides are finished, the second assignment wins and the heroes have lost.
    if (all_in(bat, EnemySlots, needs_no_killing)) bat.death_mode = DeathMode::EnemiesGone;
    if (all_in(bat, HeroSlots, is_dead)) bat.death_mode = DeathMode::HeroesDead;
}

void check_death(BattleState& bat, int deadguy, int killing_attack) {
    if (!is_dead(bat.bslot[deadguy])) return;
    if (is_enemy(deadguy) && !bat.formdata.slots[formation_slot_of(deadguy)].occupied()) return;

    leave_the_fight(bat, deadguy);
    if (is_enemy(deadguy)) {
        play_death_sound(bat.bslot[deadguy]);
        dead_enemy(bat, deadguy, killing_attack);
    } else if (slot_occupied(deadguy)) {
        triggerfade(bat, deadguy);  // No hit has done so for a hero who died of its own attack.
    }
    battle_reevaluate_dead_targets(bat, deadguy);
}

void dead_enemy(BattleState& bat, int deadguy, int killing_attack) {
    spawn_on_death(bat, deadguy, killing_attack);
    FormationSlot& place = bat.formdata.slots[formation_slot_of(deadguy)];
    if (place.occupied()) collect_reward(bat.rew, bat.bslot[deadguy].enemy.reward);
    place.enemy = NoEnemy;
}

bool diewoboss(BattleState& bat, int who) {
    if (!bat.bslot[who].die_without_boss || !all_in(bat, EnemySlots, is_no_living_boss)) return false;
    // This sets the HP and nothing else. The caller has to start the fade, and check_death does
    // the rest.
    bat.bslot[who].stat.cur[Stat::Hp] = 0;
    return true;
}

void triggerfade(BattleState& bat, int who) {
    BattleSprite& combatant = bat.bslot[who];
    if (!is_dead(combatant)) return;
    if (is_hero(who)) {
        combatant.dissolve = 1;
    } else if (combatant.flee_instead_of_die) {
        combatant.flee = true;
        // The time it takes to run off the left edge, so an enemy further right flees for longer.
        combatant.dissolve = round_to_int(static_cast<double>(combatant.x + combatant.w) / FleeingEnemySpeed);
    } else {
        combatant.dissolve = combatant.deathtime;
    }
}

}  // namespace zyr
