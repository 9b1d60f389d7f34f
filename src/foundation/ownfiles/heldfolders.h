// The folders of the player's own that this process holds open (docs/files.md), and the places that names are found
// at through them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/ownfiles/descriptors.h"

namespace zyr {

// Where a name of the player's own, or a name given inside one of its held folders, is looked up: the descriptor of
// the folder that holds its last component, and that component. Inside a held folder each folder on the way is opened
// without following a link; elsewhere `folder` is AT_FDCWD and `name` the path as it was given.
struct Location {
    Descriptor opened;  // A folder on the way below a held one; the others are not this one's to close.
    int folder = -1;    // -1, with `error`, where a folder on the way could not be opened.
    std::string name;
    int error = 0;

    explicit operator bool() const { return folder != -1; }
};
enum class Spelling { Exact, AnyCase };
Location locate(std::string_view path, Spelling spelling = Spelling::Exact);
// As locate(Spelling::Exact), but a path outside the held folders is found in its own folder too, opened as it is
// named, so that what is done with the last component goes through that folder's descriptor. A path that ends in "/",
// "." or "..", which has no last part of its own, is refused with EINVAL. A failure sets errno as well as `error`.
Location locate_in_folder(std::string_view path);
// The folder of the path itself, opened to be listed or looked in: the held one, one inside a held folder opened
// through it without following a link, or else one opened as it is named. Its `name` is ".".
Location locate_folder(std::string_view path);
// Whether the path lies inside a folder that this process holds.
bool is_in_held_folder(std::string_view path);

// A given name, in any case: through the descriptor of a held folder where it lies inside one.
Location given_location(std::string_view name);
// An own name, exactly as spelt, or errno set.
std::optional<Location> own_location(std::string_view name);
// The same, with the folder that holds it open, for work that must stay in that one folder.
std::optional<Location> own_location_in_folder(std::string_view name);

// The process-wide list of held folders, by absolute path without a trailing slash. Whoever holds a folder keeps its
// descriptor open and tells the list when it is renamed or let go; a newer holding of a path replaces an older one.
// A path is found in it however it is spelt: through a link to a held folder's parent, or through "..", as the
// system finds that parent.
namespace held_folders {
// The path made absolute, without doubled slashes, "." or a trailing slash; a backslash is a byte of a name like any.
std::string key(std::string_view path);
void add(std::string_view path, int descriptor);
void rename(int descriptor, std::string_view path);
void remove(int descriptor);
// The descriptor of the held folder of exactly this path, or -1.
int find(std::string_view path);
}  // namespace held_folders

// An open folder held under its path in that list for as long as this lives, so that every path inside it is found
// through its descriptor, as in an own folder.
class FolderHeldOpen {
public:
    FolderHeldOpen() = default;
    FolderHeldOpen(Descriptor folder, std::string_view path);
    FolderHeldOpen(const FolderHeldOpen&) = delete;
    FolderHeldOpen& operator=(FolderHeldOpen&& other) noexcept;
    ~FolderHeldOpen() { let_go(); }
    explicit operator bool() const { return static_cast<bool>(folder_); }
    int descriptor() const { return folder_.get(); }

private:
    void let_go();
    Descriptor folder_;
};

}  // namespace zyr
