// The folders of the player's own: made by it, confirmed as made, held by a descriptor, and removed only through it;
// and those that stood where it made one, which it leaves alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/file.h"
#include "foundation/ownfiles/descriptors.h"

namespace zyr {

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
    // Makes the folder, private to this user. It must be new: where anything at all stands under the name, that is
    // left as it is, whatever it is, and the folder stays closed with EEXIST; the log names it. A leftover of the
    // player's own is its maker's to remove, which can prove it. What is opened under the name once it is made counts
    // only if it is still what a fresh mkdir gives: empty, this user's, with those rights. Otherwise another process
    // put it there: it is left as it is for the rest of the run, never worked in, emptied or removed, and this fails
    // with EEXIST too.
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
    // A second name of the regular file, or a copy of it, as writeablecopyfile() makes, as a new file of this name
    // here.
    bool link_in(std::string_view source, std::string_view name) const;
    bool copy_in(std::string_view source, std::string_view name) const;
    // As safekill(): anything but a folder goes, and a link itself.
    void remove(std::string_view name) const;
    // As rename_file(), from here.
    bool move_out(std::string_view name, std::string_view to) const;
    // Gives the folder itself another name beside the old one, never replacing anything, and checks that the new name
    // leads to the folder itself. Where it does not, only what the rename moved, by device and inode, goes back under
    // the old name, and else both names are left as they are; this fails with ENOENT. The descriptor still leads to
    // the folder.
    bool rename_to_new(const OwnName& to);
    // A new folder of its own inside this one, as make() does.
    OwnFolder make_folder(std::string_view name) const;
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
// The moments at which another process could put something else under a folder's name: right before and right after
// the player makes the folder, right before and after it renames one, and right before it opens a folder inside a tree
// that it removes. Tests hold the player there; by default nothing happens.
enum class FolderStep { Making, Made, Renaming, Renamed, Entering };
extern void (*own_folder_step)(FolderStep step, std::string_view path);
}  // namespace slots

// The same, held by the process until the folder is removed with killdir() or remove_tree(), for folders that the
// program knows by path: the working folder's "playing.tmp", say. False, with errno set, as for OwnFolder::make().
bool make_own_folder(const OwnName& folder);
// Whether a folder stands under the name itself, not a link to one, and belongs to this user.
bool is_own_folder(const OwnName& folder);
// The folder of this path that make_own_folder() or acquiretempdir() (foundation/ownfiles/workingfolder.h) made and the
// process holds; null if none.
const OwnFolder* held_folder(std::string_view path);
// Lets go of every folder that the process holds, and leaves each where it is, and forgets those that make() refused,
// as a process that has just started holds and knows none.
void let_go_of_held_folders();

// Gives the folder just made its own rights, 0700 whatever the umask, and confirms that no other user may now write in
// it, as one may that inherits a default ACL from its parent that lets them in. The bit that hands on the group stays
// as mkdir() gave it. A file system that keeps no rights of its own is taken as it is. A failure is logged with its
// reason.
bool make_private(int folder, const std::string& path);
// Makes a folder under the name in the open folder, opens it without following a link, confirms that it is still
// what was made and makes it private as make_private() does. Where anything stands under the name already, that is
// left as it is, and this is closed with EEXIST and nothing logged. Otherwise a failure is logged: closed with EEXIST
// where another folder took its place, which is then refused as make() refuses one, and with EACCES where it cannot
// be made private. `path` is what the log knows it by.
Descriptor make_private_folder_in(int holder, const std::string& name, const std::string& path);

// Whether the open folder is one that stood where the player had just made a folder of its own, and so is somebody
// else's, whatever its owner: it is never worked in, emptied or removed. The first time, the log says that it was left.
bool is_refused_folder(int descriptor, std::string_view shown);
// Holds the folder until it is removed by path with killdir() or remove_tree(), or the program ends.
void hold_until_removed(OwnFolder folder);
// Removes the held folder of this path as OwnFolder::remove_all() does, and lets go of it: whether its name is gone.
// Nothing where no folder of this path is held, and nothing is done.
std::optional<bool> remove_held_folder(std::string_view path, bool whole_tree);

}  // namespace zyr
