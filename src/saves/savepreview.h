// What the slot chooser shows of a saved game.
#pragma once

#include <array>
#include <string>

#include "state/gamestate.h"

namespace zyr {

struct SaveSlotPreview {
    bool valid = false;
    bool damaged = false;  // The slot's file cannot be read. The older file's game of that number may still be shown.
    int cur_map = 0;
    std::array<HeroState, ActivePartySlots> hero{};
    std::array<int, ActivePartySlots> hero_id{};  // Hero + 1; 0 is an empty slot.
    std::string playtime;
    std::string leader_name;
    int leader_lev = 0;
};

}  // namespace zyr
