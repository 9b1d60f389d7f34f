// Hero definitions (".dt0").
#pragma once

#include <array>
#include <string>

#include "foundation/geometry.h"
#include "gamedata/stats.h"

namespace zyr {

class File;

constexpr int SpellListCount = 4;
constexpr int SpellsPerList = 24;

// One slot of a spell list.
struct SpellList {
    int attack = 0;   // Attack + 1; 0 is an empty slot.
    int learned = 0;  // The level at which it is learned + 1; 0 when only an item teaches it.
};

enum class SpellListType { Mp, LevelMp, Random };

enum class HeroBit {
    OldWeak = 0,  // Eight bits each, one for each old element.
    OldStrong = 8,
    OldAbsorb = 16,
    RenameOnJoining = 24,
    RenameOnStatus = 25,
    HideEmptySpellLists = 26,
};

// Word positions, for those who patch a record without decoding it.
struct HeroWord {
    static constexpr int HandAX = 297;
    static constexpr int HandAY = 298;
    static constexpr int HandBX = 299;
    static constexpr int HandBY = 300;
};

// A palette of -1 is the picture's default palette.
struct HeroDef {
    std::string name;
    int sprite = 0;
    int sprite_pal = 0;
    int walk_sprite = 0;
    int walk_sprite_pal = 0;
    int portrait = 0;  // -1 is none.
    int portrait_pal = 0;
    int def_level = 0;   // Negative: join at the party's average level.
    int def_weapon = 0;  // An item, held when nothing else is.
    Stats lev0{};
    Stats levmax{};  // At level 99.
    std::array<std::array<SpellList, SpellsPerList>, SpellListCount> spell_lists{};
    ElementFactors elementals{};  // Read for the game's elements only.
    std::array<int, 3> bits{};
    std::array<std::string, SpellListCount> list_name;
    std::array<SpellListType, SpellListCount> list_type{};

    // Tags that are kept on while the hero is in the party, alive, leading, and among the active four.
    int have_tag = 0;
    int alive_tag = 0;
    int leader_tag = 0;
    int active_tag = 0;

    int max_name_len = 0;
    int hand_a_x = 0;
    int hand_a_y = 0;
    int hand_b_x = 0;
    int hand_b_y = 0;

    bool has(HeroBit bit) const;
    void set(HeroBit bit, bool on = true);

    // Where the weapon is held in attack frame 0 or 1.
    XYPair hand_point(int frame) const { return frame == 0 ? XYPair{hand_a_x, hand_a_y} : XYPair{hand_b_x, hand_b_y}; }
};

// A hero that the game does not have is logged and comes back blank.
HeroDef loadherodata(int index);
void saveherodata(const HeroDef& hero, int index);

// The same on any file. Both use the whole current layout, so shorter records must have been lengthened first.
// A failed read leaves `hero` unchanged.
void deserherodef(const std::string& file, HeroDef& hero, int record);
void serherodef(const std::string& file, const HeroDef& hero, int record);

// The 24 interleaved stat words at the file's position.
void loadstats2(File& file, Stats& lev0, Stats& levmax);
void savestats2(File& file, const Stats& lev0, const Stats& levmax);

// The damage factor of an element by the hero's old flags.
float load_old_hero_elemental(const HeroDef& hero, int element);

}  // namespace zyr
