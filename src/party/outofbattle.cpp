/*
 * Applies attacks and items to party members with the battle formulas, but without a battle. An
 * item either becomes a request to the target picker or hands a text box number back to the
 * caller. outside_battle_cure() filters slots through chkoobtarg() and passes the valid ones to
 * oobcure(), which runs inflict() on temporary combatants and copies the target's stats back into
 * gam. Tags are brought up to date after such changes.
 */
#include "party/outofbattle.h"

#include "battle/damage.h"
#include "battle/elementals.h"
#include "foundation/rounding.h"
#include "foundation/util.h"
#include "gamedata/items.h"
#include "party/inventory.h"
#include "party/roster.h"
#include "party/screens/targetpicker.h"
#include "state/requests.h"
#include "state/sounds.h"
#include "state/tags.h"
#include "world/heroes.h"

namespace zyr {
namespace {

using state::gam;

// Sums as a double and rounds once per stat, so 10, 10 and 12 give 32 / 3, which becomes 11. With
// no active hero the loop is skipped and the result is all zeros.
Stats party_mean(Stats HeroStats::*values) {
    Stats mean{};
    const int heroes = herocount();
    for (int stat = 0; stat < StatCount && heroes > 0; ++stat) {
        double sum = 0;
        for (int rank = 0; rank < heroes; ++rank) sum += (gam.hero[partybyrank(rank)].stat.*values)[stat];
        mean[stat] = round_to_int(sum / heroes);
    }
    return mean;
}

BattleSprite combatant_with(const HeroStats& stats) {
    BattleSprite combatant;
    combatant.stat.assign(stats.cur, stats.max);
    return combatant;
}

HeroStats attacker_stats(int attacker) {
    if (attacker != WholeParty) return gam.hero[attacker].stat;
    return {party_mean(&HeroStats::cur), party_mean(&HeroStats::max)};
}

// A change to any stat but HP and MP is permanent.
void keep_changes(const BattleStats& changed, HeroStats& stats) {
    for (int stat = 0; stat < StatCount; ++stat) {
        stats.cur[stat] = changed.cur[stat];
        // A strength of 20 raised by 5 is stored as 25 of 25, so the gain survives later refills.
        // HP and MP keep their own maximum.
        stats.max[stat] = stat <= to_int(Stat::Mp) ? changed.max[stat] : changed.cur[stat];
    }
}

// The picker is otherwise reopened after each use, so this is where the player sees what the last one did.
void show_result_of_last(const ItemData& item) {
    menu_attack_targ_picker({.attack = item.field_use - 1,
                             .caption = rpad(item.name, " ", MaxItemNameLength) + "x 0",
                             .really_use_attack = false});
    menusound(Gen::CancelSound);
}

}  // namespace

bool chkoobtarg(int target, int attack) {
    if (!slot_occupied(target) || !in_bound(attack, NoAttack, state::gen[Gen::MaxAttack])) return false;
    const int hp = gam.hero[target].stat.cur[Stat::Hp];
    // NoAttack has no data to load. It ends in the default case, which wants a living hero.
    switch (attack == NoAttack ? TargetClass::Ally : loadattackdata(attack).targ_class) {
        case TargetClass::AllyIncludingDead: return hp >= 0;
        case TargetClass::DeadAlly: return hp == 0;
        default: return hp > 0;
    }
}

bool getoobtarg(int direction, int& target, int attack, bool recheck) {
    // One step back, so that the first step of the loop lands on the slot it started from. Without
    // this the starting slot is tried last.
    if (recheck) target -= direction;
    for (int tried = 0; tried < ActivePartySlots; ++tried) {
        target = loopvar(target, 0, ActivePartySlots - 1, direction);
        if (chkoobtarg(target, attack)) return true;
    }
    target = NoSlot;
    return false;
}

void oobcure(int attacker, int target, int attack, int spread) {
    AttackData data = loadattackdata(attack);
    data.aim_math = AimMath::NeverMisses;
    // keep_changes() turns the raised value into the new maximum, so these stats must be able to
    // pass the old one.
    if (data.targ_stat > Stat::Mp) data.allow_cure_to_exceed_maximum = true;

    BattleSprite user = combatant_with(attacker_stats(attacker));
    // Only this copy is written back. Whatever the attack does to the user's copy is dropped.
    BattleSprite patient = combatant_with(gam.hero[target].stat);
    patient.elementaldmg = calc_hero_elementals(target);

    // A divided cure is shared by one more than there are targets. Games are balanced for that.
    inflict(0, 1, user, patient, data, spread);
    keep_changes(patient.stat, gam.hero[target].stat);
    menusound(data.sound_effect);
}

bool outside_battle_cure(int attack, int& target, int attacker, int spread) {
    const SlotRange aimed_at = spread == 0 ? SlotRange{target, target} : HeroSlots;
    bool applied = false;
    for (const int slot : aimed_at) {
        if (!chkoobtarg(slot, attack)) continue;
        oobcure(attacker, slot, attack, spread);
        applied = true;
    }
    // An attack for the dead may have raised the target from 0 HP to 30, say. He then fails the
    // check, and the target becomes the next dead hero or NoSlot.
    if (applied) getoobtarg(1, target, attack, true);
    field_use_updates();
    return applied;
}

void field_use_updates() {
    state::fatal = checkfordeath();
    evalherotags();
    evalitemtags();
    tag_updates();
}

ItemUse use_item_by_id(int item, std::string_view caption) {
    const ItemData data = loaditemdata(item);
    TargetRequest request{.caption = caption.empty() ? data.name : std::string(caption)};
    // Teaching takes precedence over field_use. Otherwise a field_use of 8 asks for a target for
    // attack 7, -12 returns text box 12 at once, and 0 leaves the item unused.
    if (data.teaches > 0) {
        request.learn = data.teaches - 1;
    } else if (data.field_use > 0) {
        request.attack = data.field_use - 1;
    } else {
        return {.used = data.field_use < 0, .trigger_box = -data.field_use};
    }
    menusound(Gen::AcceptSound);
    return {.used = menu_attack_targ_picker(request)};
}

ItemUse use_item_in_slot(int inventory_slot) {
    const InventSlot& stack = state::inventory[inventory_slot];
    if (!stack.used) return {};
    // Loaded before the use, because `stack` refers to the live slot that consumeitem() changes.
    const ItemData item = loaditemdata(stack.id);
    ItemUse use = use_item_by_id(stack.id, stack.text);
    if (!use.used || item.use_mode != ItemUseMode::Consumed) return use;

    use.consumed = consumeitem(inventory_slot);
    evalitemtags();
    tag_updates();
    if (use.consumed && item.field_use > 0 && item.teaches <= 0) show_result_of_last(item);
    return use;
}

}  // namespace zyr
