/*
 * Alternates between choosing a game to play and running its frames, until the player leaves or
 * there is no title or save menu worth returning to. The reset flag links the two halves: it makes
 * end_play() go round again and the next begin_play() start a new game without asking.
 */
#include "app/game.h"

#include "app/gamereset.h"
#include "app/mapframe.h"
#include "app/title.h"
#include "gamedata/palettes.h"
#include "gamedata/uicolors.h"
#include "graphics/audio/music.h"
#include "graphics/input/keyboard.h"
#include "graphics/palette.h"
#include "saves/picksave.h"
#include "saves/savegame.h"
#include "scripts/scriptwatch.h"
#include "state/joystick.h"
#include "state/requests.h"
#include "state/sounds.h"
#include "state/tags.h"
#include "world/gamemenus.h"
#include "world/heroes.h"
#include "world/mapstate.h"
#include "world/textbox.h"

namespace zyr {
namespace {

void prepare_for_title() {
    int& palette = state::gen[Gen::MasterPalette];
    loadpalette(master, palette);
    loaduicolors(uilook, palette);
    init_default_text_colors();
    initgamedefaults();
    clear_requests();
    state::scrwatch = {};
    cleanup_text_box();
    state::menu_set = working_menu_set();
    makebackups();
    load_special_tag_caches();
}

// A save slot, PickedNewGame or PickedExit.
int ask_what_to_play() {
    const bool offer_saves = !option(GameOption::SkipLoadMenu) && !state::resetg;
    if (!option(GameOption::SkipTitle) && !state::resetg) {
        if (!titlescr()) return PickedExit;
        return offer_saves ? picksave(PickMode::Load) : PickedNewGame;
    }
    // Reached when the title is skipped by option or by a reset. After a reset no saves are
    // offered either, so a new game starts at once.
    readjoysettings();
    if (!offer_saves) return PickedNewGame;
    play_title_song();
    return picksave(PickMode::LoadOnBlankScreen);
}

// With nothing to show but a new game again, leaving the game is the only way to leave the program.
bool nothing_to_return_to() {
    // With the title skipped and the load menu allowed, but no save slot in use, this is true and
    // play_game() returns.
    return option(GameOption::SkipTitle) && (option(GameOption::SkipLoadMenu) ||
                                             state::abortg == Abort::QuitFromLoadMenu || count_used_save_slots() == 0);
}

}  // namespace

void play_game() {
    while (begin_play()) {
        while (play_frame()) {
        }
        if (!end_play()) return;
    }
}

bool begin_play() {
    prepare_for_title();
    const int slot = ask_what_to_play();
    // Cleared only now, because ask_what_to_play() reads it.
    state::resetg = false;
    stopsong();
    fadeout(0, 0, 0);
    if (slot == PickedExit) return false;

    if (slot == PickedNewGame) {
        start_new_game();
    } else {
        doloadgame(slot);
    }
    evalherotags();
    state::needf = 1;
    // Debug switches left on in the last game must not carry over into this one.
    state::gam.debug_showtags = state::gam.debug_npc_info = state::gam.walk_through_walls = false;
    update_heroes(true);
    setkeys();
    return true;
}

bool end_play() {
    resetgame();
    resetsfx();
    return state::resetg || !nothing_to_return_to();
}

}  // namespace zyr
