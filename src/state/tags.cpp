/*
 * Switches tags on and off, lists the ones that really changed, and works out the tags that follow
 * from the party and its items. load_special_tag_caches() first copies the tag numbers out of the
 * hero and item definitions. evalherotags() and evalitemtags() then switch those tags off and turn
 * back on the ones that qualify, all through settag(). party_change_updates() runs both and then
 * the slots, which do nothing until they are assigned.
 */
#include "state/tags.h"

#include <algorithm>
#include <vector>

#include "foundation/records.h"
#include "gamedata/items.h"
#include "gamedata/tagstore.h"
#include "state/partytables.h"

namespace zyr {

void (*slots::visnpc)() = [] {};
void (*slots::vishero)() = [] {};
void (*slots::check_menu_tags)() = [] {};

namespace {

constexpr int LastTaggedHero = 59;
constexpr int LastTaggedItem = 32000;

// A field of 0 names no tag, because settag() ignores that number.
struct HeroTags {
    int have = 0;
    int alive = 0;
    int leader = 0;
    int active = 0;
};

struct ItemTags {
    int have = 0;
    int in_inventory = 0;
    int equipped = 0;
    int equipped_by_active = 0;
};

// By definition number.
std::vector<HeroTags> herotags;
std::vector<ItemTags> itemtags;

// The hero + 1 in the first occupied active slot, or 0.
int leading_hero() {
    for (int slot = 0; slot < ActivePartySlots; ++slot) {
        if (slot_occupied(slot)) return state::hero[slot];
    }
    return 0;
}

void set_inventory_tags() {
    const int last_slot = last_inv_slot();
    for (int slot = 0; slot <= last_slot; ++slot) {
        const InventSlot& stack = state::inventory[slot];
        if (!stack.used || !has_index(itemtags, stack.id)) continue;
        settag(itemtags[stack.id].have, true);
        settag(itemtags[stack.id].in_inventory, true);
    }
}

// What a removed hero left in his slot counts too, and games may rely on it.
void set_equipment_tags(int slot) {
    for (const int worn : state::eqstuf[slot]) {
        // Equipment holds item + 1, so an empty place becomes -1 and is skipped.
        if (!has_index(itemtags, worn - 1)) continue;
        const ItemTags& tags = itemtags[worn - 1];
        settag(tags.have, true);
        settag(tags.equipped, true);
        if (is_active_slot(slot)) settag(tags.equipped_by_active, true);
    }
}

// What settag() has changed since the changes were last forgotten. A change of tags in a loop is followed at once,
// so these are few, and any beyond the most are not listed.
constexpr std::size_t MostTagChangesListed = 512;
std::vector<int> changed_tags;
bool unlisted_tag_changes = false;

}  // namespace

void settag(int tag, bool on) {
    const int number = tag < 0 ? -tag : tag;
    if (number <= NeverTag) return;
    const bool stored = number < TagCount;
    // Setting a tag to the value it already has is not a change, and is not listed.
    if (stored && readbit(state::tag, 0, number) == on) return;
    setbit(state::tag, 0, number, on);
    if (!stored) return;
    if (changed_tags.size() < MostTagChangesListed) {
        changed_tags.push_back(number);
    } else {
        unlisted_tag_changes = true;
    }
}

void settag(int signed_tag) {
    settag(signed_tag, signed_tag > 0);
}

std::optional<std::span<const int>> tag_changes() {
    if (unlisted_tag_changes) return std::nullopt;
    return changed_tags;
}

void forget_tag_changes() {
    changed_tags.clear();
    unlisted_tag_changes = false;
}

void tag_updates() {
    slots::visnpc();
    slots::check_menu_tags();
}

void party_change_updates() {
    // The automatic tags come first, so that the slots called afterwards see their new values.
    evalherotags();
    evalitemtags();
    slots::vishero();
    tag_updates();
}

void evalherotags() {
    for (const HeroTags& tags : herotags) {
        // A tag that was on and still qualifies goes off here and on again below. It is then
        // listed twice as changed, although it ends as it began.
        for (const int tag : {tags.have, tags.alive, tags.leader, tags.active}) settag(tag, false);
    }
    const int leader = leading_hero();
    for (int slot = 0; slot < PartySlots; ++slot) {
        if (!has_index(herotags, state::hero[slot] - 1)) continue;
        const HeroTags& tags = herotags[state::hero[slot] - 1];
        settag(tags.have, true);
        if (hero_alive(slot)) settag(tags.alive, true);
        if (state::hero[slot] == leader) settag(tags.leader, true);
        if (is_active_slot(slot)) settag(tags.active, true);
    }
}

void evalitemtags() {
    // Every tag goes off before one goes on. Done item by item, an item that the party lacks would
    // switch off a tag that it shares with an item already found.
    for (const ItemTags& tags : itemtags) {
        for (const int tag : {tags.have, tags.in_inventory, tags.equipped, tags.equipped_by_active}) settag(tag, false);
    }
    set_inventory_tags();
    for (int slot = 0; slot < PartySlots; ++slot) set_equipment_tags(slot);
}

void load_special_tag_caches() {
    herotags.clear();
    // Ids run from 0 without gaps, so that a definition's place in the vector is its number. A
    // highest hero of 3 gives four entries, and heroes above LastTaggedHero get no automatic tags.
    for (int id = 0; id <= std::min(state::gen[Gen::MaxHero], LastTaggedHero); ++id) {
        const HeroDef hero = loadherodata(id);
        herotags.push_back({hero.have_tag, hero.alive_tag, hero.leader_tag, hero.active_tag});
    }
    itemtags.clear();
    for (int id = 0; id <= std::min(state::gen[Gen::MaxItem], LastTaggedItem); ++id) {
        const ItemData item = loaditemdata(id);
        itemtags.push_back({item.own_tag, item.in_inventory_tag, item.equipped_tag, item.equipped_by_active_tag});
    }
}

void forget_special_tag_caches() {
    herotags.clear();
    itemtags.clear();
}

}  // namespace zyr
