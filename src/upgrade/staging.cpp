#include "upgrade/staging.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/errors.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/ownfiles/descriptors.h"
#include "foundation/ownfiles/heldfolders.h"
#include "foundation/ownfiles/ownership.h"
#include "foundation/ownfiles/ownfolder.h"
#include "foundation/ownfiles/removal.h"
#include "foundation/paths.h"
#include "foundation/platform.h"
#include "foundation/util.h"
#include "gamedata/binsize.h"
#include "gamedata/general.h"

namespace zyr {
namespace {

// Inside the game's folder, so that each move is a rename within one file system.
constexpr std::string_view UnfinishedCopy = "upgrading.tmp";
constexpr std::string_view FinishedCopy = "upgraded.tmp";
// Made in the copy first, as the mark of one of the player's own, and written last with each file that the copy keeps
// and its size. A folder under either name that lacks it is somebody else's, and is left alone.
constexpr std::string_view Record = "upgrade.record";
constexpr std::string_view RecordHeading = "files of an upgrade";
constexpr std::string_view RecordEnd = "end";

bool is_log(std::string_view name) {
    return name == log_dir + std::string(LogFileName);
}

std::optional<struct stat> status_at(int folder, const std::string& name) {
    struct stat status {};
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return status;
}

// A lump that is a link is read through it, so its version is that of the file it leads to.
std::optional<struct stat> lump_status(const std::string& path) {
    struct stat status {};
    if (stat(existing_spelling(path).c_str(), &status) != 0) return std::nullopt;
    return status;
}

// The copy that the upgrade makes, held here until it is finished or thrown away.
struct HeldCopy {
    // What the upgrade writes through the folder's path, which leads to the held folder through its descriptor
    // whatever stands under its name meanwhile, and which messages show as it is.
    OwnFolder folder;
    // For each of the game's lumps, the version that the copy was made from, and the copy's file as it was made.
    std::map<std::string, struct stat> originals;
    std::map<std::string, struct stat> as_made;
    // The names that the upgrade opened for writing in the copy, in lower case: it finds a lump in any case.
    std::set<std::string> written;
};

HeldCopy held;

void forget_copy() {
    held.folder = {};
    held.originals.clear();
    held.as_made.clear();
    held.written.clear();
}

// Empties the held folder through its descriptor, and removes its name only while that still leads to it.
void remove_held_copy() {
    if (!held.folder.remove_all(OwnFolder::Reach::Files)) debug("Left what could not be removed of the upgrade's copy");
    forget_copy();
}

// The copy's lumps are second names of the game's own, so that a lump that the upgrade leaves alone costs no copy. One
// that is about to be written first gets data of its own.
bool (*outer_open_hook)(std::string_view name, bool writable) = nullptr;
bool unshared_all = true;

bool in_copy(std::string_view name) {
    return held.folder && name.starts_with(held.folder.path() + '/');
}

bool unshare_before_writing(std::string_view name, bool writable) {
    if (writable && in_copy(name)) held.written.insert(to_lower(name.substr(held.folder.path().size() + 1)));
    if (writable && in_copy(name) && !unshare_file(name)) {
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

// The upgrade is first run on the game itself, and ends at the first file that it would open for writing. Most games
// need no change, and so are upgraded without a write; the others are upgraded again, on a copy, from the start.
struct WriteDue {
    std::string name;
};

bool end_at_first_write(std::string_view name, bool writable) {
    // Thrown to the trial below, and caught there: nothing that runs between has written anything to undo.
    if (writable && !is_log(name)) throw WriteDue{std::string(name)};
    return outer_open_hook(name, writable);
}

void (*outer_showerror)(std::string_view message, bool isfatal) = nullptr;

// What the error screen writes, such as a screenshot that the player takes of it, is none of the upgrade's, and after a
// fatal error, or when the player quits there, the program may write again as it ends.
void show_error_in_trial(std::string_view message, bool isfatal) {
    slots::open_hook = outer_open_hook;
    outer_showerror(message, isfatal);
    if (!isfatal) slots::open_hook = end_at_first_write;
}

class EndAtFirstWrite {
public:
    EndAtFirstWrite()
        : open_hook_(std::exchange(slots::open_hook, end_at_first_write)),
          showerror_(std::exchange(slots::showerror, show_error_in_trial)) {
        outer_open_hook = open_hook_;
        outer_showerror = showerror_;
    }
    EndAtFirstWrite(const EndAtFirstWrite&) = delete;
    ~EndAtFirstWrite() {
        slots::open_hook = open_hook_;
        slots::showerror = showerror_;
    }

private:
    bool (*open_hook_)(std::string_view, bool);
    void (*showerror_)(std::string_view, bool);
};

// The first file that the upgrade must write, or nothing if it has run through without a write.
std::optional<std::string> run_until_a_write_is_due(const std::function<void()>& upgrade) {
    const auto general_data = state::gen;
    try {
        const EndAtFirstWrite trial;
        upgrade();
    } catch (const WriteDue& due) {
        state::gen = general_data;
        return due.name;
    }
    return std::nullopt;
}

[[noreturn]] void stop_on_copy(std::string_view what) {
    fatalerror(fmt::format("Impossible to upgrade game: {} Reason: {}", what, get_sys_err_string()));
}

// Stops at the first lump that it could neither link nor copy, with errno set.
bool link_or_copy_files(const std::string& folder, const OwnFolder& copy) {
    for (const std::string& name : findfiles(folder, "", FileType::Plain, true)) {
        if (name == Record) continue;  // No lump, so the upgrade never writes it.
        const std::string from = join_path(folder, name);
        const std::optional<struct stat> original = lump_status(from);
        if (!original || (!copy.link_in(from, name) && !copy.copy_in(from, name))) return false;
        const std::optional<struct stat> made = status_at(copy.descriptor(), name);
        if (!made) return false;
        held.originals[name] = *original;
        held.as_made[name] = *made;
    }
    return true;
}

// Gives the copy, a new folder, a second name or a copy of each of the folder's files. Leaves nothing held, with errno
// set, where it cannot be made, as on a full disk.
bool make_copy(const std::string& folder, const OwnName& name) {
    held.folder = OwnFolder::make(name);
    if (!held.folder) return false;
    File mark = held.folder.open(Record, OpenMode::New);
    if (mark && mark.close() && link_or_copy_files(folder, held.folder)) return true;
    const int error = errno;
    remove_held_copy();
    errno = error;
    return false;
}

bool same_bytes(const OwnFolder& copy, const std::string& name, const std::string& original) {
    constexpr std::int64_t BlockSize = 64 * 1024;
    File left = copy.open(name);
    File right = open_file(original);
    if (!left || !right || left.size() != right.size()) return false;
    while (!left.at_end()) {
        const std::string block = left.read_string(BlockSize);
        if (block.empty() || block != right.read_string(BlockSize)) return false;
    }
    return true;
}

// A lump that the upgrade changed takes the place of the very file that the copy was made from, or of none where it is
// new. Another program, such as the editor, may have written the game meanwhile: its work is kept, and the upgrade
// ends.
void stop_unless_unchanged_since_copy(const std::string& name, const std::string& original) {
    const std::optional<struct stat> now = lump_status(original);
    const auto made_from = held.originals.find(name);
    const bool unchanged = made_from == held.originals.end() ? !now : now && same_file_version(*now, made_from->second);
    if (unchanged) return;
    fatalerror(
        fmt::format("Impossible to upgrade game: {} was changed by another program while the game was being "
                    "upgraded. It is left as that program wrote it; start the game again to upgrade it.",
                    original));
}

// Leaves in the copy only what the upgrade added or changed, each of them on the disk.
bool keep_changes(const OwnFolder& copy, const std::string& folder) {
    // Every entry, second names of the game's lumps too.
    for (const std::string& name : list_open_folder(copy.descriptor())) {
        if (name == Record) continue;
        const std::string original = join_path(folder, name);
        const std::optional<struct stat> status = status_at(copy.descriptor(), name);
        if (!status || !S_ISREG(status->st_mode)) continue;
        const std::optional<struct stat> now = lump_status(original);
        // The upgrade opens for writing, or replaces, whatever it changes. A file's time could not tell as much: on
        // some file systems it counts only every other second.
        const auto as_made = held.as_made.find(name);
        const bool untouched = as_made != held.as_made.end() && same_inode(*status, as_made->second) &&
                               !held.written.contains(to_lower(name));
        if (untouched || (now && same_inode(*status, *now))) {
            copy.remove(name);
            continue;
        }
        stop_unless_unchanged_since_copy(name, original);
        if (now && same_bytes(copy, name, original)) {
            copy.remove(name);
            continue;
        }
        // Read-only will do: fsync() puts the file's data on the disk whatever its descriptor may write.
        File file = copy.open(name);
        if (!file.sync() || !file.close()) return false;
    }
    return true;
}

// What the record begins with: it names the game's folder by device and inode, so that a copy is finished only into
// the game whose upgrade made it.
std::string record_heading(const std::string& folder) {
    struct stat status {};
    if (stat(existing_spelling(folder).c_str(), &status) != 0) return {};
    return fmt::format("{} {} {}", RecordHeading, status.st_dev, status.st_ino);
}

// Written last, once every file that it lists is on the disk, and before the copy takes its finished name.
bool write_record(const OwnFolder& copy, const std::string& folder) {
    std::string text = record_heading(folder) + '\n';
    for (const std::string& name : copy.files()) {
        if (name == Record) continue;
        const std::optional<struct stat> status = status_at(copy.descriptor(), name);
        if (!status || name.find('\n') != std::string::npos) return false;
        text += fmt::format("{} {}\n", status->st_size, name);
    }
    text += fmt::format("{}\n", RecordEnd);
    File record = copy.open(Record, OpenMode::Write);
    return record && record.write(text) && record.sync() && record.close();
}

// The sizes that a whole record lists, by name; nothing for a record that is missing, cut off or not of this game.
std::optional<std::map<std::string, std::int64_t>> read_record(const OwnFolder& copy, const std::string& folder) {
    constexpr std::int64_t LongestRecord = 1024 * 1024;
    File file = copy.open(Record);
    if (!file) return std::nullopt;
    const std::vector<std::string> lines = split(file.read_string(LongestRecord));
    // The text ends in a line break, which leaves an empty last line.
    if (lines.size() < 3 || lines.front() != record_heading(folder) || lines[lines.size() - 2] != RecordEnd ||
        !lines.back().empty()) {
        return std::nullopt;
    }
    std::map<std::string, std::int64_t> sizes;
    for (std::size_t index = 1; index + 2 < lines.size(); ++index) {
        const std::string& line = lines[index];
        std::int64_t size = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), size);
        if (error != std::errc() || end == line.data() || end == line.data() + line.size() || *end != ' ') {
            return std::nullopt;
        }
        sizes[std::string(end + 1, line.data() + line.size())] = size;
    }
    return sizes;
}

// Exactly what an upgrade of this game left: a whole record, and beside it only files of the player's own that it
// lists, each of the size listed. Those that are gone were moved into the game before a kill.
bool is_finished_copy(const OwnFolder& copy, const std::string& folder) {
    const std::optional<std::map<std::string, std::int64_t>> sizes = read_record(copy, folder);
    if (!sizes) return false;
    const std::vector<std::string> files = copy.files();
    const std::vector<std::string> names = list_open_folder(copy.descriptor());
    return std::ranges::all_of(names, [&](const std::string& name) {
        if (name == Record) return true;
        const auto listed = sizes->find(name);
        const std::optional<struct stat> status = status_at(copy.descriptor(), name);
        return listed != sizes->end() && std::ranges::find(files, name) != files.end() && status &&
               status->st_size == listed->second;
    });
}

// Each rename replaces one old lump whole, so this can be done again after a kill part way. Only a file of the player's
// own goes into the game, so a planted second name of someone's file stays out.
void move_into(const OwnFolder& copy, const std::string& folder, bool checked) {
    for (const std::string& name : copy.files()) {
        if (name == Record) continue;
        const std::string to = join_path(folder, name);
        if (checked) stop_unless_unchanged_since_copy(name, to);
        if (!copy.move_out(name, to)) {
            fatalerror(fmt::format("Impossible to upgrade game: Could not rename {} to {} Reason: {}",
                                   join_path(copy.path(), name), to, get_sys_err_string()));
        }
    }
}

// Once the finished copy has its name, a start after a kill finishes the moves. The name is given without replacing
// anything, and must lead to the held folder before and after: a copy whose name another process took meanwhile is
// never finished.
void put_changes_in_place(const std::string& folder) {
    const OwnName finished(folder, FinishedCopy);
    const std::string unfinished = held.folder.path();
    if (!held.folder.rename_to_new(finished)) {
        if (errno != ENOENT) stop_on_copy(fmt::format("Could not rename {} to {}", unfinished, finished.path()));
        fatalerror(
            fmt::format("Impossible to upgrade game: another process took the name of its copy, {}, while the "
                        "game was being upgraded; the game is left as it was",
                        unfinished));
    }
    move_into(held.folder, folder, true);
    remove_held_copy();
}

// A name that the player could not free at start is logged then, and named again only where it stops an upgrade.
void stop_for_leftovers(const std::string& folder) {
    for (const std::string_view leftover : {UnfinishedCopy, FinishedCopy}) {
        const OwnName name(folder, leftover);
        if (is_taken(name)) {
            fatalerror(
                fmt::format("Impossible to upgrade game: {} stands where the upgrade puts its copy, and was not "
                            "removed. Move it away, and start the game again.",
                            name.path()));
        }
    }
}

bool is_folder(const OwnName& name) {
    const Location place = locate(name.path());
    struct stat status {};
    return place && fstatat(place.folder, place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(status.st_mode);
}

// A copy that the player made: it holds the record from its making, or is still empty, as a kill may leave it.
bool is_own_copy(const OwnFolder& copy) {
    const std::vector<std::string> files = copy.files();
    return list_open_folder(copy.descriptor()).empty() || std::ranges::find(files, Record) != files.end();
}

// A folder goes, through what was opened, only where `take` finds it to be a copy of the player's own, and has done
// with it; any other folder is somebody else's, and stays as it is. Anything else under the name goes itself, never
// followed. What stays is logged once.
void remove_leftover(const OwnName& name, std::string_view what,
                     const std::function<bool(const OwnFolder& copy)>& take) {
    if (!is_taken(name)) return;
    if (OwnFolder copy(name); copy && take(copy)) {
        debuginfo("Removing {}, {}", what, name.path());
        copy.remove_all();
    } else if (!copy && !is_folder(name)) {
        debuginfo("Removing {}, which stands where {} would be", name.path(), what);
        remove_own_file(name);
    } else {
        debuginfo("{} is not what an upgrade of this game left; it is left as it is", name.path());
        return;
    }
    if (is_taken(name)) debuginfo("Could not remove {}; it is left where it is", name.path());
}

}  // namespace

// Asked through the held folders, so that a folder of the player's own is asked about whatever took its name. A folder
// that another user controls is one that the player may not write, since nothing of its own may stand there.
bool may_write_in(const std::string& folder) {
    if (folder.empty()) return false;
    const int held_folder = held_folders::find(folder);
    const Location place = held_folder >= 0 ? Location{.folder = held_folder, .name = "."} : locate(folder);
    if (!place) return false;
    const Descriptor opened(openat(place.folder, place.name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened || is_shared_folder(opened.get())) return false;
    const Location archinym = locate(join_path(folder, "archinym.lmp"), Spelling::AnyCase);
    if (archinym && faccessat(archinym.folder, archinym.name.c_str(), F_OK, AT_EACCESS) == 0 &&
        faccessat(archinym.folder, archinym.name.c_str(), W_OK, AT_EACCESS) != 0) {
        return false;
    }
    return faccessat(place.folder, place.name.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// The two names are ours, in this very spelling: whatever else stands under another one is the game's or the user's.
// A link in their place is removed, and what it leads to, which may be anywhere, is left alone.
void finish_interrupted_upgrade(const std::string& folder) {
    if (const Location place = locate_folder(folder); !place || is_shared_folder(place.folder)) {
        debuginfo("{} is a folder that another user controls, so nothing of the player's own is made or removed there",
                  folder);
        return;
    }
    remove_leftover(OwnName(folder, UnfinishedCopy), "the copy of an upgrade that did not finish", is_own_copy);
    remove_leftover(OwnName(folder, FinishedCopy), "what is left of a finished upgrade", [&](const OwnFolder& copy) {
        if (list_open_folder(copy.descriptor()).empty()) return true;
        if (!is_finished_copy(copy, folder)) return false;
        debuginfo("Finishing an upgrade that was interrupted, from {}", copy.path());
        move_into(copy, folder, false);
        return true;
    });
}

std::unique_ptr<FolderLock> hold_folder_for_upgrade(const std::string& folder) {
    // Long enough for another player to find that the game needs no upgrade.
    constexpr std::chrono::milliseconds Patience{3000};
    auto lock = std::make_unique<FolderLock>(folder, Patience);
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
    const std::optional<std::string> first_write = run_until_a_write_is_due(upgrade);
    if (!first_write) return;

    if (!may_write_in(folder)) fatalerror("Upgrade failure: " + folder + " not writeable");
    stop_for_leftovers(folder);
    const OwnName unfinished(folder, UnfinishedCopy);
    if (!make_copy(folder, unfinished)) {
        // Nothing has been changed: the trial stopped before its first write.
        const int error = errno;
        fatalerror(
            fmt::format("Impossible to upgrade game: it must write {}, and there is no copy to write on: "
                        "Could not copy {} to {} Reason: {}",
                        *first_write, folder, unfinished.path(),
                        is_out_of_space(error) ? no_space_message(folder, error) : get_windows_error(error)));
    }

    {
        const WorkOnCopy on_copy(held.folder.path());
        upgrade();
    }
    if (!unshared_all || !keep_changes(held.folder, folder) || !write_record(held.folder, folder)) {
        stop_for_unwritable(folder);
    }
    put_changes_in_place(folder);
}

void discard_unfinished_upgrade() {
    if (held.folder) remove_held_copy();
}

void reset_upgrade_staging() {
    forget_copy();
    unshared_all = true;
}

}  // namespace zyr
