// Readying a battle's record before anyone is loaded into it, and what a battle hands back when it is over.
#pragma once

#include "battle/battlestate.h"

namespace zyr {

// Also notes the song to go back to afterwards.
void battle_init(BattleState& bat);

// Fades out, and releases the pictures and what is left of an animation.
void battle_cleanup(BattleState& bat);

// Fades to that grey, from 0 to 255, and clears the pages that a battle draws on.
void fade_to_blank_pages(int brightness);

// Gives the party the HP and MP that its heroes have in the battle.
void writestats(const BattleState& bat);

// The first makes the whole record as new and includes the others. They read the game's texts.
void reset_battle_state(BattleState& bat);
void reset_targetting(BattleState& bat);
void reset_attack(BattleState& bat);
void reset_rewards_state(RewardsState& rew);
void reset_victory_state(VictoryState& vic);

}  // namespace zyr
