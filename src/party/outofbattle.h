// Using attacks and items on the party outside battle.
#pragma once

namespace zyr {

// Uses the attack on party slot `target`, or with `spread` on every valid active slot; an `attacker` of -1 is no
// particular hero. True when it was applied to anyone, and then `target` moves on if it is no longer valid.
bool outside_battle_cure(int attack, int& target, int attacker, bool spread);

}  // namespace zyr
