// What the spells screen offers: a hero's spell lists, which of their spells he can cast, and what they cost him.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "gamedata/heroes.h"

namespace zyr {

constexpr int SpellNameWidth = 10;  // The names of lists and spells are padded to this.

struct SpellsMenuList {
    std::string name;
    int menu_index = 0;  // Which of the hero's four lists it is.
    SpellListType magic_type{};
};

struct SpellsMenuSlot {
    int id = -1;  // The attack; -1 for an empty place.
    std::string name;
    std::string desc;
    std::string cost;
    bool can_use = false;
};

// In the order of his battle menu. Lists from which a spell is drawn at random are for battles only.
std::vector<SpellsMenuList> offered_spell_lists(int slot);

SpellsMenuSlot describe_spell(int slot, const SpellsMenuList& list, int place);

void pay_for_spell(int slot, const SpellsMenuList& list, int place);

}  // namespace zyr
