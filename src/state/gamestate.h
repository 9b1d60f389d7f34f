// The running game's own record, with the map being played and each hero's stats. Screens, battles, scripts and saved
// games all work on it directly.
#pragma once

#include <array>
#include <string>

#include "gamedata/doors.h"
#include "gamedata/formations.h"
#include "gamedata/shops.h"
#include "gamedata/stats.h"

namespace zyr {

struct Slice;

constexpr int PartySlots = 41;
constexpr int ActivePartySlots = 4;  // The first slots; the others are the reserve.

struct MapModeState {
    int id = 0;
    int lastmap = 0;    // The map whose live state is saved when another is entered; -1 for none.
    bool same = false;  // The map is being prepared again, after a door within it or for a loaded game.
    int showname = 0;   // Frames left to show the name.
    std::string name;
    Doors door{};
    DoorLinks doorlinks{};
};

// Outside battle only HP and MP are ever below their maximum.
struct HeroStats {
    Stats cur{};
    Stats max{};

    friend bool operator==(const HeroStats&, const HeroStats&) = default;
};

struct HeroState {
    HeroStats stat;
    int lev = 0;
    int lev_gain = 0;  // Levels gained by the last award of experience.
    int exp_cur = 0;   // Gathered toward the next level, which needs `exp_next`.
    int exp_next = 0;
    int wep_pic = 0;
    int wep_pal = 0;
    int battle_pic = 0;
    int battle_pal = 0;
    int def_wep = 0;  // Item + 1, held when nothing else is.
    int pic = 0;      // The walkabout sprite.
    int pal = 0;
    bool rename_on_status = false;
    ElementFactors elementals = neutral_factors();  // The hero's own; equipment is merged in where they are used.

    friend bool operator==(const HeroState&, const HeroState&) = default;
};

// Per shop entry: the count + 1, 0 until the shop is first opened, or UnlimitedStock.
using ShopStock = std::array<int, ShopStufCount>;

struct GameState {
    MapModeState map;
    bool wonbattle = false;
    int remembermusic = 0;            // The song to go back to after a battle; -1 for none.
    int random_battle_countdown = 0;  // Each step takes off the frequency of the formation set under the leader.
    std::array<ShopStock, MaxShops> stock{};
    std::array<int, FormationSetCount> foe_freq{};
    bool walk_through_walls = false;
    bool mouse_enabled = false;  // Mouse input starts the on-key script too.
    std::array<HeroState, PartySlots> hero{};
    std::array<Slice*, ActivePartySlots> caterp{};  // The heroes' walkers by rank. The slice tree owns them.
    bool debug_showtags = false;
    bool debug_npc_info = false;
    bool autorungame = false;  // The game was not picked in the browser, so the program ends with it.
};

namespace state {

extern GameState gam;

}  // namespace state

// Draws how far the party may walk before the next random battle.
void restart_random_battle_countdown();

}  // namespace zyr
