// Commands for single slots of the inventory and of the party.

#include <fmt/core.h>

#include "foundation/util.h"
#include "party/inventory.h"
#include "party/outofbattle.h"
#include "scripts/commands/library.h"
#include "scripts/scriptchecks.h"
#include "state/caterpillar.h"
#include "state/partytables.h"
#include "state/tags.h"

namespace zyr {
namespace {

// Gives scripts access to single inventory stacks, to cures used outside battle, and to the newly
// learnt spells and the speed of party members. The two commands that change a stack write
// state::inventory directly and then call follow_slot_change for the caption and the tags, which
// new code that writes a slot must do too. The value -1 is both the answer for an empty slot and
// the item a script passes to empty one.
constexpr int NoItemInSlot = -1;

void item_in_slot(Args args) {
    if (!valid_item_slot(args[0])) return;
    const InventSlot& stack = state::inventory[args[0]];
    // The used flag alone decides whether a slot is empty, whatever id the stack still holds.
    state::scriptret = stack.used ? stack.id : NoItemInSlot;
}

void item_count_in_slot(Args args) {
    if (valid_item_slot(args[0]) && state::inventory[args[0]].used) state::scriptret = state::inventory[args[0]].num;
}

void follow_slot_change(int slot) {
    update_inventory_caption(slot);
    evalitemtags();
    tag_updates();
}

void set_item_in_slot(Args args) {
    const int slot = args[0];
    const int item = args[1];
    if (!valid_item_slot(slot)) return;
    InventSlot& stack = state::inventory[slot];
    if (item == NoItemInSlot) {
        stack = {};
    } else if (valid_item(item)) {
        stack.used = true;
        stack.id = item;
        // A stack of 5 keeps its count when its item is replaced, while a count of 0 becomes 1, so
        // that a filled slot holds at least one item.
        stack.num = large(stack.num, 1);
    }
    follow_slot_change(slot);
}

void recount_stack(int slot, int count) {
    if (state::inventory[slot].used) {
        state::inventory[slot].num = count;
    } else {
        scripterr(fmt::format("set item count in slot: can't set count for empty slot {}", slot), ErrorLevel::Bound);
    }
}

void set_item_count_in_slot(Args args) {
    const int slot = args[0];
    const int count = args[1];
    if (!valid_item_slot(slot)) return;
    // A count of 0 empties the slot and is accepted even if it was empty already; counts from 1 up
    // need a used slot.
    if (count == 0) {
        state::inventory[slot] = {};
    } else if (bound_arg(count, 1, MaxStackSize, "count")) {
        recount_stack(slot, count);
    }
    follow_slot_change(slot);
}

void use_attack_outside_battle(Args args) {
    constexpr int NoCaster = -1;
    int target = args[1];
    if (!valid_attack_from_1(args[0]) || !valid_hero_party(target) || !valid_hero_party(args[2], NoCaster)) return;
    // Scripts number attacks from 1 here, so attack 5 is passed on as 4.
    state::scriptret = outside_battle_cure(args[0] - 1, target, args[2], /*spread=*/0);
}

void spell_learnt(Args args) {
    constexpr int CountSpells = -1;
    if (!valid_hero_party(args[0])) return;
    const std::vector<int> spells = spells_just_learnt(args[0]);
    // At most one of these two lines writes the result, since -1 is no index. With three spells, 0
    // to 2 give a spell and 3 gives no answer.
    if (args[1] == CountSpells) state::scriptret = static_cast<int>(spells.size());
    if (has_index(spells, args[1])) state::scriptret = spells[args[1]];
}

void getherospeed(Args args) {
    if (has_index(state::herospeed, args[0])) state::scriptret = state::herospeed[args[0]];
}

constexpr Command PartySlotCommands[] = {
    {CommandId::ItemInSlot, item_in_slot},
    {CommandId::ItemCountInSlot, item_count_in_slot},
    {CommandId::SetItemInSlot, set_item_in_slot},
    {CommandId::SetItemCountInSlot, set_item_count_in_slot},

    {CommandId::UseAttackOutsideBattle, use_attack_outside_battle},
    {CommandId::SpellLearnt, spell_learnt},
    {CommandId::GetHeroSpeed, getherospeed},
};

}  // namespace

std::span<const Command> party_slot_commands() {
    return PartySlotCommands;
}

}  // namespace zyr
