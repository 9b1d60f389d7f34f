// Joins the entry point of every program that links the game's state (support/main.cpp has the entry point itself):
// before each test the controls, the play clock, the requests to the frame loop and the game's data are as the
// program starts with them.

#include "gamedata/general.h"
#include "state/controls.h"
#include "state/playclock.h"
#include "state/requests.h"
#include "support/freshstart.h"

namespace zyr {
namespace {

// The clock that never sleeps goes back between tests, so the play clock must forget what it last read.
void start_state_afresh() {
    reset_controls();
    reset_play_clock();
    clear_requests();
    state::gen = {};
}

const bool added = (add_fresh_start(start_state_afresh), true);

}  // namespace
}  // namespace zyr
