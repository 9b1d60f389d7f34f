// Experience into levels, and levels into stats and spells. A number that is no party slot is ignored.
#pragma once

namespace zyr {

// Shares it among the party and applies the level-ups. Returns the share of an active hero.
int distribute_party_experience(int exper);

// Counts the levels gained into `lev_gain`, and leaves the stats to updatestatslevelup().
void giveheroexperience(int slot, int exper);

// Moves the stats by `lev_gain` levels, which may be negative, refills them and teaches the spells that are due.
void updatestatslevelup(int slot, bool allowforget);

// Marks what it teaches in state::learnmask. With `allowforget` the spells of higher levels are taken away.
void learn_spells_for_current_level(int slot, bool allowforget);

bool allowed_to_gain_levels(int slot);
int hero_total_exp(int slot);

// Sets the total, gaining or losing levels with all that follows from them.
void setheroexperience(int slot, int amount, bool allowforget);

}  // namespace zyr
