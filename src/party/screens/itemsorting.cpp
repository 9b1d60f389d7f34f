/*
 * Ranks, marks and swaps the stacks of the inventory table. The caller makes a set of marks with
 * mark_inventory and hands it to each later swap or sort, which changes the table and the marks
 * together. Sorting first closes the gaps, then runs a selection sort over the filled slots under
 * the scheme held in the game's general data.
 */
#include "party/screens/itemsorting.h"

#include <utility>

#include "foundation/containers.h"
#include "gamedata/items.h"
#include "state/partytables.h"

namespace zyr {
namespace {

using state::inventory;

// The first test that matches wins, so an item with both a battle attack and a field use ranks 0.
// The rank of the use mode is added to this one: a consumed item with a positive field_use gets 10
// + 1 = 11.
int rank_of_purpose(const ItemData& item) {
    if (item.battle_attack != 0) return 0;
    if (item.field_use > 0) return 10;
    if (item.field_use < 0) return 20;
    if (item.teaches != 0) return 30;
    if (item.equip_type != EquipType::None) return 40 + to_int(item.equip_type);
    return 50;
}

int rank_of_use_mode(ItemUseMode mode) {
    if (mode == ItemUseMode::Unsellable) return 0;
    return mode == ItemUseMode::Consumed ? 1 : 2;
}

void assign_sort_orders(int stacks) {
    for (int slot = 0; slot < stacks; ++slot) {
        const ItemData item = loaditemdata(inventory[slot].id);
        inventory[slot].sortorder = rank_of_purpose(item) + rank_of_use_mode(item.use_mode);
    }
}

// Equal stacks give false both ways round, so the sort never takes one of them for smaller.
bool goes_before(int slot, int other, AutosortScheme scheme, const InventoryMarks& marks) {
    switch (scheme) {
        case AutosortScheme::ByType: return inventory[slot].sortorder < inventory[other].sortorder;
        case AutosortScheme::UsableFirst: return marks[slot].usable && !marks[other].usable;
        case AutosortScheme::ByName: return string_compare(inventory[other].text, inventory[slot].text) > 0;
        case AutosortScheme::ById: return inventory[slot].id < inventory[other].id;
        default: return false;
    }
}

}  // namespace

InventoryMarks mark_inventory() {
    // Unused slots keep the default marks, both false.
    InventoryMarks marks{};
    for (int slot = 0; slot <= last_inv_slot(); ++slot) {
        if (!inventory[slot].used) continue;
        const ItemData item = loaditemdata(inventory[slot].id);
        marks[slot] = {.usable = item.teaches > 0 || item.field_use != 0,
                       .permanent = item.use_mode == ItemUseMode::Unsellable};
    }
    return marks;
}

// Both arrays are swapped in step, so that marks[n] still describes the stack in inventory[n].
void itemmenuswap(InventoryMarks& marks, int first, int second) {
    std::swap(inventory[first], inventory[second]);
    std::swap(marks[first], marks[second]);
}

bool items_menu_autosort(InventoryMarks& marks) {
    bool moved = false;
    const auto move = [&](int from, int to) {
        if (from == to) return;
        itemmenuswap(marks, from, to);
        moved = true;
    };

    int stacks = 0;
    // Everything between `stacks` and `slot` is empty here, so each swap fills the first gap and
    // keeps the stacks in order. With slots 0, 2 and 3 used, 2 goes to 1 and then 3 goes to 2.
    for (int slot = 0; slot <= last_inv_slot(); ++slot) {
        if (inventory[slot].used) move(slot, stacks++);
    }

    const auto scheme = static_cast<AutosortScheme>(state::gen[Gen::AutosortScheme]);
    // This must follow the closing of the gaps, as it reads slots 0 to stacks - 1 without asking
    // whether they are used.
    if (scheme == AutosortScheme::ByType) assign_sort_orders(stacks);

    // Scripts read the slots, so the order in which this selection sort leaves equal stacks must be kept.
    for (int place = 0; place < stacks; ++place) {
        int best = place;
        for (int slot = place + 1; slot < stacks; ++slot) {
            if (goes_before(slot, best, scheme, marks)) best = slot;
        }
        // The swap can carry a stack past its equals: sort orders 20a, 20b, 10 become 10, 20b,
        // 20a.
        move(best, place);
    }
    return moved;
}

}  // namespace zyr
