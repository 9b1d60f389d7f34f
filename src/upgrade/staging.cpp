#include "upgrade/staging.h"

#include <fmt/core.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/errors.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/paths.h"
#include "foundation/removal.h"
#include "gamedata/binsize.h"

namespace zyr {
namespace {

// Inside the game's folder, so that each move is a rename within one file system.
constexpr std::string_view UnfinishedCopy = "upgrading.tmp";
constexpr std::string_view FinishedCopy = "upgraded.tmp";

std::string copy_in_progress;  // While the upgrade works on it.

// The copy's lumps are second names of the game's own, so that a game that needs no upgrade costs no copy. One that
// is about to be written first gets data of its own.
bool (*outer_open_hook)(std::string_view name, bool writable) = nullptr;
bool unshared_all = true;

bool unshare_before_writing(std::string_view name, bool writable) {
    if (writable && name.starts_with(copy_in_progress) && !unshare_file(name)) {
        debug("Could not copy {} before writing it: {}", name, get_sys_err_string());
        safekill(name);  // The write then goes to a new file, and never to the game's own.
        unshared_all = false;
    }
    return outer_open_hook(name, writable);
}

// Points the upgrade at the copy until the end of the scope.
class WorkOnCopy {
public:
    explicit WorkOnCopy(const std::string& copy)
        : workingdir_(std::exchange(workingdir, copy)), game_(std::exchange(game, join_path(copy, trimpath(game)))) {
        outer_open_hook = std::exchange(slots::open_hook, unshare_before_writing);
        unshared_all = true;
    }
    WorkOnCopy(const WorkOnCopy&) = delete;
    ~WorkOnCopy() {
        slots::open_hook = outer_open_hook;
        workingdir = workingdir_;
        game = game_;
    }

private:
    std::string workingdir_;
    std::string game_;
};

// Stops at the first lump that it could neither link nor copy, with errno set.
bool link_or_copy_files(const std::string& folder, const OwnFolder& copy) {
    for (const std::string& name : findfiles(folder, "", FileType::Plain, true)) {
        const std::string from = join_path(folder, name);
        if (!copy.link_in(from, name) && !copy.copy_in(from, name)) return false;
    }
    return true;
}

bool same_bytes(const OwnFolder& copy, const std::string& name, const std::string& original) {
    constexpr std::int64_t BlockSize = 64 * 1024;
    File left = open_file(copy, name);
    File right = open_file(original);
    if (!left || !right || left.size() != right.size()) return false;
    while (!left.at_end()) {
        const std::string block = left.read_string(BlockSize);
        if (block.empty() || block != right.read_string(BlockSize)) return false;
    }
    return true;
}

[[noreturn]] void stop_on_copy(std::string_view what) {
    fatalerror(fmt::format("Impossible to upgrade game: {} Reason: {}", what, get_sys_err_string()));
}

// Leaves in the copy only what the upgrade added or changed, each of them on the disk.
bool keep_changes(const OwnFolder& copy, const std::string& folder) {
    for (const std::string& name : copy.files()) {
        const std::string original = join_path(folder, name);
        if (copy.same_file(name, original) || same_bytes(copy, name, original)) {
            copy.remove(name);
            continue;
        }
        // Read-only will do: fsync() puts the file's data on the disk whatever its descriptor may write.
        File file = open_file(copy, name);
        if (!file.sync() || !file.close()) return false;
    }
    return true;
}

// Each rename replaces one old lump whole, so this can be done again after a kill part way.
void move_into(const OwnFolder& copy, const std::string& folder) {
    for (const std::string& name : copy.files()) {
        const std::string to = join_path(folder, name);
        if (!copy.move_out(name, to)) {
            fatalerror(fmt::format("Impossible to upgrade game: Could not rename {} to {} Reason: {}",
                                   join_path(copy.path(), name), to, get_sys_err_string()));
        }
    }
}

// Opens the copy once, so that a link that takes its name later leads nowhere, and gives it a second name or a copy of
// each of the folder's files. Leaves `copy` empty, with errno set, where it cannot be made, as on a full disk.
void make_copy(const std::string& folder, const OwnName& name, std::optional<OwnFolder>& copy) {
    if (makedir(name) == 0) copy.emplace(name);
    if (!copy || (*copy && link_or_copy_files(folder, *copy))) return;
    const int error = errno;
    copy.reset();
    errno = error;
}

// Once the finished copy has its name, a start after a kill finishes the moves.
void put_changes_in_place(OwnFolder& copy, const std::string& folder) {
    const OwnName finished(folder, FinishedCopy);
    if (!copy.rename_to_new(finished)) {
        stop_on_copy(fmt::format("Could not rename {} to {}", copy.path(), finished.path()));
    }
    copy_in_progress.clear();
    move_into(copy, folder);
    remove_tree(finished);
}

// Where no copy can be made, as on a full disk, the upgrade runs on the game itself, and the first file that it would
// write ends it before anything has changed: every change that it makes begins with opening a file for writing. A game
// that needs no upgrade writes nothing, and so is played.
std::string copy_failure;

bool refuse_writing(std::string_view name, bool writable) {
    if (writable && name != log_dir + std::string(LogFileName)) {
        slots::open_hook = outer_open_hook;  // The program may write again as it ends.
        fatalerror(fmt::format("Impossible to upgrade game: it must write {}, and there is no copy to write on: {}",
                               name, copy_failure));
    }
    return outer_open_hook(name, writable);
}

class RefuseWrites {
public:
    explicit RefuseWrites(std::string why) {
        copy_failure = std::move(why);
        outer_open_hook = std::exchange(slots::open_hook, refuse_writing);
    }
    RefuseWrites(const RefuseWrites&) = delete;
    ~RefuseWrites() { slots::open_hook = outer_open_hook; }
};

void upgrade_without_copy(const std::function<void()>& upgrade, std::string why) {
    debuginfo("{}; upgrading the game itself, as long as that writes nothing", why);
    const RefuseWrites on_game(std::move(why));
    upgrade();
}

}  // namespace

// The two names are ours, in this very spelling: whatever else stands under another one is the game's or the user's.
void finish_interrupted_upgrade(const std::string& folder) {
    const OwnName unfinished(folder, UnfinishedCopy);
    if (isdir(unfinished)) debuginfo("Removing the copy of an upgrade that did not finish, {}", unfinished.path());
    remove_tree(unfinished);  // Whatever stands there: the name is ours.
    // Only a folder of our own making holds a finished copy. A link in its place is removed, and what it leads to,
    // which may be anywhere, is left alone.
    const OwnName finished(folder, FinishedCopy);
    if (const OwnFolder copy(finished); copy) {
        debuginfo("Finishing an upgrade that was interrupted, from {}", finished.path());
        move_into(copy, folder);
    }
    remove_tree(finished);
}

std::unique_ptr<FolderLock> hold_folder_for_upgrade(const std::string& folder) {
    auto lock = std::make_unique<FolderLock>(folder);
    if (lock->held_elsewhere()) {
        // Which of the two it is doing cannot be told from here.
        fatalerror(
            fmt::format("Impossible to open game: another player is opening or upgrading {} at this moment", folder));
    }
    finish_interrupted_upgrade(folder);
    return lock;
}

void upgrade_on_copy(const std::function<void()>& upgrade) {
    const std::string folder = workingdir;
    const OwnName unfinished(folder, UnfinishedCopy);
    finish_interrupted_upgrade(folder);
    copy_in_progress = unfinished.path();
    std::optional<OwnFolder> copy;
    make_copy(folder, unfinished, copy);
    if (!copy) {
        std::string why =
            fmt::format("Could not copy {} to {} Reason: {}", folder, unfinished.path(), get_sys_err_string());
        copy_in_progress.clear();
        remove_tree(unfinished);
        return upgrade_without_copy(upgrade, std::move(why));
    }

    {
        const WorkOnCopy on_copy(unfinished.path());
        upgrade();
    }
    if (!unshared_all || !keep_changes(*copy, folder)) stop_for_unwritable(folder);
    put_changes_in_place(*copy, folder);
}

void discard_unfinished_upgrade() {
    if (copy_in_progress.empty()) return;
    killdir(OwnName(std::exchange(copy_in_progress, {})));
}

void reset_upgrade_staging() {
    copy_in_progress.clear();
    unshared_all = true;
    copy_failure.clear();
}

}  // namespace zyr
