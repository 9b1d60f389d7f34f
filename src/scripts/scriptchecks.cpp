/*
 * Tests the arguments of script commands against the present game data and reports those that do
 * not fit. Most range checks go through bound_arg(), which also chooses between the script error
 * display and the log. The NPC lookups build on getnpcref(), which is silent, and add their own
 * messages through refuse(). Checks that use one value to index a table for the next test that
 * value first.
 */
#include "scripts/scriptchecks.h"

#include "foundation/debuglog.h"
#include "foundation/util.h"
#include "scripts/scriptstate.h"
#include "state/currentmap.h"
#include "state/partytables.h"
#include "world/gamemenus.h"

namespace zyr {
namespace {

std::nullopt_t refuse(std::string_view message, ErrorLevel level) {
    command_error(message, level);
    return std::nullopt;
}

}  // namespace

bool bound_arg(int n, int min, int max, std::string_view argname, ErrorLevel level, std::string_view context,
               bool fromscript) {
    if (in_bound(n, min, max)) return true;
    const std::string complaint = fmt::format("invalid {} {}", argname, n);
    // Only script calls raise an error. An empty context lets command_error() put the running
    // command's name in front; a given one takes its place.
    if (!fromscript) {
        debug("{}: {}", context, complaint);
    } else if (context.empty()) {
        command_error(complaint, level);
    } else {
        scripterr(fmt::format("{}: {}", context, complaint), level);
    }
    return false;
}

bool valid_item_slot(int slot) {
    return bound_arg(slot, 0, last_inv_slot(), "item slot");
}

bool valid_item(int item) {
    return bound_arg(item, 0, state::gen[Gen::MaxItem], "item ID");
}

bool valid_hero_party(int slot, int lowest) {
    return bound_arg(slot, lowest, PartySlots - 1, "hero party slot");
}

bool really_valid_hero_party(int slot, int lowest) {
    // The range comes first, so that slot_occupied() is asked only about slots from `lowest` to
    // the last one.
    if (!valid_hero_party(slot, lowest)) return false;
    if (slot_occupied(slot)) return true;
    command_error(fmt::format("Party hero slot {} is empty", slot), ErrorLevel::BadOperation);
    return false;
}

bool valid_menuslot(int menuslot) {
    return bound_arg(menuslot, 0, topmenu(), "menu handle");
}

bool valid_menuslot_and_mislot(int menuslot, int mislot) {
    if (!valid_menuslot(menuslot)) return false;
    // The menu must be known to exist before its items are counted. A menu without items has an
    // upper bound of -1, so no item handle passes.
    return bound_arg(mislot, 0, static_cast<int>(state::menus[menuslot].items.size()) - 1, "menu item handle");
}

bool valid_plotstr(int number) {
    return bound_arg(number, 0, PlotStringCount - 1, "string ID");
}

bool valid_formation(int formation) {
    return bound_arg(formation, 0, state::gen[Gen::MaxFormation], "formation ID");
}

bool valid_formation_slot(int formation, int slot) {
    return valid_formation(formation) && bound_arg(slot, 0, FormationSlotCount - 1, "formation slot");
}

bool valid_attack_from_1(int attack) {
    // Here attacks count from 1, so the highest id is one above the last record: with MaxAttack
    // 20, 21 is still accepted.
    return bound_arg(attack, 1, state::gen[Gen::MaxAttack] + 1, "attack ID");
}

bool valid_zone(int zone) {
    constexpr int LastScriptZone = 9999;
    return bound_arg(zone, 1, LastScriptZone, "zone ID", ErrorLevel::BadOperation);
}

bool valid_tile_pos(XYPair tile) {
    const XYPair size = state::mapsizetiles;
    if (in_bound(tile.x, 0, size.x - 1) && in_bound(tile.y, 0, size.y - 1)) return true;
    command_error(fmt::format("invalid map position {},{} -- map is {}*{} tiles", tile.x, tile.y, size.x, size.y),
                  ErrorLevel::BadOperation);
    return false;
}

int nearest_party_slot(int slot) {
    return bound(slot, 0, PartySlots - 1);
}

DirectionCode script_direction(int number) {
    constexpr int Directions = 4;
    // The remainder keeps its sign in C++, and abs() drops it: 6 gives 2, and -1 gives 1 rather
    // than 3.
    return static_cast<DirectionCode>(std::abs(number % Directions));
}

std::optional<int> getnpcref(int ref, int copy) {
    // References are negative: -1 is slot 0 and -3 is slot 2. Zero and up give a negative slot
    // here and go on to be looked up as definitions.
    if (const int slot = npc_reference(ref); has_index(state::npc, slot)) return slot;
    if (!has_index(state::npcs, ref)) return std::nullopt;
    for (int slot = 0; slot < NPCSlotCount; ++slot) {
        // Slots store the definition plus one, with 0 for empty. `copy` falls only on a match, so
        // 0 finds the first NPC of that definition and 1 the second.
        if (state::npc[slot].id == ref + 1 && copy-- == 0) return slot;
    }
    return std::nullopt;
}

std::optional<int> get_valid_npc(int ref, ErrorLevel level) {
    const std::optional<int> slot = getnpcref(ref);
    // A reference may lead to an empty slot, so finding one is not enough.
    if (slot && state::npc[*slot].id != 0) return slot;
    if (ref < 0) return refuse(fmt::format("invalid npc reference {} (maybe the NPC was deleted?)", ref), level);
    return refuse(fmt::format("invalid npc reference; no NPCs of ID {} exist", ref), level);
}

std::optional<int> get_valid_npc_id(int ref, ErrorLevel level) {
    // A definition is accepted even when no NPC uses it. Only a negative reference needs an
    // occupied slot, from which the definition is then taken.
    if (has_index(state::npcs, ref)) return ref;
    if (ref >= 0) return refuse(fmt::format("invalid NPC ID {}", ref), level);

    const std::optional<int> slot = getnpcref(ref);
    if (!slot) return refuse(fmt::format("invalid NPC reference {}", ref), level);
    const NPCInst& npc = state::npc[*slot];
    if (npc.id == 0) return refuse(fmt::format("invalid NPC reference {} (maybe the NPC was deleted?)", ref), level);
    if (has_index(state::npcs, npc.definition())) return npc.definition();
    return refuse(
        fmt::format("NPC reference {} is for a disabled NPC with invalid ID {} (the map must be incompletely loaded)",
                    ref, npc.definition()),
        level);
}

}  // namespace zyr
