// Removing the player's own files and folders, under their exact names. Each folder is worked in through a descriptor
// that was opened without following a link, so a link met anywhere, or swapped in meanwhile, is removed as a link and
// what it leads to is left alone. A tree is entered only where the player made each folder in it: any other folder
// found there, one put in meanwhile too, is left with all that it holds, and logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/file.h"

namespace zyr {

// A file of the player's own kind that nobody holds locked goes, while this process holds its lock and the name still
// leads to it. Anything else is left, and never opened.
bool remove_if_unlocked(int folder, const std::string& name, std::string_view shown);
// Whether a folder met inside a tree that is being removed is the player's own, to be entered and emptied. Any other
// goes only where it is this user's, private and empty, as the player's own is before it can be told apart; else it
// stays, and the log names it.
using FolderTest = std::function<bool(int folder)>;
// Of this user's, private, and made by this process and held by it since (foundation/ownfiles/workingfolder.h).
bool made_by_this_process(int folder);

// Removes whatever stands at the name, a folder with what it holds, never following a link.
void remove_tree_at(int folder, const std::string& name, const std::string& shown);
// Unlinks what stands at the name, unless it is a folder: a link goes itself, wherever it leads. A failure other than
// a missing name is logged under `shown`. False where something other than a folder is still there.
bool unlink_unless_folder(int folder, const std::string& name, std::string_view shown);
// Removes what the held folder holds (all of it, or its files only) through its descriptor, and then its name through
// the folder that holds it, if the name still leads to it; else the name is left and logged. False where anything
// stayed.
bool remove_through(int descriptor, const std::string& path, bool whole_tree,
                    const FolderTest& players = made_by_this_process);

// Deletes the folder and all that it holds but its subfolders; a folder that holds one stays, which is logged.
// Anything else in the folder's place, a link too, is removed itself. Does nothing for "". A folder that the player
// holds (foundation/ownfolder.h) is emptied through its descriptor, and its name goes only while it still leads to it.
// Whether the name is gone; what stayed is logged once, where it stayed.
bool killdir(const OwnName& directory);
// Deletes the folder with what it holds, or anything else that stands at that name, in the same way.
bool remove_tree(const OwnName& folder);

// Whether the file of this name, without its folder, goes.
using NameTest = std::function<bool(std::string_view name)>;
// Deletes what the folder holds but its subfolders, where the name passes the test. The folder is the held one of that
// path, or else the one under the name itself, never one that a link leads to.
void remove_files(std::string_view folder, const NameTest& doomed);
// The one sweep of what a player that died left in a folder where others' files stand too, such as a game's folder
// played in place or a saves folder (docs/files.md). A file goes only where its name is of the player's unique
// temporary spelling (foundation/ownfiles/temporarynames.h), and it is, as remove_if_unlocked() sees it, a regular file
// of this user's with one link that nobody holds locked. Every other name stays, however much it looks like one of the
// player's: an old leftover costs space, a lost file costs a person's work. Nothing goes in a folder that another user
// controls. Gives the names of those that went.
std::vector<std::string> remove_abandoned_files(std::string_view folder);

}  // namespace zyr
