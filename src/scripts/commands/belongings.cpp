// Commands for the party's money, items and equipment.

#include <fmt/core.h>

#include <utility>

#include "foundation/util.h"
#include "gamedata/items.h"
#include "party/inventory.h"
#include "party/outofbattle.h"
#include "scripts/commands/library.h"
#include "scripts/scriptchecks.h"
#include "state/partytables.h"
#include "state/requests.h"
#include "state/tags.h"

namespace zyr {
namespace {

using state::gold;

// Money. Unlike a shop or a battle, a script can take the purse beyond its limits.

void partymoney(Args) {
    state::scriptret = gold;
}

void getmoney(Args args) {
    gold += args[0];
}

void losemoney(Args args) {
    // With 30 gold, losing 50 leaves 0. A negative amount adds to the purse.
    gold = large(gold - args[0], 0);
}

// The result is -1 when it was paid.
void paymoney(Args args) {
    // All or nothing: with 30 gold, a price of 50 changes neither the purse nor the result. A
    // price of exactly 30 is paid and leaves 0.
    if (gold - args[0] < 0) return;
    gold -= args[0];
    state::scriptret = -1;
}

void setmoney(Args args) {
    if (args[0] >= 0) gold = args[0];
}

// Items.

void update_item_tags() {
    // The tags that depend on items are worked out first, so that the updates after them see the
    // new values. Commands here that change the inventory directly must end with this.
    evalitemtags();
    tag_updates();
}

void getitem(Args args) {
    // An amount below 1 is ignored, so this cannot be used to take items away.
    if (!valid_item(args[0]) || args[1] < 1) return;
    // Scripts count items from 0, but the inventory functions take the number + 1.
    zyr::getitem(args[0] + 1, args[1]);
    update_item_tags();
}

void deleteitem(Args args) {
    if (!valid_item(args[0]) || args[1] < 1) return;
    delitem(args[0] + 1, args[1]);
    update_item_tags();
}

void inventory(Args args) {
    state::scriptret = countitem(args[0] + 1);
}

void report_use(const ItemUse& use) {
    // This only asks for the text box. Without one to show, an earlier request is left standing.
    if (use.trigger_box > 0) state::wantbox = use.trigger_box;
    state::scriptret = use.used;
}

void use_item(Args args) {
    if (valid_item(args[0])) report_use(use_item_by_id(args[0]));
}

void use_item_in_slot(Args args) {
    if (valid_item_slot(args[0])) report_use(zyr::use_item_in_slot(args[0]));
}

// Single slots of the inventory.

constexpr int NoItemInSlot = -1;

void item_in_slot(Args args) {
    if (!valid_item_slot(args[0])) return;
    const InventSlot& stack = state::inventory[args[0]];
    // Item 0 is a real item, so an empty slot has to answer with -1.
    state::scriptret = stack.used ? stack.id : NoItemInSlot;
}

void item_count_in_slot(Args args) {
    // For an empty slot the result is not set at all, unlike in item_in_slot.
    if (valid_item_slot(args[0]) && state::inventory[args[0]].used) state::scriptret = state::inventory[args[0]].num;
}

// The caption belongs to one slot, but the tags depend on the whole inventory, so both are brought
// up to date after any change to a slot.
void follow_slot_change(int slot) {
    update_inventory_caption(slot);
    update_item_tags();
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
        // A slot that held nothing gets one of the item. A stack of 5 keeps its 5 and only changes
        // which item they are.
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
    // 0 empties the slot, and is allowed for one that is empty already. Any other count needs an
    // item in the slot, or recount_stack reports an error.
    if (count == 0) {
        state::inventory[slot] = {};
    } else if (bound_arg(count, 1, MaxStackSize, "count")) {
        recount_stack(slot, count);
    }
    follow_slot_change(slot);
}

// Equipment. The first argument is a party slot.

// Scripts count the places from 1.
int equip_slot(int place) {
    // Out-of-range places go to the nearest end: 1 gives 0, and so does 0, while a place that is
    // too high gives the last one.
    return bound(place - 1, 0, EquipSlots - 1);
}

void checkequipment(Args args) {
    // The table holds the item's number + 1, so an empty place comes out as -1.
    if (is_party_slot(args[0])) state::scriptret = state::eqstuf[args[0]][equip_slot(args[1])] - 1;
}

void equipwhere(Args args) {
    const int slot = args[0];
    if (!valid_item(args[1]) || !valid_hero_party(slot)) return;
    const ItemData item = loaditemdata(args[1]);
    // If the hero cannot wear the item, the result is left as it was.
    if (item.equippable_by(state::hero[slot] - 1)) state::scriptret = to_int(item.equip_type);
}

void unequip(Args args) {
    const int slot = args[0];
    if (is_party_slot(slot)) {
        // The default weapon comes back here because nothing else is put in the place. The
        // commands below pass false, as they fill the place themselves.
        zyr::unequip(slot, equip_slot(args[1]), state::gam.hero[slot].def_wep, /*reset_default_weapon=*/true);
    }
}

void forceequip(Args args) {
    const int slot = args[0];
    const int place = equip_slot(args[1]);
    if (!valid_hero_party(slot) || !valid_item(args[2])) return;
    const int default_weapon = state::gam.hero[slot].def_wep;
    // The place is cleared before doequip fills it with the new item.
    zyr::unequip(slot, place, default_weapon, /*reset_default_weapon=*/false);
    doequip(args[2] + 1, slot, place, default_weapon);
}

void getdefaultweapon(Args args) {
    if (is_party_slot(args[0])) state::scriptret = state::gam.hero[args[0]].def_wep - 1;
}

void setdefaultweapon(Args args) {
    const int slot = args[0];
    if (!valid_hero_party(slot) || !valid_item(args[1])) return;
    // This must be read before unequip changes the place.
    const int worn = state::eqstuf[slot][WeaponSlot];
    const int new_default = args[1] + 1;
    const int old_default = std::exchange(state::gam.hero[slot].def_wep, new_default);
    // The hero already has the new default by now, so the old one is handed over: it is the one
    // that matches what is being taken off.
    zyr::unequip(slot, WeaponSlot, old_default, /*reset_default_weapon=*/false);
    // A hero who wore the old default changes to the new one, and any other weapon goes back on.
    // With an old default of 4 and a new one of 9, a worn 4 becomes 9, but a worn 7 stays 7.
    doequip(worn == old_default ? new_default : worn, slot, WeaponSlot, new_default);
}

constexpr Command BelongingCommands[] = {
    {CommandId::PartyMoney, partymoney},
    {CommandId::GetMoney, getmoney},
    {CommandId::LoseMoney, losemoney},
    {CommandId::PayMoney, paymoney},
    {CommandId::SetMoney, setmoney},
    {CommandId::GetItem, getitem},
    {CommandId::DeleteItem, deleteitem},
    {CommandId::Inventory, inventory},
    {CommandId::UseItem, use_item},
    {CommandId::UseItemInSlot, use_item_in_slot},
    {CommandId::ItemInSlot, item_in_slot},
    {CommandId::ItemCountInSlot, item_count_in_slot},
    {CommandId::SetItemInSlot, set_item_in_slot},
    {CommandId::SetItemCountInSlot, set_item_count_in_slot},
    {CommandId::CheckEquipment, checkequipment},
    {CommandId::EquipWhere, equipwhere},
    {CommandId::Unequip, unequip},
    {CommandId::ForceEquip, forceequip},
    {CommandId::GetDefaultWeapon, getdefaultweapon},
    {CommandId::SetDefaultWeapon, setdefaultweapon},
};

}  // namespace

std::span<const Command> belonging_commands() {
    return BelongingCommands;
}

}  // namespace zyr
