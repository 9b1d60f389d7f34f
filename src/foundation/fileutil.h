// Testing, listing, copying and deleting files and folders. As with open_file(), the case of a name does not matter,
// unless it is an OwnName.
#pragma once

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/file.h"

namespace zyr {

// Whether it can be opened for reading, which a folder cannot.
bool isfile(std::string_view filename);
bool fileisreadable(std::string_view filename);
// Finds out by trying, so a missing file is left behind, empty.
bool fileiswriteable(std::string_view filename);
// In bytes; 0 for a file that cannot be opened.
std::int64_t file_length(std::string_view filename);

// Whether anything at all stands under the name: a file, a folder, a pipe, or a link even if it leads nowhere.
bool is_taken(const OwnName& name);

// Creates the file if it is missing.
void touchfile(std::string_view filename);
// Pads a shorter file with zeros. The position stays.
void extendfile(File& file, std::int64_t length);
// Deletes the file if it exists, and logs a failure. A link is removed itself, never what it leads to.
void safekill(std::string_view filename);
// The same for a file of the player's own, under its exact name.
void remove_own_file(const OwnName& filename);

// A file that is replaced whole is written beside itself and renamed over: a crash leaves the old bytes or the new,
// and a link in its place is replaced, never written through. The replacement gets no wider rights than the file that
// it replaces, or than what a link there led to. The editor link sees it as a write to `name`. A failure is logged and
// leaves the file as it was.
bool replace_file(std::string_view name, std::string_view bytes);
// The same in steps: an empty file beside `name`, locked while this process has it open ...
File open_replacement(std::string_view name);
// ... then synced, renamed over `name` and closed; or, on any failure, removed. Held locked until then.
bool finish_replacement(File& replacement, std::string_view name);
// ... or, for a file of the player's own, renamed over that exact name, and without telling the editor link.
bool finish_own_replacement(File& replacement, const OwnName& name);
// ... or removed and closed, when it is not wanted after all.
void discard_replacement(File& replacement);
// "NAME.tmp" beside the file that `name` stands for, where its replacement is written.
OwnName replacement_name(std::string_view name);
// The empty file of open_replacement(), at a name of the caller's and without telling the editor link. It is locked
// before it has the name, so nobody who sweeps abandoned ones ever finds it unlocked. One that a player who died left
// there is removed by whoever holds its lock; one that another process holds is not touched, and this fails.
File open_temporary(const OwnName& temporary);
// Deletes a replacement left by a process that died before it finished, but not one that is still being written.
bool remove_if_abandoned(const OwnName& filename);
// Replaces the file that `to` stands for in one step. A failure is the caller's to report.
bool rename_file(const OwnName& from, std::string_view to);
// Never replaces anything: fails, with EEXIST, where anything at all stands under `to`. A regular file that is to go
// to another file system is copied and then removed. A failure is the caller's to report.
bool rename_to_new(const OwnName& from, const OwnName& to);

// Narrows the rights of a file written with the bytes of `source` (a lump, or what a link there leads to) to the
// source's: nobody may read the copy whom the source does not let read it. The owner keeps the right to read and write
// it. Nothing happens where the source cannot be found. False where the rights could not be changed.
bool limit_rights_to_source(const File& written, std::string_view source);

// Whether the error is that of a full disk, of a quota or of the limit on a file's size, with blocks and inodes alike,
// and the message that says which, naming the folder: by default for the error that has just happened.
bool is_out_of_space(int error);
std::string no_space_message(std::string_view folder, int error = errno);

struct Location;

// A folder of the player's own, held by a descriptor from its making, or its first opening, until it is let go. It is
// never opened through a link, and it belongs to this user. What is done in it goes through the descriptor and stays
// in that very folder, even where something else takes its name meanwhile; a name given to it that would lead out of
// it is refused with EINVAL. While it is held, every path that lies inside it, an OwnName or a game's name, is found
// through the descriptor too (docs/files.md). Letting go of it leaves the folder where it is.
class OwnFolder {
public:
    // Closed.
    OwnFolder() = default;
    // Makes the folder, private to this user. It must be new: anything that stands under the name is removed first,
    // as a tree and never followed, and the name is made again; where that cannot be done, the folder stays closed,
    // with errno set, and the log names the leftover. What is opened under the name once it is made counts only if it
    // is still what a fresh mkdir gives: empty, this user's, with those rights. Otherwise another process put it there:
    // it is left as it is for the rest of the run, never worked in, emptied or removed, and this fails with EEXIST.
    static OwnFolder make(const OwnName& folder);
    // The same under a name in the open folder, where nothing may stand yet: EEXIST where anything does, and nothing
    // there is removed. `path` is what the log and the held folders know it by.
    static OwnFolder make_new_in(int folder, std::string_view name, std::string path);
    // Opens a folder that is there already, under the name itself and not through a link, and only if it is this
    // user's and not one that make() refused. Closed, with errno set, otherwise.
    static OwnFolder open_existing(const OwnName& folder);
    explicit OwnFolder(const OwnName& folder) : OwnFolder(open_existing(folder)) {}
    OwnFolder(OwnFolder&& other) noexcept;
    OwnFolder& operator=(OwnFolder&& other) noexcept;
    ~OwnFolder();

    explicit operator bool() const { return descriptor_ >= 0; }
    const std::string& path() const { return path_; }
    int descriptor() const { return descriptor_; }

    // A file in it, as open_file(folder, name) does.
    File open(std::string_view name, OpenMode mode = OpenMode::Read) const;
    // The regular files in it, hidden ones too, sorted. Links, files that have other names and files of other users
    // are not the player's own and are left out.
    std::vector<std::string> files() const;
    // As link_file() and writeablecopyfile(), into a new file of this name here.
    bool link_in(std::string_view source, std::string_view name) const;
    bool copy_in(std::string_view source, std::string_view name) const;
    // Whether the file of this name here is the one that `other` stands for.
    bool same_file(std::string_view name, std::string_view other) const;
    // As safekill(): anything but a folder goes, and a link itself.
    void remove(std::string_view name) const;
    // As rename_file(), from here.
    bool move_out(std::string_view name, std::string_view to) const;
    // Renames a file here, never replacing anything.
    bool rename_within(std::string_view from, std::string_view to) const;
    // Gives the folder itself another name beside the old one, never replacing anything, and checks that the new name
    // leads to the folder itself. The descriptor still leads to it.
    bool rename_to_new(const OwnName& to);
    // A new folder of its own inside this one, as make() does.
    OwnFolder make_folder(std::string_view name) const;
    // Removes what it holds but its subfolders, where the name passes the test, and gives the names that went.
    std::vector<std::string> remove_files_if(const std::function<bool(std::string_view name)>& doomed) const;
    // Whether what stands under the folder's name is still the folder itself.
    bool still_named() const;
    // Removes what it holds (all of it, or its files only) through the descriptor, and then its name, through the
    // descriptor of the folder that holds it, if that name still leads to it; else the name is left and logged. Lets go
    // of the folder. False where anything stayed.
    enum class Reach { Tree, Files };
    bool remove_all(Reach reach = Reach::Tree);

private:
    OwnFolder(int descriptor, std::string path);
    // The folder just made at the place, opened without following a link, if it is what was made.
    static OwnFolder open_made(const Location& place, const std::string& path);
    void close();

    int descriptor_ = -1;
    std::string path_;
};

namespace slots {
// The moments at which another process could put something else under a folder's name: right after the player made the
// folder, and right before and after it renames one. Tests hold the player there; by default nothing happens.
enum class FolderStep { Made, Renaming, Renamed };
extern void (*own_folder_step)(FolderStep step, std::string_view path);
}  // namespace slots

// The same, held by the process until the folder is removed with killdir() or remove_tree(), for folders that the
// program knows by path: the working folder's "playing.tmp", say. False, with errno set, as for OwnFolder::make().
bool make_own_folder(const OwnName& folder);
// Removes what a player that did not finish left under a name of its own, such as "upgrading.tmp": anything but a
// folder itself, and a folder, as a tree, only where it is this user's, private and with no subfolder, as the player
// makes its own. Anything else is somebody else's: it is left, and logged. Whether nothing stands there now.
bool remove_own_leftover(const OwnName& name);
// Whether a folder stands under the name itself, not a link to one, and belongs to this user.
bool is_own_folder(const OwnName& folder);
// The folder of this path that make_own_folder() or acquiretempdir() made and the process holds; null if none.
const OwnFolder* held_folder(std::string_view path);
// Lets go of every folder that the process holds, and leaves each where it is, and forgets those that make() refused,
// as a process that has just started holds and knows none.
void let_go_of_held_folders();
// Whether the name, without its folder, is one that the player gives a temporary file of its own in a folder where it
// writes the files of which `writes` says so (foundation/heldfolders.h): "NAME.tmp" or "NAME.resize.tmp" beside one of
// them, and the unique names of files locked before they have their names and of the probes of a folder.
bool is_own_temporary_name(std::string_view name, const std::function<bool(std::string_view file)>& writes);

// Replaces any file called `destination`, but never copies a file onto itself. Nobody may read the copy whom the
// source does not let read it. The editor link sees a copy as it sees any other write.
bool copyfile(std::string_view source, std::string_view destination);
// The same into a file of the player's own, which nobody may read whom the source does not let read it. A failure is
// logged.
bool writeablecopyfile(std::string_view source, const OwnName& destination);
// Gives a regular file a second name in the same file system, which costs no copy. False for anything else, or where
// the file system has no such names.
bool link_file(std::string_view source, const OwnName& destination);
// Whether the two names stand for one file.
bool same_file(std::string_view first, std::string_view second);
// Gives a file that has other names a copy of its own, so that what is written to it leaves them alone.
bool unshare_file(std::string_view name);
// Copies the plain files of one folder into another that exists. False if any of them failed.
bool copyfiles(std::string_view source, std::string_view destination, bool copyhidden = false);

bool isdir(std::string_view path);
// A folder, and not a link to one.
bool isrealdir(std::string_view path);
// Returns 0 if the folder now exists and 1 if not, like an exit code. A folder of the player's own is made with
// make_own_folder() instead.
int makedir(std::string_view directory);
// False also for an unlumped game whose "archinym.lmp" is read-only. It tries a file without a name, which leaves the
// folder as it was, except where the file system cannot make one.
bool diriswriteable(std::string_view directory);

enum class FileType { Folder = 0, Plain = 1 };

// The names, without their folder, that match a mask of "*" and "?", sorted without regard to case. "" and "*.*" match
// every name. Hidden names are those that begin with a dot; "." and ".." are never listed, nor is the folder "".
std::vector<std::string> findfiles(std::string_view directory, std::string_view namemask = "",
                                   FileType filetype = FileType::Plain, bool findhidden = false);

// The system's text for the error that has just happened.
std::string get_sys_err_string();

}  // namespace zyr
