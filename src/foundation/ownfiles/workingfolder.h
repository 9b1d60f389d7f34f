// The player's working folder: a new private folder for each run, under a name that nobody else can guess, and the
// marks by which a later start tells what a player that did not finish left in one, and removes only that.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "foundation/ownfiles/descriptors.h"

namespace zyr {

// Creates a new folder that only this user can enter, and returns its absolute name with a trailing slash. It is a
// fatal error if there is nowhere to put it. The folder is held and locked until the program ends or removes it with
// killdir() (foundation/fileutil.h), so everything under its name is found through its descriptor. A candidate place
// that cannot take it, for whatever reason, gives way to the next, and the log says why.
std::string acquiretempdir();
// Makes the working folder again where it has vanished, private, held, locked and marked as acquiretempdir() made it.
// False, logged, where it cannot be made.
bool remake_working_folder(const std::string& folder);

// Whether the name, without its folder, is one that acquiretempdir() gives: "zyrkante", the date and time in 14
// digits, a full stop, a random number from the system's random source in 20 digits, and ".tmp".
bool is_temporary_folder_name(std::string_view name);

// A folder of the user's own that no other user controls, held open: where working folders, and the lock of a game's
// upgrade, may be made.
struct PrivateFolder {
    Descriptor folder;
    std::string path;
};
// The runtime folder where it is the user's and not shared, else a private folder in the user's cache, made where it
// is missing. None, logged, where neither can be had.
std::optional<PrivateFolder> open_private_base();
// The path of that folder, for files that must not stand where other users could reach them; "" where there is none.
std::string users_private_folder();
// The folder itself ("." for ""), asked through its descriptor, where no other user controls what stands in it; else
// the user's private folder, which may be "". The log says why.
std::string unshared_folder_or_private(const std::string& folder);

// The records by which a working folder says what in it is the player's: an empty file in the working folder, named
// after the inode of each folder that the player made in it, the working folder itself included. The name appears
// whole or not at all, so a player killed at any moment leaves a folder either recorded or not.
inline constexpr std::string_view WorkingFolderMark = ".made-by-zyrkante-";
std::string mark_name(ino_t folder);

// Tells the working folders of this process that the player has just made the open folder at that path, so that a
// later start may remove it with the rest where this player does not finish. Nothing for a folder outside them.
void record_made_folder(int folder, const std::string& path);
// Whether the open folder is the player's own, to be entered and emptied as a tree is removed: this user's, private,
// and made by this process and held by it since, or recorded in the open working folder `records` (-1 for none).
bool is_players_folder(int folder, int records);

}  // namespace zyr
