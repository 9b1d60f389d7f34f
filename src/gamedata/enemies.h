// Enemy definitions (".dt1").
#pragma once

#include <array>
#include <span>
#include <string>

#include "foundation/geometry.h"
#include "gamedata/stats.h"
#include "graphics/spritesizes.h"

namespace zyr {

// Items are plain item numbers and rates are in percent, here and in the reward.
struct EnemyStealDef {
    int thievability = 0;  // Negative: nothing to steal; 0: can be robbed once; positive: any number of times.
    int item = 0;
    int item_rate = 0;
    int rare_item = 0;
    int rare_item_rate = 0;
};

struct EnemyRewardDef {
    int gold = 0;
    int exper = 0;
    int item = 0;
    int item_rate = 0;
    int rare_item = 0;
    int rare_item_rate = 0;
};

// What is spawned on each occasion: enemy + 1, or 0 for nothing.
struct EnemySpawnDef {
    int how_many = 0;
    int on_death = 0;
    int non_elemental_death = 0;
    int when_alone = 0;
    int non_elemental_hit = 0;
    std::array<int, MaxElements> elemental_hit{};
};

enum class EnemySize { Small, Medium, Large };

constexpr SpriteKind enemy_sprite_kind(EnemySize size) {
    return static_cast<SpriteKind>(to_int(SpriteKind::SmallEnemy) + to_int(size));
}

using EnemyAttackList = std::array<int, 5>;

// Attacks are stored as attack + 1, with 0 for none. The arrays by element are read for the game's elements only.
struct EnemyDef {
    std::string name;
    EnemyStealDef steal;
    EnemyRewardDef reward;
    int dissolve = 0;         // Style + 1; 0 is the game's default.
    int dissolve_length = 0;  // In ticks; 0 is the style's default.
    int death_sound = 0;      // Sound + 1; 0 is the game's default, and -1 silence.
    XYPair cursor_offset;
    int pic = 0;
    int pal = 0;
    EnemySize size = EnemySize::Small;
    Stats stat{};
    ElementFactors elementals{};
    EnemySpawnDef spawn;
    EnemyAttackList regular_ai{};
    EnemyAttackList desperation_ai{};
    EnemyAttackList alone_ai{};
    std::array<int, MaxElements> elem_counter_attack{};
    Stats stat_counter_attack{};

    bool harmed_by_cure = false;
    bool mp_idiot = false;  // Picks attacks that it cannot pay for.
    bool is_boss = false;
    bool unescapable = false;
    bool die_without_boss = false;
    bool flee_instead_of_die = false;
    bool enemy_untargetable = false;  // By enemies.
    bool hero_untargetable = false;   // By heroes.
    bool death_unneeded = false;      // The battle can be won while it lives.
    bool never_flinch = false;
    bool ignore_for_alone = false;
};

// Battles and scripts read and change a copy of the lump, "dt1.tmp" in the temporary folder.
enum class EnemyFile { Lump, WorkingCopy };

std::string enemy_file_path(EnemyFile file);

// An enemy that the file does not hold comes back blank.
EnemyDef loadenemydata(int index, EnemyFile file = EnemyFile::Lump);

// Drops the old elemental flags, and clears in `enemy` the spawns and counterattacks of elements the game lacks.
void saveenemydata(EnemyDef& enemy, int index, EnemyFile file = EnemyFile::Lump);

// Word positions, for those who read or patch a record without decoding it.
struct EnemyWord {
    static constexpr int Steal = 17;
    static constexpr int Dissolve = 22;
    static constexpr int DissolveLength = 23;
    static constexpr int Pic = 53;
    static constexpr int Bits = 74;
    static constexpr int Elementals = 239;
};

// A record has up to dimbinsize + 1 words. The reader clears `words` first.
void loadenemydata(std::span<int> words, int index, EnemyFile file = EnemyFile::Lump);
void saveenemydata(std::span<const int> words, int index, EnemyFile file = EnemyFile::Lump);

// The damage factor of an element by the old flags in an enemy's words.
float loadoldenemyresist(std::span<const int> words, int element);

}  // namespace zyr
