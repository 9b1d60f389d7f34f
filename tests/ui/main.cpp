// Joins the entry point of every program that links the interface (support/main.cpp has the entry point itself):
// before each test the interface's slots, the entries' clipboard, the cache of menu names, the game's texts, its
// general data and tags, and the helpers found are as the program starts with them.

#include "gamedata/general.h"
#include "gamedata/globaltext.h"
#include "gamedata/tagstore.h"
#include "support/freshstart.h"
#include "ui/converters.h"
#include "ui/entry.h"
#include "ui/menudraw.h"
#include "ui/menufiles.h"
#include "ui/slices/reports.h"
#include "ui/slices/slice.h"

namespace zyr {
namespace {

void start_interface_afresh() {
    forget_clipboard();
    forget_menu_names();
    forget_helper_apps();
    forget_global_strings();
    state::gen = {};
    state::tag = {};
}

const bool added = (add_fresh_start(start_interface_afresh), true) && add_fresh_slot<slots::reporterr>() &&
                   add_fresh_slot<slots::embedtext>() && add_fresh_slot<slots::scriptname>() &&
                   add_fresh_slot<slots::slice_deleted>();

}  // namespace
}  // namespace zyr
