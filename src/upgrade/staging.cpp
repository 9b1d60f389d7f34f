#include "upgrade/staging.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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
#include "foundation/ownfiles/replacement.h"
#include "foundation/ownfiles/temporarynames.h"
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
// The copy's record, written in it before the copy takes its name, and again last with each file that the copy keeps.
// It names the game's folder and the copy itself by device and inode, so that a copy that a kill left is known for the
// one that an upgrade made in this very folder: a file of that name in a folder that anyone else put there proves
// nothing. It lists each file with its size and checksum and the checksum of the game's file that it replaces, so that
// a finish tells a file already moved into the game from one that is missing, and finishes a copy of the game (cp -a,
// tar, a sync tool), whose folders have other inodes, exactly as the original would be finished.
constexpr std::string_view Record = "upgrade.record";
constexpr std::string_view RecordHeading = "files of an upgrade of";
constexpr std::string_view RecordEnd = "end";
constexpr std::string_view NewLump =
    "-";  // Where a replaced file's checksum would stand, for a lump that the upgrade adds.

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
    std::string game_folder;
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
    held.game_folder.clear();
    held.folder = {};
    held.originals.clear();
    held.as_made.clear();
    held.written.clear();
}

// Empties a copy of the player's own through its descriptor, the record last, and removes its name only while that
// still leads to it. The copy first takes a unique name, so that a kill part way leaves no folder under a fixed name
// that could not prove itself; the next start removes one under that name that is empty or proves itself. Where it
// cannot take one, as where another process took its name, it is left whole: its record tells a later start what it
// is, and a copy whose files are gone but whose record lists them could never be finished.
void remove_copy(OwnFolder& copy, const std::string& folder) {
    if (!copy.rename_to_new(OwnName(folder, unique_temporary_spelling(UnfinishedCopy)))) {
        debug("Left {} whole, with its record, which tells a later start what to do with it", copy.path());
        return;
    }
    for (const std::string& name : list_open_folder(copy.descriptor())) {
        if (name != Record) copy.remove(name);
    }
    if (!copy.remove_all(OwnFolder::Reach::Files)) debug("Left what could not be removed of the upgrade's copy");
}

void remove_held_copy() {
    remove_copy(held.folder, held.game_folder);
    forget_copy();
}

// The copy's lumps are second names of the game's own, so that a lump that the upgrade leaves alone costs no copy. One
// that is about to be written first gets data of its own.
bool (*outer_open_hook)(std::string_view name, bool writable) = nullptr;
bool unshared_all = true;
// The first lump that could not be given data of its own, and why, for the message that stops the upgrade.
std::string first_not_unshared;
int not_unshared_error = 0;

bool in_copy(std::string_view name) {
    return held.folder && name.starts_with(held.folder.path() + '/');
}

bool unshare_before_writing(std::string_view name, bool writable) {
    if (writable && in_copy(name)) held.written.insert(to_lower(name.substr(held.folder.path().size() + 1)));
    if (writable && in_copy(name) && !unshare_file(name)) {
        const int error = errno;
        debug("Could not copy {} before writing it: {}", name, get_windows_error(error));
        safekill(name);  // The write then goes to a new file, and never to the game's own.
        if (std::exchange(unshared_all, false)) {
            first_not_unshared = name;
            not_unshared_error = error;
        }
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

// FNV-1a over 64 bits: it tells a file that was changed or cut from the one that was listed. Nothing for a file that
// cannot be read whole.
std::optional<std::uint64_t> checksum(File file) {
    constexpr std::uint64_t Offset = 0xcbf29ce484222325;
    constexpr std::uint64_t Prime = 0x100000001b3;
    constexpr std::int64_t BlockSize = 64 * 1024;
    if (!file) return std::nullopt;
    std::uint64_t sum = Offset;
    for (std::int64_t left = file.size(); left > 0;) {
        const std::string block = file.read_string(std::min(left, BlockSize));
        if (block.empty()) return std::nullopt;
        for (const unsigned char byte : block) sum = (sum ^ byte) * Prime;
        left -= std::ssize(block);
    }
    return sum;
}

// What the record begins with: the game's folder and the copy, each by device and inode.
std::string record_heading(const std::string& folder, const OwnFolder& copy) {
    struct stat game_folder {};
    struct stat copy_folder {};
    if (stat(existing_spelling(folder).c_str(), &game_folder) != 0 || fstat(copy.descriptor(), &copy_folder) != 0) {
        return {};
    }
    return fmt::format("{} {} {} in {} {}", RecordHeading, game_folder.st_dev, game_folder.st_ino, copy_folder.st_dev,
                       copy_folder.st_ino);
}

// The record as the copy is made, before the copy has its name: it lists no file yet.
std::string first_record(const std::string& folder, const OwnFolder& copy) {
    const std::string heading = record_heading(folder, copy);
    return heading.empty() ? "" : fmt::format("{}\n{}\n", heading, RecordEnd);
}

bool write_first_record(const OwnFolder& copy, const std::string& folder) {
    const std::string text = first_record(folder, copy);
    if (text.empty()) return false;
    File record = copy.open(Record, OpenMode::New);
    return record && record.write(text) && record.close();
}

// Whether the copy holds nothing but its first record, whole or begun, as a kill while it is made leaves it.
bool holds_first_record_at_most(const OwnFolder& copy, const std::string& folder) {
    const std::vector<std::string> names = list_open_folder(copy.descriptor());
    if (names.empty()) return true;
    const std::string expected = first_record(folder, copy);
    if (names.size() != 1 || names.front() != Record || copy.files().size() != 1 || expected.empty()) return false;
    File record = copy.open(Record);
    return record && expected.starts_with(record.read_string(std::ssize(expected) + 1));
}

// Gives the copy a new folder and its record under a unique name, then its fixed name, and a second name or a copy of
// each of the folder's files. Leaves nothing held, with errno set, where it cannot be made, as on a full disk; EEXIST
// where something stands under the fixed name.
bool make_copy(const std::string& folder, const OwnName& name) {
    held.game_folder = folder;
    const bool made = make_under_new_name([] { return unique_temporary_spelling(UnfinishedCopy); },
                                          [&](const std::string& unique) {
                                              held.folder = OwnFolder::make(OwnName(folder, unique));
                                              return static_cast<bool>(held.folder);
                                          });
    if (!made) {
        forget_copy();
        return false;
    }
    if (write_first_record(held.folder, folder) && held.folder.rename_to_new(name) &&
        link_or_copy_files(folder, held.folder)) {
        return true;
    }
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

// The checksum of the game's file that a file of the copy replaces, or the mark of a lump that is new; nothing where
// the game's file cannot be read.
std::optional<std::string> replaced_checksum(const std::string& folder, const std::string& name) {
    const std::string original = join_path(folder, name);
    if (!lump_status(original)) return std::string(NewLump);
    const std::optional<std::uint64_t> sum = checksum(open_file(original));
    if (!sum) return std::nullopt;
    return fmt::format("{:016x}", *sum);
}

// Written last, once every file that it lists is on the disk, and before the copy takes its finished name.
bool write_record(const OwnFolder& copy, const std::string& folder) {
    std::string text = record_heading(folder, copy) + '\n';
    for (const std::string& name : copy.files()) {
        if (name == Record) continue;
        const std::optional<struct stat> status = status_at(copy.descriptor(), name);
        const std::optional<std::uint64_t> sum = checksum(copy.open(name));
        const std::optional<std::string> replaced = replaced_checksum(folder, name);
        if (!status || !sum || !replaced || name.find('\n') != std::string::npos) return false;
        text += fmt::format("{} {:016x} {} {}\n", status->st_size, *sum, *replaced, name);
    }
    text += fmt::format("{}\n", RecordEnd);
    // Replaced whole, so that a kill leaves the first record or this one, and the copy proves itself either way.
    const OwnName record(copy.path(), Record);
    File replacement = open_replacement(record.path());
    if (!replacement) return false;
    if (!replacement.write(text)) {
        discard_replacement(replacement);
        return false;
    }
    return finish_own_replacement(replacement, record);
}

struct ListedFile {
    std::int64_t size = 0;
    std::uint64_t sum = 0;
    std::optional<std::uint64_t> replaces;  // The checksum of the game's file that it replaces; none for a new lump.
};

struct UpgradeRecord {
    std::string heading;
    std::map<std::string, ListedFile> files;
};

std::optional<std::uint64_t> read_checksum(std::string_view text) {
    constexpr std::size_t Digits = 16;
    std::uint64_t sum = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), sum, 16);
    if (text.size() != Digits || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return sum;
}

// "SIZE CHECKSUM REPLACED NAME", or nothing.
std::optional<std::pair<std::string, ListedFile>> read_listed_file(std::string_view line) {
    std::array<std::string_view, 3> fields;
    for (std::string_view& field : fields) {
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) return std::nullopt;
        field = line.substr(0, space);
        line.remove_prefix(space + 1);
    }
    ListedFile file;
    const auto [end, error] = std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), file.size);
    const std::optional<std::uint64_t> sum = read_checksum(fields[1]);
    const std::optional<std::uint64_t> replaces = read_checksum(fields[2]);
    if (error != std::errc() || end != fields[0].data() + fields[0].size() || fields[0].empty() || !sum ||
        (!replaces && fields[2] != NewLump) || line.empty()) {
        return std::nullopt;
    }
    file.sum = *sum;
    file.replaces = replaces;
    return std::pair{std::string(line), file};
}

// A whole record, or nothing for one that is missing, cut off or not a record.
std::optional<UpgradeRecord> read_record(const OwnFolder& copy) {
    constexpr std::int64_t LongestRecord = 1024 * 1024;
    File file = copy.open(Record);
    if (!file) return std::nullopt;
    const std::vector<std::string> lines = split(file.read_string(LongestRecord));
    // The text ends in a line break, which leaves an empty last line.
    if (lines.size() < 3 || !lines.front().starts_with(RecordHeading) || lines[lines.size() - 2] != RecordEnd ||
        !lines.back().empty()) {
        return std::nullopt;
    }
    UpgradeRecord record{.heading = lines.front()};
    for (std::size_t index = 1; index + 2 < lines.size(); ++index) {
        std::optional<std::pair<std::string, ListedFile>> listed = read_listed_file(lines[index]);
        if (!listed) return std::nullopt;
        record.files.insert(std::move(*listed));
    }
    return record;
}

// Whether the folder is the copy that an upgrade made in this very folder: its record says so.
bool proves_itself(const OwnFolder& copy, const std::string& folder) {
    const std::optional<UpgradeRecord> record = read_record(copy);
    return record && record->heading == record_heading(folder, copy);
}

// What keeps a finished copy from being put in place exactly as its upgrade would have put it: nothing where it holds
// only files of the player's own that its record lists, each as the upgrade wrote it and beside the game's file that it
// replaces, and each listed file that it no longer holds is in the game's folder as the upgrade wrote it. `moved` tells
// whether the game may hold a file from it already: one that the game holds as upgraded, or one in neither place.
std::optional<std::string> fault_in_finished_copy(const OwnFolder& copy, const std::string& folder,
                                                  const UpgradeRecord& record, bool& moved) {
    std::optional<std::string> fault;
    const auto found = [&](std::string text) {
        if (!fault) fault = std::move(text);
    };
    const std::vector<std::string> own = copy.files();
    for (const std::string& name : list_open_folder(copy.descriptor())) {
        if (name == Record) continue;
        if (!record.files.contains(name)) {
            found(fmt::format("it holds {}, which its record does not list", name));
        } else if (!std::ranges::binary_search(own, name)) {
            found(fmt::format("{} in it is not a file of this user's with one name", name));
        }
    }
    for (const auto& [name, listed] : record.files) {
        if (!is_entry_name(name) || name == Record) {
            found(fmt::format("its record lists {}, which it cannot hold", name));
            continue;
        }
        const std::string path = join_path(folder, name);
        const std::optional<struct stat> game_status = lump_status(path);
        const std::optional<std::uint64_t> game_sum = game_status ? checksum(open_file(path)) : std::nullopt;
        if (game_status && !game_sum) {
            found(fmt::format("{} cannot be read", path));
            continue;
        }
        const bool upgraded_in_game = game_sum && *game_sum == listed.sum && game_status->st_size == listed.size;
        const bool as_before = listed.replaces ? game_sum && *game_sum == *listed.replaces : !game_status;
        if (upgraded_in_game && !as_before) moved = true;
        if (!std::ranges::binary_search(own, name)) {
            if (upgraded_in_game) continue;
            moved = true;
            found(fmt::format("{}, which its record lists, is neither in it nor, as upgraded, in the game's folder",
                              name));
            continue;
        }
        const std::optional<struct stat> status = status_at(copy.descriptor(), name);
        const std::optional<std::uint64_t> sum = checksum(copy.open(name));
        if (!status || status->st_size != listed.size || !sum || *sum != listed.sum) {
            found(fmt::format("{} in it is not the file that the upgrade wrote", name));
        } else if (!upgraded_in_game && !as_before) {
            found(fmt::format("{} is not the file that the upgrade replaces with its own", path));
        }
    }
    return fault;
}

// Whether the game may hold files from the folder at the finished copy's name already, as fault_in_finished_copy()
// tells; also where it holds a record that is not whole, which tells nothing.
bool may_have_moved_from(const OwnFolder& copy, const std::string& folder) {
    struct stat status {};
    if (!copy || fstatat(copy.descriptor(), std::string(Record).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    const std::optional<UpgradeRecord> record = read_record(copy);
    if (!record) return true;
    bool moved = false;
    fault_in_finished_copy(copy, folder, *record, moved);
    return moved;
}

// Each rename replaces one old lump whole, so this can be done again after a kill part way. Only a file of the player's
// own goes into the game, so a planted second name of someone's file stays out.
void move_into(const OwnFolder& copy, const std::string& folder) {
    for (const std::string& name : copy.files()) {
        if (name == Record) continue;
        const std::string to = join_path(folder, name);
        if (!copy.move_out(name, to)) {
            fatalerror(fmt::format("Impossible to upgrade game: Could not rename {} to {} Reason: {}",
                                   join_path(copy.path(), name), to, get_sys_err_string()));
        }
    }
}

// Once the finished copy has its name, a start after a kill finishes the moves, so from then on no fatal error throws
// it away. Every lump that it replaces is checked before the first move. The name is given without replacing anything,
// and must lead to the held folder before and after: a copy whose name another process took meanwhile is never
// finished.
void put_changes_in_place(const std::string& folder) {
    for (const std::string& name : held.folder.files()) {
        if (name != Record) stop_unless_unchanged_since_copy(name, join_path(folder, name));
    }
    const OwnName finished(folder, FinishedCopy);
    const std::string unfinished = held.folder.path();
    if (!held.folder.rename_to_new(finished)) {
        if (errno == EEXIST) {
            fatalerror(
                fmt::format("Impossible to upgrade game: {} stands where the upgrade puts its finished copy, and is "
                            "left as it is; the game is left as it was. Move it out of the game's folder, and start "
                            "the game again.",
                            finished.path()));
        }
        if (errno != ENOENT) stop_on_copy(fmt::format("Could not rename {} to {}", unfinished, finished.path()));
        fatalerror(
            fmt::format("Impossible to upgrade game: another process took the name of its copy, {}, while the "
                        "game was being upgraded; the game is left as it was",
                        unfinished));
    }
    OwnFolder copy = std::move(held.folder);
    forget_copy();
    move_into(copy, folder);
    remove_copy(copy, folder);
}

// What is left under a copy's name at start, and stops the upgrade that needs the name, is named with what to do; no
// advice leaves the game part upgraded.
void stop_for_leftovers(const std::string& folder) {
    const OwnName unfinished(folder, UnfinishedCopy);
    if (is_taken(unfinished)) {
        fatalerror(
            fmt::format("Impossible to upgrade game: {} stands where the upgrade puts its copy, and is not a copy that "
                        "an upgrade left in this folder, so it is left as it is. No file of the game comes from it: "
                        "move it out of the game's folder, and start the game again.",
                        unfinished.path()));
    }
    const OwnName finished(folder, FinishedCopy);
    if (!is_taken(finished)) return;
    fatalerror(fmt::format(
        "Impossible to upgrade game: {} stands where the upgrade puts its finished copy, and is not what an upgrade "
        "of this game left, so it is left as it is. {}",
        finished.path(),
        may_have_moved_from(OwnFolder(finished), folder)
            ? "Some of the game's files may come from it already: put the game's folder back from a copy that has no " +
                  std::string(FinishedCopy) + " in it, such as the one that it came as, and start it again."
            : "Nothing in it has been moved into the game: move it out of the game's folder, and start the game "
              "again."));
}

// A kill while a copy is made or removed may leave it under a unique name: empty, or with a record that proves it.
// Anything else under such a name stays.
void remove_unnamed_copies(const std::string& folder) {
    const Location place = locate_folder(folder);
    if (!place) return;
    const std::string stem = std::string(UnfinishedCopy) + ".";
    for (const std::string& name : list_open_folder(place.folder)) {
        if (!name.starts_with(stem) || !is_unique_temporary_name(name)) continue;
        OwnFolder copy{OwnName(folder, name)};
        if (!copy) continue;
        if (!holds_first_record_at_most(copy, folder) && !proves_itself(copy, folder)) {
            debuginfo("{} is not a copy that an upgrade left in this folder; it is left as it is", copy.path());
            continue;
        }
        debuginfo("Removing {}, the copy of an upgrade that was made or removed only in part", copy.path());
        if (!copy.remove_all(OwnFolder::Reach::Files)) debuginfo("Could not remove all of {}", name);
    }
}

// A copy goes only where its record proves that an upgrade made it in this very folder; anything else under its name
// stays as it is.
void remove_unfinished_copy(const std::string& folder) {
    const OwnName name(folder, UnfinishedCopy);
    if (!is_taken(name)) return;
    OwnFolder copy(name);
    if (!copy || !proves_itself(copy, folder)) {
        debuginfo("{} is not a copy that an upgrade left in this folder; it is left as it is", name.path());
        return;
    }
    debuginfo("Removing {}, the copy of an upgrade that did not finish", name.path());
    remove_copy(copy, folder);
}

// A finished copy is put in place only where every file that its record lists checks out, in the copy or already in
// the game: then the game ends exactly as its upgrade would have left it. A whole record that does not check out, where
// the game may hold some of its files already, stops the start and moves nothing: the game may be part upgraded. Any
// other folder, or anything else, under the name stays as it is.
void finish_finished_copy(const std::string& folder) {
    const OwnName name(folder, FinishedCopy);
    if (!is_taken(name)) return;
    OwnFolder copy(name);
    const std::optional<UpgradeRecord> record = copy ? read_record(copy) : std::nullopt;
    if (!record) {
        debuginfo("{} is not what an upgrade of this game left; it is left as it is", name.path());
        return;
    }
    bool moved = false;
    if (const std::optional<std::string> fault = fault_in_finished_copy(copy, folder, *record, moved)) {
        if (!moved) {
            debuginfo("{} is not what an upgrade of this game left, since {}; it is left as it is", name.path(),
                      *fault);
            return;
        }
        fatalerror(fmt::format(
            "Impossible to open game: {} holds an upgrade that cannot be finished, since {}. Nothing is moved out of "
            "it. Some of the game's files may be upgraded already: put the game's folder back from a copy that has no "
            "{} in it, such as the one that it came as, and start it again.",
            name.path(), *fault, FinishedCopy));
    }
    debuginfo("Finishing an upgrade that was interrupted, from {}{}", name.path(),
              record->heading == record_heading(folder, copy) ? "" : ", a copy of the one made in another folder");
    move_into(copy, folder);
    remove_copy(copy, folder);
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
// Only what proves to be the player's own goes: a file, a link, another user's folder, a folder of the user's or one
// that merely holds a file named like the record stays as it is.
void finish_interrupted_upgrade(const std::string& folder) {
    if (const Location place = locate_folder(folder); !place || is_shared_folder(place.folder)) {
        debuginfo("{} is a folder that another user controls, so nothing of the player's own is made or removed there",
                  folder);
        return;
    }
    remove_unnamed_copies(folder);
    remove_unfinished_copy(folder);
    finish_finished_copy(folder);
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
    if (lock->held()) {
        finish_interrupted_upgrade(folder);
        return lock;
    }
    // Only the holder of the lock may touch the copies, and a copy of the game would be half upgraded.
    const OwnName finished(folder, FinishedCopy);
    const Location place = locate(finished.path());
    if (const std::optional<struct stat> status = place ? status_at(place.folder, place.name) : std::nullopt;
        status && S_ISDIR(status->st_mode)) {
        fatalerror(fmt::format(
            "Impossible to open game: {} holds an upgrade that was interrupted, which can be finished only where the "
            "player can lock the folder, and it cannot: {}",
            finished.path(), lock->reason()));
    }
    debuginfo("{} is played from a copy, and not upgraded in place: {}", folder, lock->reason());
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
        if (error == EEXIST) stop_for_leftovers(folder);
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
    if (!unshared_all) stop_for_unwritable(first_not_unshared, not_unshared_error);
    if (!keep_changes(held.folder, folder) || !write_record(held.folder, folder)) stop_for_unwritable(folder);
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
