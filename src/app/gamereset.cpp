/*
 * Clears the state of a running game and puts a new or a saved one in its place. resetgame()
 * empties what the last game left, reads the general data and builds the slice tree again; then
 * start_new_game() or doloadgame() brings in a party and enters a map. All of it writes straight
 * into shared state, so order matters: gen has to be loaded before the starting map, place and
 * money are taken from it.
 */
#include "app/gamereset.h"

#include <algorithm>

#include "foundation/globals.h"
#include "foundation/records.h"
#include "gamedata/tagstore.h"
#include "graphics/pages.h"
#include "party/inventory.h"
#include "party/roster.h"
#include "saves/savegame.h"
#include "scripts/runscript.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/partytables.h"
#include "state/playclock.h"
#include "state/requests.h"
#include "state/scriptvalues.h"
#include "state/sounds.h"
#include "state/tags.h"
#include "ui/slices/gameslices.h"
#include "ui/slices/slicedebug.h"
#include "world/gamemenus.h"
#include "world/mapentry.h"
#include "world/mapslices.h"
#include "world/mapstate.h"
#include "world/textbox.h"
#include "world/vehicles.h"
#include "world/walkabout.h"

namespace zyr {
namespace {

using state::gam;
using state::gen;

void forget_party() {
    state::hero = {};
    state::names = {};
    state::eqstuf = {};
    state::bmenu = {};
    state::spell = {};
    state::lmp = {};
    state::learnmask = {};
    state::hmask.reset();
    gam.hero.fill({});
    gam.stock = {};
    cleaninventory();
    state::gold = 0;
}

void forget_walkers() {
    state::catx = state::caty = state::catz = {};
    state::catd = {};
    state::xgo = state::ygo = {};
    state::wtog = {};
    state::herow = {};
    state::mapx = state::mapy = 0;
    state::npc = {};
    reset_vehicle(state::vstate);
}

void forget_script_values() {
    constexpr int White = 15;
    state::tag = {};
    state::global = {};
    state::plotstr.fill({.col = White});
    std::ranges::fill(state::timers, PlotTimer{});
    state::scriptout.clear();
}

}  // namespace

// The word is taken before gen is cleared and put back after the load. Clearing first keeps words
// of the previous game from lingering where the file sets none.
void load_general_data(const std::string& file, std::string_view fatal_message) {
    const int calibrated = gen[Gen::JoystickCalibrated];
    gen = {};
    xbload(file, gen, fatal_message);
    gen[Gen::JoystickCalibrated] = calibrated;
}

// The old slices go before setupgameslices() builds the tree anew. reset_game_state() comes last
// because it reads the starting map from gen and hangs the walkers in the new tree.
void resetgame() {
    forget_game();
    deletetemps();
    load_general_data(game + ".gen", "General data is missing from " + sourcerpg);
    restart_play_clock();
    setupgameslices();
    reset_game_state();
}

void forget_game() {
    cleanup_text_box();
    state::menus.clear();
    state::mstates.clear();
    killallscripts();
    cleanup_game_slices();
    slicedebugdump(true);
    forget_party();
    forget_walkers();
    forget_script_values();
}

// Needs gen to be loaded. The start is given in tiles, hence the factor, and whole arrays are
// filled, so that the followers begin on the leader's spot.
void initgamedefaults() {
    state::lastsaveslot = 0;
    cleaninventory();
    state::gold = gen[Gen::StartMoney];
    state::herospeed.fill(DefaultHeroSpeed);
    state::catx.fill(gen[Gen::StartX] * TileSize);
    state::caty.fill(gen[Gen::StartY] * TileSize);
    state::catd.fill(DirectionCode::Down);
}

void reset_game_state() {
    reset_map_state(gam.map);
    gam.wonbattle = false;
    gam.remembermusic = NoSong;
    restart_random_battle_countdown();
    gam.mouse_enabled = false;
    for (Slice*& walker : gam.caterp) walker = create_walkabout_slices(hero_layer());
}

void reset_map_state(MapModeState& map) {
    map.id = gen[Gen::StartMap];
    map.lastmap = -1;
    map.same = false;
    map.showname = 0;
    map.name.clear();
}

void start_new_game() {
    constexpr int FirstHero = 1;
    clearpage(0);
    clearpage(1);
    addhero(FirstHero, 0);
    if (gen[Gen::NewGameScript] > 0) start_script(gen[Gen::NewGameScript], triggers::NewGame);
    prepare_map();
}

void doloadgame(int slot) {
    loadgame(slot);
    init_default_text_colors();
    if (gen[Gen::LoadGameScript] > 0) {
        // Scripts see the quick-save slot as -1, while another slot, say 2, is passed on as 2.
        start_script(gen[Gen::LoadGameScript], triggers::LoadGame, {slot == QuickSaveSlot ? -1 : slot});
    }
    // Set ahead of prepare_map(), since the reset has left it false.
    gam.map.same = true;
    prepare_map(Arrival::AfterLoad);
    check_ridden_vehicle();
    party_change_updates();
}

}  // namespace zyr
