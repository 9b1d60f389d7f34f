/*
 * Answers questions about who is alive, present or vanishing by running count_slots() over the
 * hero or enemy slots with a different test each time, and makes two small changes to the state:
 * the weak frame and the end of a turn.
 */
#include "battle/combatants.h"

#include "gamedata/general.h"

namespace zyr {
namespace {

template <typename Predicate>
int count_slots(SlotRange slots, Predicate counts) {
    int count = 0;
    for (const int who : slots) {
        if (counts(who)) ++count;
    }
    return count;
}

}  // namespace

bool visibleandalive(const BattleSprite& combatant) {
    return combatant.vis && combatant.hp() > 0;
}

int liveherocount(const BattleState& bat) {
    // The slot must also be occupied, so HP left in an empty one does not count.
    return count_slots(HeroSlots, [&](int who) { return slot_occupied(who) && bat.bslot[who].hp() > 0; });
}

int liveherocount() {
    return count_slots(HeroSlots, hero_alive);
}

int enemycount(const BattleState& bat) {
    return count_slots(EnemySlots, [&](int who) { return bat.bslot[who].hp() > 0; });
}

int targenemycount(const BattleState& bat, bool for_alone_ai) {
    return count_slots(EnemySlots, [&](int who) {
        const BattleSprite& foe = bat.bslot[who];
        // Enemies marked ignore_for_alone are left out just when the caller asks on behalf of the
        // alone AI.
        return visibleandalive(foe) && !(for_alone_ai && foe.ignore_for_alone);
    });
}

int count_dissolving_enemies(const BattleState& bat) {
    return count_slots(EnemySlots, [&](int who) { return bat.bslot[who].dissolve > 0; });
}

void enforce_weak_picture(BattleState& bat, int who) {
    if (!is_hero(who) || bat.in_victory()) return;
    BattleSprite& hero = bat.bslot[who];
    if (hero.weaker_than(state::gen[Gen::HeroWeakHpPercent])) hero.frame = HeroFrame::Weak;
}

void lose_turn(BattleState& bat, int who) {
    if (bat.enemy_turn == who) bat.enemy_turn = Nobody;
    // The menus belong to the hero whose turn is open, so they stay as they are when another
    // combatant loses its turn.
    if (bat.hero_turn != who) return;
    bat.hero_turn = Nobody;
    bat.menu_mode = BattleMenuMode::Commands;
    bat.targ.mode = TargetMode::None;
    if (bat.bslot[who].attack != 0) bat.bslot[who].drop_choice();
}

}  // namespace zyr
