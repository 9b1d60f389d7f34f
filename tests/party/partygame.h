// A small game with heroes, cures and equipment, and short ways to drive its screens and read its state.
#pragma once

#include <gmock/gmock.h>

#include "harness/testgame.h"
#include "party/inventory.h"
#include "party/roster.h"

namespace zyr {

// Items and attacks, by their number + 1.
constexpr int Fist = 1, Potion = 2, Knife = 3, Sword = 4, Helm = 5, Relic = 6, Junk = 7;
constexpr int Cure = 2, Revive = 3;

inline TestGame party_game() {
    const auto cure = [](AttackData& attack) {
        attack.targ_class = TargetClass::Ally;
        attack.targ_set = TargetSet::OptionalSpread;
        attack.damage_math = DamageMath::Pure;
        attack.base_atk_stat = BaseAttack::Magic;
        attack.cure_instead_of_harm = attack.useable_outside_battle = true;
        attack.mp_cost = 9;
    };
    const auto gear = [](std::string name, EquipType type, Stat stat, int bonus) {
        return [=](ItemData& item) {
            item.name = name;
            item.equip_type = type;
            item.stat_bonus[stat] = bonus;
        };
    };
    TestGame game;
    game.map({"@"}).hero(4).attack(Cure - 1, cure).attack(Revive - 1, cure).item(Junk - 1);
    game.attack(Revive - 1, [](AttackData& attack) { attack.targ_class = TargetClass::DeadAlly; });
    game.item(Potion - 1, [](ItemData& item) {
        item = {.name = "Potion", .description = "Heals a little", .value = 7, .field_use = Cure};
        item.use_mode = ItemUseMode::Consumed;
        item.own_tag = 5;
    });
    game.item(Knife - 1, gear("Knife", EquipType::Weapon, Stat::Str, 5));
    game.item(Sword - 1, gear("Sword", EquipType::Weapon, Stat::Str, 20));
    game.item(Helm - 1, gear("Helm", EquipType::Armor1, Stat::Def, 20));
    game.item(Relic - 1, [](ItemData& item) { item = {.name = "Relic", .use_mode = ItemUseMode::Unsellable}; });
    return game;
}

inline HeroStats& stats_of(int slot) {
    return state::gam.hero[slot].stat;
}

inline int& hp_of(int slot) {
    return stats_of(slot).cur[Stat::Hp];
}

// The first slots as item + 1, with 0 for an empty one.
inline std::vector<int> items_in_slots(int count) {
    std::vector<int> items;
    for (const InventSlot& stack : std::span(state::inventory).first(count))
        items.push_back(stack.used ? stack.id + 1 : 0);
    return items;
}

// Shrinks the inventory to three slots, and puts one of each item in them.
inline void fill_inventory(int first, int second, int third) {
    state::gen[Gen::InventorySize] = 1;
    cleaninventory();
    for (const int item : {first, second, third}) getitem(item);
}

// Scripts one press for each character: u, d, l and r are the arrows, ! is use and x is cancel.
inline void keys(RunningGame& game, std::string_view presses) {
    const std::map<char, Key> meaning = {{'u', Key::Up},    {'d', Key::Down},  {'l', Key::Left},
                                         {'r', Key::Right}, {'!', Key::Enter}, {'x', Key::Esc}};
    for (const char press : presses) game.screen.idle(3).press(meaning.at(press));
    game.screen.idle(3);
}

// The same, and then these texts must be on show.
inline void keys_show(RunningGame& game, std::string_view presses, std::vector<std::string> texts) {
    keys(game, presses);
    game.screen.then([&game, texts] {
        for (const std::string& text : texts) EXPECT_TRUE(game.screen.shows(text)) << text;
    });
}

}  // namespace zyr
