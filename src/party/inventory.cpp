/*
 * Keeps the item stacks, their captions and the worn equipment in step with each other. Callers
 * name an item by its number + 1 while a stack stores the plain number, so the conversion happens
 * wherever the two meet. Equipping moves one item between a stack and a hero's place, adjusts his
 * stats and then refreshes the tags. Only the slots up to last_inv_slot() are searched or filled.
 */
#include "party/inventory.h"

#include <algorithm>
#include <utility>

#include "foundation/util.h"
#include "gamedata/items.h"
#include "gamedata/names.h"
#include "state/partytables.h"
#include "state/tags.h"

namespace zyr {
namespace {

using state::inventory;

constexpr char CountMark = 1;

bool holds(const InventSlot& stack, int item) {
    return stack.used && stack.id == item - 1;
}

// Moves as many of `count` as there is room for onto the stack.
void pile_up(int slot, int& count) {
    // A full stack gives 0 and is left alone; `count` keeps what is still to be placed.
    const int moved = std::min(count, MaxStackSize - inventory[slot].num);
    if (moved <= 0) return;
    inventory[slot].num += moved;
    count -= moved;
    update_inventory_caption(slot);
}

// Only HP and MP keep a current value of their own.
void add_bonuses(HeroStats& stats, const ItemData& item, int sign) {
    for (int stat = 0; stat < StatCount; ++stat) {
        stats.max[stat] += sign * item.stat_bonus[stat];
        // HP and MP are cut down to a lowered maximum but not raised with a higher one. The other
        // stats simply follow their maximum.
        stats.cur[stat] = stat > to_int(Stat::Mp) ? stats.max[stat] : std::min(stats.cur[stat], stats.max[stat]);
    }
}

// The cap clips on equip, but the whole bonus comes off again. Saved games hold the result.
void apply_caps(HeroStats& stats) {
    for (int stat = 0; stat < StatCount; ++stat) {
        const int cap = stat_cap(static_cast<Stat>(stat));
        if (cap <= 0) continue;
        // With a cap of 99, a stat of 95 and a bonus of 10 end at 99, and taking the item off
        // leaves 89.
        stats.cur[stat] = std::min(stats.cur[stat], cap);
        stats.max[stat] = std::min(stats.max[stat], cap);
    }
}

void equipment_updates() {
    evalitemtags();
    evalherotags();
    tag_updates();
}

}  // namespace

// Stacks of the same item are topped up before an empty slot is opened, so an item does not spread
// over more slots than it must.
void getitem(int item, int count) {
    const int last = last_inv_slot();
    for (int slot = 0; slot <= last && count > 0; ++slot) {
        if (holds(inventory[slot], item)) pile_up(slot, count);
    }
    for (int slot = 0; slot <= last && count > 0; ++slot) {
        if (inventory[slot].used) continue;
        inventory[slot] = {.used = true, .id = item - 1};
        pile_up(slot, count);
    }
}

int room_for_item(int item) {
    int room = 0;
    for (int slot = last_inv_slot(); slot >= 0; --slot) {
        if (!inventory[slot].used) room += MaxStackSize;
        if (holds(inventory[slot], item)) room += MaxStackSize - inventory[slot].num;
    }
    return room;
}

bool fits_in_place_of(int item, std::span<const Trade> given_up) {
    // The trial runs on the real inventory, because delitem() and room_for_item() work on nothing
    // else. The saved copy must go back before returning, and brings the captions with it. A Trade
    // holds the plain item number, hence the + 1.
    auto before = inventory;
    for (const Trade trade : given_up) delitem(trade.item + 1, trade.count);
    const bool fits = room_for_item(item) > 0;
    inventory = std::move(before);
    return fits;
}

int delitem(int item, int amount) {
    const int last = last_inv_slot();
    for (int slot = 0; slot <= last && amount > 0; ++slot) {
        InventSlot& stack = inventory[slot];
        if (!holds(stack, item)) continue;
        // A stack survives only if it holds more than is asked for. Taking 5 from stacks of 3 and
        // 4 empties the first, leaves 2 in the second and returns 0.
        stack.used = amount < stack.num;
        if (stack.used) {
            stack.num -= std::exchange(amount, 0);
        } else {
            amount -= stack.num;
        }
        update_inventory_caption(slot);
    }
    return amount;
}

int countitem(int item) {
    int count = 0;
    for (int slot = last_inv_slot(); slot >= 0; --slot) count += holds(inventory[slot], item) ? inventory[slot].num : 0;
    return count;
}

bool consumeitem(int inventory_slot) {
    InventSlot& stack = inventory[inventory_slot];
    // The slot must be in use, since an emptied one may still hold an old count.
    stack.used = --stack.num > 0;
    update_inventory_caption(inventory_slot);
    return !stack.used;
}

void cleaninventory() {
    for (InventSlot& stack : inventory) stack.used = false;
    rebuild_inventory_captions();
}

void update_inventory_caption(int inventory_slot) {
    InventSlot& stack = inventory[inventory_slot];
    if (!stack.used) {
        stack.text.assign(InventoryCaptionLength, ' ');
        return;
    }
    const std::string count = xstr(stack.num);
    // Only the last two characters of the count are kept, for a fixed width. xstr() must give at
    // least two, or substr() would throw.
    stack.text = rpad(readitemname(stack.id), " ", MaxItemNameLength) + CountMark + count.substr(count.size() - 2);
}

void rebuild_inventory_captions() {
    for (int slot = 0; slot < MaxInventorySlots; ++slot) update_inventory_caption(slot);
}

void doequip(int item, int party_slot, int equip_slot, int default_weapon) {
    const ItemData data = loaditemdata(item - 1);
    HeroStats& stats = state::gam.hero[party_slot].stat;
    add_bonuses(stats, data, 1);
    // Caps come after the bonus, so that they clip the sum.
    apply_caps(stats);
    if (equip_slot == WeaponSlot) wield(party_slot, data);

    state::eqstuf[party_slot][equip_slot] = item;
    if (equip_slot != WeaponSlot || item != default_weapon) delitem(item);
    equipment_updates();
}

void unequip(int party_slot, int equip_slot, int default_weapon, bool reset_default_weapon) {
    // The place is cleared first and the old item remembered, so that doequip() below can fill it
    // again.
    const int item = std::exchange(state::eqstuf[party_slot][equip_slot], 0);
    if (item == 0) return;
    add_bonuses(state::gam.hero[party_slot].stat, loaditemdata(item - 1), -1);

    // getitem() drops what does not fit, so a caller who must not lose the item has to check for
    // room beforehand.
    if (equip_slot != WeaponSlot || item != default_weapon) getitem(item);
    if (equip_slot == WeaponSlot && reset_default_weapon) {
        doequip(default_weapon, party_slot, WeaponSlot, default_weapon);
    }
    equipment_updates();
}

void wield(int party_slot, const ItemData& weapon) {
    state::gam.hero[party_slot].wep_pic = weapon.weapon_pic;
    state::gam.hero[party_slot].wep_pal = weapon.weapon_pal;
    // A weapon whose attack is 0 or less still gives entry 1, so the first menu place is not left
    // empty.
    state::bmenu[party_slot][0] = std::max(weapon.weapon_attack, 1);
}

}  // namespace zyr
