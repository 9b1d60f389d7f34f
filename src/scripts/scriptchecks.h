// The checks that commands make of their arguments. Each reports a bad value as a script error and answers false.
#pragma once

#include <optional>
#include <string_view>

#include "foundation/geometry.h"
#include "gamedata/direction.h"
#include "scripts/scripterr.h"

namespace zyr {

// Reports `context` + ": invalid " + `argname` + " " + n. An empty context stands for the running command's name.
// When it is not `fromscript`, the text is only logged.
bool bound_arg(int n, int min, int max, std::string_view argname, ErrorLevel level = ErrorLevel::Bound,
               std::string_view context = {}, bool fromscript = true);

bool valid_item_slot(int slot);
bool valid_item(int item);
bool valid_hero_party(int slot, int lowest = 0);
bool really_valid_hero_party(int slot, int lowest = 0);  // The slot must hold a hero as well.
bool valid_menuslot(int menuslot);
bool valid_menuslot_and_mislot(int menuslot, int mislot);
bool valid_plotstr(int number);
bool valid_formation(int formation);
bool valid_formation_slot(int formation, int slot);
bool valid_attack_from_1(int attack);
bool valid_zone(int zone);
bool valid_tile_pos(XYPair tile);

// Some commands take any number, and make the best of it.
int nearest_party_slot(int slot);
DirectionCode script_direction(int number);

// Scripts count the save slots from 1, and cannot name the quick save. It reports nothing.
constexpr bool is_script_save_slot(int slot) {
    return slot >= 1 && slot <= 32;
}

// Scripts name an NPC by a definition of the map, or by this reference to its slot. The formula is its own inverse.
constexpr int npc_reference(int slot) {
    return -(slot + 1);
}

// The slot of a reference, even an empty one, or that of the definition's `copy`th visible NPC. It reports nothing.
std::optional<int> getnpcref(int ref, int copy = 0);

// The slot of an NPC that exists.
std::optional<int> get_valid_npc(int ref, ErrorLevel level);

// A definition that the map has.
std::optional<int> get_valid_npc_id(int ref, ErrorLevel level);

}  // namespace zyr
