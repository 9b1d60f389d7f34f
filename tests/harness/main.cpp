// Joins the entry point of every program that plays a game (support/main.cpp has the entry point itself), as
// state/main.cpp does: before each test the game of the test before is forgotten, with what lasts from game to game.

#include "app/gameopening.h"
#include "app/gamereset.h"
#include "scripts/plotslices.h"
#include "scripts/runscript.h"
#include "scripts/scripterr.h"
#include "state/gamestate.h"
#include "support/freshstart.h"
#include "ui/browse.h"
#include "world/debugtools.h"
#include "world/walkabout.h"

namespace zyr {
namespace {

// The files of that game are gone with its test's folder, so only what needs none of them is called.
void forget_every_game() {
    forget_game();
    release_game();
    resetinterpreter();
    reset_plotslice_handles();
    state::gam = {};
    forget_error_suppression();
    reset_tag_display();
    forget_browsed_folder();
    forget_npc_conditions();
}

const bool added = (add_fresh_start(forget_every_game), true);

}  // namespace
}  // namespace zyr
