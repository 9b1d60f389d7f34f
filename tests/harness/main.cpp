// Joins the entry point of every program that plays a game (support/main.cpp has the entry point itself), as
// state/main.cpp does: before each test the game of the test before is forgotten, with what lasts from game to game:
// the long-run count, the debugger, the target picker, the random battles' cursor, an upgrade's copy, report and
// warning, the saves' folder, the names of scripts, the handles of menus, and the editor's version and the lumps that
// it reported.

#include "app/gameopening.h"
#include "app/gamereset.h"
#include "app/options.h"
#include "editorlink/link.h"
#include "party/screens/targetpicker.h"
#include "saves/savegame.h"
#include "scripts/evaluator.h"
#include "scripts/plotslices.h"
#include "scripts/runscript.h"
#include "scripts/scripterr.h"
#include "scripts/scriptnames.h"
#include "scripts/scriptwatch.h"
#include "state/gamestate.h"
#include "support/freshstart.h"
#include "ui/browse.h"
#include "upgrade/checks.h"
#include "upgrade/progress.h"
#include "upgrade/staging.h"
#include "world/debugtools.h"
#include "world/gamemenus.h"
#include "world/mapentry.h"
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
    reset_long_run_count();
    reset_script_watcher();
    reset_target_picker();
    reset_random_formation_cursor();
    reset_upgrade_staging();
    forget_upgrade_report();
    forget_future_rpg_warning();
    dravik_version.clear();
    modified_lumps.clear();
    savedir.clear();
    old_savefile.clear();
    errlvl_option.reset();
    forget_script_names();
    reset_menu_handles();
}

const bool added = (add_fresh_start(forget_every_game), true);

}  // namespace
}  // namespace zyr
