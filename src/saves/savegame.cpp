#include "saves/savegame.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/ownfiles/descriptors.h"
#include "foundation/ownfiles/heldfolders.h"
#include "foundation/ownfiles/ownership.h"
#include "foundation/ownfiles/ownfolder.h"
#include "foundation/ownfiles/removal.h"
#include "foundation/paths.h"
#include "foundation/platform.h"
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

bool saves_folder_is_held();

// Only in the saves folder that is held: where none is, no slot has a file, and none is written.
bool slot_file_stands(int slot) {
    return saves_folder_is_held() && isfile(slot_file(slot));
}

// Null for a slot without a file, or with a damaged one. It is read whole, so that no damage shows only half way.
DocPtr read_slot(int slot) {
    return slot_file_stands(slot) ? loaddocument(slot_file(slot), LoadOptions::OptNoDelay) : nullptr;
}

DocPtr read_expected_slot(int slot) {
    if (!slot_file_stands(slot)) debug("Save file missing: {}", slot_file(slot));
    return read_slot(slot);
}

// Every write goes through the held saves folder; where there is none, the slot is not written and that is logged, and
// the caller tells the player as of any save that fails.
bool slot_may_be_written(int slot) {
    if (saves_folder_is_held()) return true;
    debug("Could not write {}: no saves folder of the user's own is held", slot_file(slot));
    return false;
}

bool write_slot(int slot, Doc& document) {
    return slot_may_be_written(slot) && serializebin(slot_file(slot), document);
}

bool holds_game(const DocPtr& document) {
    return document && getchildnodeint(documentroot(*document), "ver", -1) >= 0;
}

bool old_file_is_asked_for(int slot) {
    return (key_held(Key::LeftShift) || key_held(Key::RightShift)) && old_slot_holds_game(slot);
}

// A file of globals alone, or a damaged one, does not hide the older file's game: the chooser has shown that.
bool game_is_in_old_file(int slot) {
    return old_file_is_asked_for(slot) || !slot_file_stands(slot) ||
           (!new_save_slot_used(slot) && old_slot_holds_game(slot));
}

// A player that died while it saved left its unfinished file beside the slot, under a unique temporary name; one that
// is saving holds it locked. Nothing else here is taken for a leftover, however it is called.
void remove_abandoned_saves() {
    for (const std::string& name : remove_abandoned_files(savedir)) debuginfo("Removed {}, an unfinished save", name);
}

// The folder that holds the saves, opened once and checked, and held for the rest of the game: every path inside it is
// found through its descriptor, so a folder renamed above it later cannot move the saves elsewhere.
OwnFolder saves_folder;

// The user's own saves folder may be a link of the user's to a folder of theirs elsewhere, as it always could: no game
// brings it. It is held as the folder that it led to when it was opened, as an own folder is.
FolderHeldOpen linked_saves;

bool saves_folder_is_held() {
    return saves_folder || linked_saves;
}

// Where the user's own saves folder is a link of the user's to a folder of the user's that no other user controls.
FolderHeldOpen open_users_linked_saves(const std::string& path) {
    struct stat link {};
    struct stat led_to {};
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) || link.st_uid != geteuid()) return {};
    Descriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder || fstat(folder.get(), &led_to) != 0 || led_to.st_uid != geteuid() || is_shared_folder(folder.get())) {
        return {};
    }
    return {std::move(folder), path};
}

// The folder, opened, and made with each folder above it that is missing, each private to this user whatever the
// umask; an existing folder is used as it is. Closed where one cannot be had.
Descriptor open_or_make_private(const std::string& folder) {
    Location found = locate_folder(folder);
    if (found) return found.opened ? std::move(found.opened) : Descriptor(fcntl(found.folder, F_DUPFD_CLOEXEC, 0));
    const std::string above = trimfilename(folder);
    if (found.error != ENOENT || above.empty() || above == folder) return {};
    const Descriptor holder = open_or_make_private(above);
    if (!holder) return {};
    const std::string name = trimpath(folder);
    Descriptor made = make_private_folder_in(holder.get(), name, folder);
    if (made || errno != EEXIST) return made;
    // Made meanwhile, as by another player; not one that took the place of the folder just made.
    Descriptor standing(openat(holder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return standing && !is_refused_folder(standing.get(), folder) ? std::move(standing) : Descriptor();
}

std::string users_own_saves_folder() {
    return join_path(prefsdir, "saves");
}

// A folder that another user controls, one that is not this user's, or a link gives way to the user's own saves folder.
// A link is refused even where it is the user's: a downloaded game may bring one, to a folder that holds another game's
// saves, and the player cannot tell that from one that the user made.
std::optional<std::string> refusal_of(const OwnFolder& folder, int error) {
    if (folder) {
        if (!is_shared_folder(folder.descriptor())) return std::nullopt;
        return "may be changed by other users";
    }
    if (error == ELOOP || error == ENOTDIR) return "is a link or not a folder";
    if (error == EACCES || error == EPERM) return "is not this user's";
    return fmt::format("could not be opened: {}", get_windows_error(error));
}

// Where another user controls what stands in the game's folder, they may put a saves folder of their own in place of
// this user's at any time, so nothing is made there, not even to find out whether it may be written. Where the game's
// folder cannot be written, as on a read-only disk, the saves go to the user's own folder without a word.
OwnFolder open_saves_beside_game(const std::string& game_folder, const std::string& path) {
    const Location game = locate_folder(game_folder);
    if (!game || is_shared_folder(game.folder)) {
        debuginfo("Other users may change what stands in {}, so the games are saved in {}", game_folder,
                  users_own_saves_folder());
        return {};
    }
    const std::string name = trimpath(path);
    struct stat standing {};
    if (fstatat(game.folder, name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) != 0) {
        if (!diriswriteable(game_folder)) return {};
        OwnFolder made = OwnFolder::make_new_in(game.folder, name, path);
        if (made || errno != EEXIST) return made;
    }
    OwnFolder folder = OwnFolder::open_existing(OwnName(path));
    if (const std::optional<std::string> refusal = refusal_of(folder, errno)) {
        debug("{} {}, so the games are saved in {}", path, *refusal, users_own_saves_folder());
        return {};
    }
    return folder;
}

OwnFolder open_users_own_saves() {
    const std::string path = users_own_saves_folder();
    const Descriptor holder = open_or_make_private(trimfilename(path));
    struct stat standing {};
    if (holder && fstatat(holder.get(), "saves", &standing, AT_SYMLINK_NOFOLLOW) != 0) {
        OwnFolder made = OwnFolder::make_new_in(holder.get(), "saves", path);
        if (made) return made;
    }
    OwnFolder folder = OwnFolder::open_existing(OwnName(path));
    const int error = errno;
    if (!folder && (linked_saves = open_users_linked_saves(path))) return {};
    if (const std::optional<std::string> refusal = refusal_of(folder, error)) {
        debug("{} {}; no game can be saved", path, *refusal);
        return {};
    }
    return folder;
}

}  // namespace

void init_save_system() {
    const std::string path = rtrim(absolute_path(sourcerpg), "/");
    const std::string folder = trimfilename(path);
    old_savefile = trimextension(path) + ".sav";
    savedir = trimextension(path) + ".saves";
    linked_saves = {};
    saves_folder = open_saves_beside_game(folder.empty() ? "/" : folder, savedir);
    if (!saves_folder) {
        savedir = users_own_saves_folder();
        saves_folder = open_users_own_saves();
    }
    // Only in the folder that was looked at and is held.
    if (saves_folder_is_held()) remove_abandoned_saves();
}

bool savegame(int slot) {
    const SlotInUse in_use(slot);
    const DocPtr document = createdocument("rsav");
    if (!document) return false;
    gamestate_to_reload(documentroot(*document));
    return write_slot(slot, *document);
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
    if (old_file_is_asked_for(slot) || !slot_file_stands(slot)) {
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
    if (!slot_may_be_written(slot)) return false;
    const bool is_new = !slot_file_stands(slot);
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
    return write_slot(slot, *document);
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
    preview.damaged = !document && slot_file_stands(slot);
    return preview;
}

void erase_save_slot(int slot) {
    if (saves_folder_is_held()) safekill(slot_file(slot));
}

}  // namespace zyr
