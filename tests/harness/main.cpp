// Joins the entry point of every program that plays a game (support/main.cpp has the entry point itself), as
// state/main.cpp does: before each test the game of the test before is forgotten, with what lasts from game to game:
// the interpreter's values, commands and use clock, the way that it evaluates trees, the long-run count, the debugger
// and its error screens, the target picker, the random battles' cursor, the NPCs' following of tags, the text box's
// flash, an upgrade's copy, report and warning, the saves' folder, the names of scripts, the menus' files and handles,
// and the link to the editor, its version and the lumps that it reported.

#include "app/gameopening.h"
#include "app/gamereset.h"
#include "app/options.h"
#include "editorlink/channel.h"
#include "editorlink/link.h"
#include "party/screens/targetpicker.h"
#include "saves/savegame.h"
#include "scripts/commandtable.h"
#include "scripts/evaluator.h"
#include "scripts/plotslices.h"
#include "scripts/runscript.h"
#include "scripts/scriptcache.h"
#include "scripts/scripterr.h"
#include "scripts/scriptnames.h"
#include "scripts/scriptstate.h"
#include "scripts/scriptwatch.h"
#include "state/gamestate.h"
#include "state/scriptvalues.h"
#include "support/freshstart.h"
#include "upgrade/checks.h"
#include "upgrade/progress.h"
#include "upgrade/staging.h"
#include "world/debugtools.h"
#include "world/gamemenus.h"
#include "world/mapentry.h"
#include "world/textboxslices.h"
#include "world/walkabout.h"

namespace zyr {
namespace {

// What the scripts of the test before left in the interpreter's values, which no new game clears, and the commands
// that it registered. The way that trees are evaluated is put back as the program's start left it, for a program
// whose tests all step their scripts.
void forget_interpreter_values() {
    static const bool natively = evaluate_trees_natively;
    evaluate_trees_natively = natively;
    forget_commands();
    state::scrat = {};
    state::heap = {};
    state::retvals = {};
    state::scriptret = 0;
    state::wantimmediate = WantImmediate::No;
    state::insideinterpreter = false;
    state::scriptctr = 0;
}

// The files of that game are gone with its test's folder, so only what needs none of them is called.
void forget_every_game() {
    forget_game();
    release_game();
    resetinterpreter();
    forget_interpreter_values();
    reset_plotslice_handles();
    state::gam = {};
    state::plotstr = {};  // Forgetting the game gave them the colour of a new game, which a new process has not.
    state::timers.assign(DefaultTimerCount, {});
    state::menu_set = {};
    forget_error_suppression();
    reset_tag_display();
    reset_npc_tag_following();
    reset_choice_flash();
    reset_long_run_count();
    reset_script_watcher();
    reset_target_picker();
    reset_random_formation_cursor();
    reset_upgrade_staging();
    forget_upgrade_report();
    forget_future_rpg_warning();
    channel_close(master_channel);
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
