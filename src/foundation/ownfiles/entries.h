// Linking, renaming and copying an entry at a place that heldfolders.h found, as every file routine does there.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "foundation/ownfiles/heldfolders.h"

namespace zyr {

class File;
class OwnName;

// A second name for a regular file that is itself no link.
bool link_regular_file(std::string_view source, int folder, const std::string& name);
// Where the file system cannot rename without replacing, a file is given its new name as a second one.
bool rename_without_replacing(const Location& from, const Location& to);
// A file that grows while it is copied is copied to the length that it had.
bool copy_whole(File& from, File& to);
// Those whom the source does not let read it may not read its copy either, whatever a link led to. The owner keeps
// the right to read and write it.
bool keep_as_private(const File& copy, const struct stat& source);
// Renames over what stands at the place, found as the caller's rule says.
bool rename_over(const OwnName& from, const Location& to);

}  // namespace zyr
