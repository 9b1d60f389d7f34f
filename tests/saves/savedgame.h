// What the tests of saved games share: a game with enough in it to be worth saving, and ways to get at its slots.
#pragma once

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

#include "app/gamereset.h"
#include "foundation/reloadext.h"
#include "foundation/reloadfile.h"
#include "harness/testgame.h"
#include "saves/savegame.h"
#include "state/caterpillar.h"
#include "state/partytables.h"
#include "state/scriptvalues.h"
#include "world/vehicles.h"

namespace zyr {

using state::gam;
using state::gen;
using testing::HasSubstr;

// Map 1 has the save offset (2, 3). The shop's last entry is unlimited from the start.
inline TestGame two_map_game() {
    return TestGame()
        .map({"@....", "....."})
        .map_name("Meadow")
        .map(1, {"."})
        .map_size({20, 20})
        .map_word(GMap::SaveOffsetX, 2)
        .map_word(GMap::SaveOffsetY, 3)
        .hero(2,
              [](HeroDef& hero) {
                  hero.sprite = 2;
                  hero.walk_sprite = 3;
                  hero.def_weapon = 4;
                  hero.elementals[1] = 0.25F;
              })
        .item(9)
        .vehicle(1, {.speed = 5})
        .shop(0, {ShopService::Buy}, {{.stock = 5}, {.stock = 5}, {.stock = UnlimitedStock}});
}

inline std::string slot_path(int slot) {
    return fmt::format("quest.saves/{}.rsav", slot);
}

// As the frame loop does it, but without entering the map, so that the state is just what the reader left.
inline void reset_and_load(int slot) {
    resetgame();
    loadgame(slot);
}

// Writes an older save file's slot from its words, numbered on through both records. All others are 0.
inline void write_old_slot(int slot, const std::map<int, int>& words) {
    constexpr int SlotWords = 30000;
    std::vector<int> file((slot + 1) * SlotWords);
    for (const auto& [word, value] : words) file.at(slot * SlotWords + word) = value;
    make_file("quest.sav", word_bytes(file));
}

}  // namespace zyr
