#include "saves/savegame.h"

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/ownfiles/ownership.h"
#include "foundation/ownfiles/removal.h"
#include "foundation/paths.h"
#include "foundation/reloadfile.h"
#include "foundation/util.h"
#include "gamedata/general.h"
#include "graphics/input/keyboard.h"
#include "saves/oldsave.h"
#include "saves/savechecks.h"
#include "saves/savereader.h"
#include "saves/savewriter.h"
#include "state/runsettings.h"
#include "state/scriptvalues.h"
#include "ui/errorscreen.h"

namespace zyr {

std::string savedir;
std::string old_savefile;

namespace {

using namespace reload;

std::string slot_file(int slot) {
    return join_path(savedir, fmt::format("{}.rsav", slot));
}

// Null for a slot without a file, or with a damaged one. It is read whole, so that no damage shows only half way.
DocPtr read_slot(int slot) {
    return isfile(slot_file(slot)) ? loaddocument(slot_file(slot), LoadOptions::OptNoDelay) : nullptr;
}

DocPtr read_expected_slot(int slot) {
    if (!isfile(slot_file(slot))) debug("Save file missing: {}", slot_file(slot));
    return read_slot(slot);
}

bool holds_game(const DocPtr& document) {
    return document && getchildnodeint(documentroot(*document), "ver", -1) >= 0;
}

bool old_file_is_asked_for(int slot) {
    return (key_held(Key::LeftShift) || key_held(Key::RightShift)) && old_slot_holds_game(slot);
}

// A file of globals alone, or a damaged one, does not hide the older file's game: the chooser has shown that.
bool game_is_in_old_file(int slot) {
    return old_file_is_asked_for(slot) || !isfile(slot_file(slot)) ||
           (!new_save_slot_used(slot) && old_slot_holds_game(slot));
}

// A player that died while it saved left its unfinished file beside the slot, under a unique temporary name; one that
// is saving holds it locked. Nothing else here is taken for a leftover, however it is called.
void remove_abandoned_saves() {
    for (const std::string& name : remove_abandoned_files(savedir)) debuginfo("Removed {}, an unfinished save", name);
}

void make_folder_and_parents(const std::string& folder) {
    if (folder.empty() || isdir(folder)) return;
    make_folder_and_parents(trimfilename(folder));
    makedir(folder);
}

std::string users_own_saves_folder() {
    return join_path(prefsdir, "saves");
}

// Where another user controls what stands in the game's folder, they may put a saves folder of their own in place of
// this user's at any time, so nothing is made there, not even to find out whether it may be written.
bool may_save_beside_game(const std::string& folder) {
    if (is_shared_folder(folder)) {
        debuginfo("Other users may change what stands in {}, so the games are saved in {}", folder,
                  users_own_saves_folder());
        return false;
    }
    return diriswriteable(folder);
}

// Anybody may put a name beside a game in a folder that others may write, even with the sticky bit. The folder there,
// or what a link there leads to, holds the saves only where it and the link are this user's and nobody else may
// change what stands in it, so that a user's own link to a folder elsewhere still works. It is looked at once it has
// been made, since another user may have put something in its place meanwhile.
bool is_users_saves_folder(const std::string& folder) {
    const bool users = belongs_to_user(folder);
    if (users && !is_shared_folder(folder)) return true;
    debug("{} {}, so the games are saved in {}", folder, users ? "may be changed by other users" : "is not this user's",
          users_own_saves_folder());
    return false;
}

}  // namespace

void init_save_system() {
    const std::string path = rtrim(absolute_path(sourcerpg), "/");
    const std::string folder = trimfilename(path);
    old_savefile = trimextension(path) + ".sav";
    savedir = trimextension(path) + ".saves";
    const bool beside_game = may_save_beside_game(folder.empty() ? "/" : folder);
    if (beside_game) make_folder_and_parents(savedir);
    if (!beside_game || !is_users_saves_folder(savedir)) {
        savedir = users_own_saves_folder();
        make_folder_and_parents(savedir);
    }
    remove_abandoned_saves();
}

bool savegame(int slot) {
    const SlotInUse in_use(slot);
    const DocPtr document = createdocument("rsav");
    if (!document) return false;
    gamestate_to_reload(documentroot(*document));
    return serializebin(slot_file(slot), *document);
}

void savegame_or_warn(int slot) {
    if (savegame(slot)) return;
    notification(fmt::format("The game could not be saved in {}\nWhat the slot held before is still there.", savedir));
}

bool save_slot_loadable(int slot) {
    const SlotInUse in_use(slot);
    const bool old = game_is_in_old_file(slot);
    if (old ? !old_slot_holds_game(slot) : !new_save_slot_used(slot)) return false;

    const int map = old ? old_slot_map(slot) : get_save_slot_preview(slot).cur_map;
    if (in_bound(map, 0, state::gen[Gen::MaxMap])) return true;
    rsav_warn(fmt::format("the game has no map {}", map));
    return false;
}

void loadgame(int slot) {
    if (game_is_in_old_file(slot)) {
        debuginfo("loading from slot {} of boring old {}", slot, old_savefile);
        old_loadgame(slot);
    } else {
        debuginfo("loading awesome new loadgame from {}", slot_file(slot));
        new_loadgame(slot);
    }
}

void new_loadgame(int slot) {
    const SlotInUse in_use(slot);
    if (const DocPtr document = read_expected_slot(slot)) gamestate_from_reload(documentroot(*document));
}

void loadglobalvars(int slot, int first, int last) {
    if (old_file_is_asked_for(slot) || !isfile(slot_file(slot))) {
        debuginfo("loadglobalvars from slot {} of boring old {}", slot, old_savefile);
        old_loadglobalvars(slot, first, last);
    } else {
        debuginfo("loading awesome new loadglobalvars from {}", slot_file(slot));
        new_loadglobalvars(slot, first, last);
    }
}

void new_loadglobalvars(int slot, int first, int last) {
    const SlotInUse in_use(slot);
    const DocPtr document = read_expected_slot(slot);
    if (!document) return;
    for (int id = first; id <= last; ++id) state::global[id] = 0;
    gamestate_globals_from_reload(getchildbyname(documentroot(*document), "script"), first, last);
}

bool saveglobalvars(int slot, int first, int last) {
    const SlotInUse in_use(slot);
    const bool is_new = !isfile(slot_file(slot));
    if (is_new) {
        debuginfo("Save file missing: {}", slot_file(slot));
        debuginfo("generating a globals-only file");
    }
    const DocPtr document = is_new ? createdocument("rsav") : read_slot(slot);
    if (!document) return false;

    Node* script = find_or_append_child(documentroot(*document), "script");
    for (Node* entry : children_of(getchildbyname(script, "globals"), "global")) {
        if (getinteger(entry) >= first && getinteger(entry) <= last) freenode(entry);
    }
    gamestate_globals_to_reload(script, first, last);
    return serializebin(slot_file(slot), *document);
}

bool save_slot_used(int slot) {
    return new_save_slot_used(slot) || old_save_slot_used(slot);
}

bool new_save_slot_used(int slot) {
    return holds_game(read_slot(slot));
}

int count_used_save_slots() {
    const int count = new_count_used_save_slots();
    return count > 0 ? count : old_count_used_save_slots();
}

int new_count_used_save_slots() {
    int count = 0;
    for (int slot = 0; slot <= QuickSaveSlot; ++slot) count += new_save_slot_used(slot) ? 1 : 0;
    return count;
}

SaveSlotPreview get_save_slot_preview(int slot) {
    const SlotInUse in_use(slot);
    const DocPtr document = read_slot(slot);
    if (holds_game(document)) {
        debuginfo("use nifty new save slot preview for slot {}", slot);
        return new_get_save_slot_preview(documentroot(*document));
    }
    debuginfo("fall back to boring old save slot preview for {}", slot);
    SaveSlotPreview preview = old_get_save_slot_preview(slot);
    preview.damaged = !document && isfile(slot_file(slot));
    return preview;
}

void erase_save_slot(int slot) {
    safekill(slot_file(slot));
}

}  // namespace zyr
