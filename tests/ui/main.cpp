// Joins the entry point of every program that links the interface (support/main.cpp has the entry point itself):
// before each test the interface's slots, the entries' clipboard and pending minus sign, the cache of menu names, the
// game's texts, its general data and tags, the helpers found, the browser's folder, the lists' flash and the slice
// editor's row and dashes are as the program starts with them.

#include "gamedata/general.h"
#include "gamedata/globaltext.h"
#include "gamedata/tagstore.h"
#include "support/freshstart.h"
#include "ui/browse.h"
#include "ui/converters.h"
#include "ui/entry.h"
#include "ui/listcursor.h"
#include "ui/listdraw.h"
#include "ui/menudraw.h"
#include "ui/menufiles.h"
#include "ui/slices/editor/detail.h"
#include "ui/slices/editor/preview.h"
#include "ui/slices/reports.h"
#include "ui/slices/slice.h"

namespace zyr {
namespace {

void start_interface_afresh() {
    forget_clipboard();
    negative_zero = false;
    forget_menu_names();
    forget_helper_apps();
    forget_global_strings();
    state::gen = {};
    state::tag = {};
    forget_browsed_folder();
    reset_flash_phase();
    reset_slice_edit_detail_row();
    reset_slice_ants();
}

const bool added = (add_fresh_start(start_interface_afresh), true) && add_fresh_slot<slots::reporterr>() &&
                   add_fresh_slot<slots::embedtext>() && add_fresh_slot<slots::scriptname>() &&
                   add_fresh_slot<slots::slice_deleted>();

}  // namespace
}  // namespace zyr
