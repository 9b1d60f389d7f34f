// Item definitions (".itm").
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "foundation/geometry.h"
#include "gamedata/stats.h"

namespace zyr {

// Where an item is worn. A hero's five equipment slots are numbered from 0, one less than these.
enum class EquipType { None, Weapon, Armor1, Armor2, Armor3, Armor4 };

enum class ItemUseMode { Reusable, Consumed, Unsellable };

// Word positions, for those who read or patch a record without decoding it.
struct ItemWord {
    static constexpr int Name = 0;
    static constexpr int Description = 9;
    static constexpr int Elementals = 82;
};

constexpr int MaxItemNameLength = 8;
constexpr int MaxItemDescriptionLength = 35;

struct ItemData {
    std::string name;
    std::string description;
    int value = 0;
    int battle_attack = 0;  // Attack + 1 when used in battle; 0 is none.
    int weapon_attack = 0;  // Attack + 1 when wielded; 0 counts as 1.
    EquipType equip_type = EquipType::None;
    int teaches = 0;    // Attack + 1; 0 is none.
    int field_use = 0;  // Outside battle: attack + 1, or minus a text box; 0 is none.
    int weapon_pic = 0;
    int weapon_pal = 0;
    Stats stat_bonus{};
    std::array<bool, 64> equippable{};  // By hero definition.
    ItemUseMode use_mode = ItemUseMode::Reusable;

    // Tags that are kept on while the item is owned, in the inventory, equipped, and equipped by an active hero.
    int own_tag = 0;
    int in_inventory_tag = 0;
    int equipped_tag = 0;
    int equipped_by_active_tag = 0;

    std::array<XYPair, 2> handle_points{};  // Where each frame of the weapon's picture is held.
    ElementFactors elementals{};            // Read for the game's elements only.

    bool equippable_by(int hero) const { return has_index(equippable, hero) && equippable[hero]; }
};

// An item that the game does not have is logged and comes back blank.
ItemData loaditemdata(int index);
void saveitemdata(const ItemData& item, int index);

// The same as raw words, of which a record has up to dimbinsize + 1.
void loaditemdata(std::span<int> words, int index);
void saveitemdata(std::span<const int> words, int index);

// One damage factor for each of the game's elements.
std::vector<float> loaditemelementals(int index);

// The damage factor of an element by the old flags in an item's words.
float loadolditemelemental(std::span<const int> words, int element);

}  // namespace zyr
