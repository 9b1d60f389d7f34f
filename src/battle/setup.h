// Filling a battle's slots from the party and a formation, and putting one enemy in the place of another.
#pragma once

#include "battle/battlestate.h"

namespace zyr {

// Also starts the music and loads the backdrop. A side that has nobody alive has lost when it returns.
void battle_loadall(BattleState& bat, int form);

// Into BattleBackdropPage.
void load_battle_backdrop(int record);

// Gives a battle slot a sprite set and its palette, in place of those it had.
void load_battle_picture(BattleSprite& sprite, SpriteKind kind, int picture, int palette);

// In the rest, `slot` is a slot of the formation.

// Brings in the enemy that the formation has there. Without `allow_dead`, one that could not live dies unseen.
void loadfoe(BattleState& bat, int slot, bool allow_dead);

// Turns the enemy into enemy `new_id` - 1, standing on the same spot.
void changefoe(BattleState& bat, int slot, int new_id, TransmogRule hp_rule, TransmogRule other_stats_rule);
void change_foe_stat(BattleSprite& foe, Stat stat, int new_max, TransmogRule rule);

}  // namespace zyr
