/*
 * Fills the function slots through which lower layers call code above them without including it.
 * start_up() calls fill_slots() ahead of the log and the command line, so the slots are in place
 * for everything that follows.
 */
#include "app/slots.h"

#include "app/startup.h"
#include "editorlink/link.h"
#include "editorlink/lumpreload.h"
#include "foundation/errors.h"
#include "foundation/helpscreen.h"
#include "gamedata/spritepalettes.h"
#include "graphics/backends/helpwindow.h"
#include "scripts/commands/library.h"
#include "scripts/plotslices.h"
#include "scripts/scripterr.h"
#include "scripts/scriptnames.h"
#include "state/controls.h"
#include "state/tags.h"
#include "ui/errorscreen.h"
#include "ui/menudraw.h"
#include "ui/slices/reports.h"
#include "ui/slices/slice.h"
#include "world/embedtext.h"
#include "world/gamemenus.h"
#include "world/textbox.h"
#include "world/walkabout.h"

namespace zyr {
namespace {

// Runs when a slice is deleted, and drops the pointers to it that are held elsewhere, which would
// otherwise dangle. The text box loses its slice only if it is this very one.
void forget_slice(const Slice& slice) {
    forget_plotslice(slice);
    forget_walkabout(slice);
    if (state::txt.sl == &slice) state::txt.sl = nullptr;
}

}  // namespace

void fill_slots() {
    slots::exitprogram = shut_down;
    slots::showerror = show_error_screen;
    slots::show_help_window = show_help_window;
    slots::show_wrong_spawned_version_error = report_wrong_spawned_version;
    slots::getdefaultpal = getdefaultpal;

    slots::embedtext = embedtext;
    slots::scriptname = scriptname;
    // The slot passes the level as a plain int, so the lambda turns it back into an ErrorLevel.
    slots::reporterr = [](std::string_view message, int level) { reporterr(message, ErrorLevel{level}); };
    slots::slice_deleted = forget_slice;

    slots::visnpc = npcs_follow_tags;
    slots::vishero = vishero;
    slots::check_menu_tags = check_menu_tags;
    slots::try_reload_lumps_anywhere = try_reload_lumps_anywhere;
    register_script_commands();
}

}  // namespace zyr
