// What one hit of an attack does to one target. It needs no battle, so cures used from the menus go through it too.
#pragma once

#include <string>

#include "battle/battlesprite.h"
#include "gamedata/attacks.h"

namespace zyr {

struct Infliction {
    bool hit = false;
    int amount = 0;  // Positive harms and negative cures.
    Stat targstat = Stat::Hp;
};

// The two records may be the same one. Spread damage is divided by `tcount` + 1. `hit_dead` is only stored, along with
// the target of an attack that stores its targets.
Infliction inflict(int attacker_slot, int target_slot, BattleSprite& attacker, BattleSprite& target,
                   const AttackData& attack, int tcount, bool hit_dead = false);

// The damage of poison, or with a negative amount the healing of regeneration.
void quickinflict(int harm, BattleSprite& target);

// Starts a text floating from the middle of the combatant.
void show_harm_text(BattleSprite& combatant, std::string text);

// The MP that are really paid. Focus above 100 makes it a gain.
int focuscost(int cost, int focus);

// Both keep the result within a signed 16-bit word.
int safesubtract(int number, int minus);
int safemultiply(int number, float by);

}  // namespace zyr
