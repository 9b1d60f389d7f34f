// Joins the entry point of every program that links the game's state (support/main.cpp has the entry point itself):
// before each test the controls, the play clock, the requests to the frame loop, the game's data, the checkpoints, the
// settings of the run, the map's record, the song, the tags of heroes and items and the slots of the state are as the
// program starts with them. Such a program also joins ui/main.cpp.

#include "gamedata/general.h"
#include "state/caterpillar.h"
#include "state/checkpoint.h"
#include "state/controls.h"
#include "state/currentmap.h"
#include "state/lumpreloading.h"
#include "state/partytables.h"
#include "state/playclock.h"
#include "state/requests.h"
#include "state/runsettings.h"
#include "state/sounds.h"
#include "state/tags.h"
#include "support/freshstart.h"

namespace zyr {
namespace {

// The clock that never sleeps goes back between tests, so the play clock must forget what it last read.
void start_state_afresh() {
    reset_controls();
    reset_play_clock();
    clear_requests();
    state::resetg = false;
    state::needf = state::lastsaveslot = 0;
    state::gen = {};
    state::statnames = {};
    forget_special_tag_caches();
    state::herospeed = {};
    state::gmap = {};
    state::mapsizetiles = {};
    state::harmtileflash = false;
    state::lump_reloading = {};
    state::presentsong = NoSong;
    state::backcompat_sound_slot_mode = false;
    state::backcompat_sound_slots = {};
    reset_checkpoint_count();
    forget_tag_changes();
    exename.clear();
    prefsdir.clear();
    usepreunlump = autotestmode = false;
    autosnap = err_suppress_lvl = 0;
}

const bool added = (add_fresh_start(start_state_afresh), true) && add_fresh_slot<slots::try_reload_lumps_anywhere>() &&
                   add_fresh_slot<slots::visnpc>() && add_fresh_slot<slots::vishero>() &&
                   add_fresh_slot<slots::check_menu_tags>();

}  // namespace
}  // namespace zyr
