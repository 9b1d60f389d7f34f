/*
 * Decides what a hero can wear and swaps it without losing the old item. Each change first asks
 * whether the inventory could take what comes off, and only then calls unequip() and doequip(),
 * which alter stats, stacks and tags. The default weapon is the exception throughout, as it does
 * not pass through the inventory.
 */
#include "party/equipping.h"

#include <algorithm>

#include "gamedata/items.h"
#include "party/inventory.h"
#include "state/tags.h"

namespace zyr {
namespace {

int default_weapon_of(int party_slot) {
    return state::gam.hero[party_slot].def_wep;
}

bool passes_through_inventory(int party_slot, int equip_slot, int item) {
    return item != 0 && (equip_slot != WeaponSlot || item != default_weapon_of(party_slot));
}

// Must be asked before unequip(), which clears the place and drops an item that does not fit.
bool would_be_lost(int party_slot, int equip_slot) {
    const int worn = state::eqstuf[party_slot][equip_slot];
    return passes_through_inventory(party_slot, equip_slot, worn) && room_for_item(worn) == 0;
}

Stats bonuses_of(int item) {
    return item > 0 ? loaditemdata(item - 1).stat_bonus : Stats{};
}

}  // namespace

std::optional<int> equip_slot_of(const ItemData& item) {
    if (item.equip_type < EquipType::Weapon || item.equip_type > EquipType::Armor4) return std::nullopt;
    return to_int(item.equip_type) - to_int(EquipType::Weapon);
}

std::string equip_slot_name(int equip_slot) {
    if (equip_slot == WeaponSlot) return readglobalstring(TextSlot::Weapon, "Weapon");
    // The first armor place is equipment slot 1, so it reads the text at ArmorSlots + 0 and falls
    // back to "Armor1".
    return readglobalstring(to_int(TextSlot::ArmorSlots) + equip_slot - 1, "Armor" + std::to_string(equip_slot));
}

std::array<EquippableList, EquipSlots> equippable_items(int party_slot) {
    std::array<EquippableList, EquipSlots> lists;
    for (int slot = 0; slot <= last_inv_slot(); ++slot) {
        if (!state::inventory[slot].used) continue;
        const ItemData item = loaditemdata(state::inventory[slot].id);
        const std::optional<int> place = equip_slot_of(item);
        if (place && item.equippable_by(state::hero[party_slot] - 1)) lists[*place].push_back(slot);
    }
    return lists;
}

Stats equipment_preview(int party_slot, int equip_slot, int item) {
    if (item == 0 && equip_slot == WeaponSlot) item = default_weapon_of(party_slot);
    Stats change = bonuses_of(item);
    const Stats worn = bonuses_of(state::eqstuf[party_slot][equip_slot]);
    for (int stat = 0; stat < StatCount; ++stat) {
        change[stat] -= worn[stat];
        // The cap limits the gain, not the resulting total; a cap of 0 or less means no limit.
        if (const int cap = stat_cap(static_cast<Stat>(stat)); cap > 0) change[stat] = std::min(change[stat], cap);
    }
    return change;
}

bool change_equipment(int party_slot, int equip_slot, int item) {
    const int worn = state::eqstuf[party_slot][equip_slot];
    const bool needs_freed_slot = would_be_lost(party_slot, equip_slot);
    if (needs_freed_slot) {
        // With a full inventory, the swap works only if putting on the new item frees a slot for
        // the old one. An empty choice or the default weapon takes nothing out, so it frees none.
        const Trade put_on{.item = item - 1};
        if (!passes_through_inventory(party_slot, equip_slot, item) || !fits_in_place_of(worn, {&put_on, 1})) {
            return false;
        }
    }

    // The default weapon is not taken up in between, since the next call fills the place.
    unequip(party_slot, equip_slot, default_weapon_of(party_slot), false);
    doequip(item, party_slot, equip_slot, default_weapon_of(party_slot));
    if (needs_freed_slot) {
        // unequip() found no room and dropped the old item. Now that doequip() has freed a slot,
        // it is added here, and the tags are worked out again to count it.
        getitem(worn);
        evalitemtags();
        tag_updates();
    }
    return true;
}

bool take_off_equipment(int party_slot, int equip_slot) {
    if (would_be_lost(party_slot, equip_slot)) return false;
    unequip(party_slot, equip_slot, default_weapon_of(party_slot), true);
    return true;
}

}  // namespace zyr
