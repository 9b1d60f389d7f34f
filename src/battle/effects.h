// All that happens in a battle when an attack reaches a target: besides the damage, its tags, theft and costs.
#pragma once

#include <string>

#include "battle/battlestate.h"

namespace zyr {

// One hit of the acting combatant on `targ`. `tcount` is the number of targets less one.
void battle_attack_do_inflict(BattleState& bat, int targ, int tcount, const AttackData& attack);

// Whether the attacker is able to use it and has the MP, level MP and items. HP and money are not asked for.
bool atkallowed(const BattleState& bat, const AttackData& attack, int attacker,
                SpellListType spclass = SpellListType::Mp, int lmplev = 0);

// Sets the tag if `check` is its occasion and its own tag condition holds.
void checktagcond(const AttackDataTag& tagset, AttackTagCondition check);

// Another hero may have used the last of it since the hero chose it, and a theft may have filled the slot again.
bool chosen_item_is_in_its_slot(const BattleSprite& hero);

// True if an item was stolen. A caption tells how the attempt went.
bool trytheft(BattleState& bat, int who, int targ, const AttackData& attack);

// Rolls for the common item and then for the rare one: item + 1, or 0 for neither.
int checktheftchance(const EnemyStealDef& steal);

void setbatcap(BattleState& bat, std::string caption, int time, int delay);

}  // namespace zyr
