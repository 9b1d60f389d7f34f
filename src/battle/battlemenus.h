// The command, spell and item menus of the hero whose turn it is. A choice is handed on to the target cursor.
#pragma once

#include "battle/battlestate.h"

namespace zyr {

constexpr int BattleMenuColumns = 3;  // Of spells and of items. Each row of spells is one spell level.
constexpr int BattleItemRows = 9;
constexpr int BattleItemsShown = BattleItemRows * BattleMenuColumns;
constexpr int CancelSpellEntry = SpellsPerList;  // The place of the spell cursor below the grid.

// One frame of input each.
void heromenu(BattleState& bat);
void spellmenu(BattleState& bat);
void itemmenu(BattleState& bat);

// Works out `bat.iuse` for that hero.
void checkitemusability(BattleState& bat, int who);

}  // namespace zyr
