// An unlumped game is upgraded on a copy inside its folder, and what changed then takes the place of the old lumps. A
// player killed at any moment leaves the old game whole, or a finished copy that the next start puts in place.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "upgrade/folderlock.h"

namespace zyr {

// Keeps the user's other players off the folder until the lock that it returns goes, so that none reads the game half
// upgraded or takes this one's copy for an abandoned one; then does what finish_interrupted_upgrade() does. Another
// player of the user that holds the folder is a fatal error, and nothing is touched. Only this user can take the lock,
// so nobody else who may read the folder keeps the game from being played. Where the lock cannot be had, as where no
// folder of the user's own can hold it, nothing of an upgrade's in the folder is touched, the log says why, and the
// game must be played from a copy (FolderLock::held()); one whose upgrade was interrupted stops with a message.
std::unique_ptr<FolderLock> hold_folder_for_upgrade(const std::string& folder);

// Puts a finished copy in place, or throws away one that was never finished. Call before anything reads the game. Only
// a copy whose record proves that an upgrade made it in this very folder is thrown away, and only one whose every
// listed file checks out, in the copy or already in the game, is finished, so that a copy of the game finishes as the
// original would. Anything else under their names, a file, a link or a folder, is left and logged; a finished copy
// whose record is whole but does not check out, where the game may hold some of its files already, is a fatal error
// that names it and moves nothing. Nothing is done in a folder that another user controls.
void finish_interrupted_upgrade(const std::string& folder);

// Runs `upgrade` on the working folder itself until it would open a file, but the log, for writing. A game that needs
// no change is so upgraded without a write: no copy, no second name, nothing in its folder changes. Otherwise `upgrade`
// runs again from the start with `workingdir` and `game` in a copy of the folder, made then, and each lump that it
// added or changed then moves into the folder. The copy's lumps share the game's data until they are opened for
// writing, where the file system allows. The upgrade adds and rewrites lumps, but removes none. A fatal error on the
// way leaves the folder as it was, and so does a lump that another program changed meanwhile. Where no copy can be
// made, as on a full disk, or anything stands under the name of the copy, that is a fatal error before anything has
// changed, and its message says what to do.
void upgrade_on_copy(const std::function<void()>& upgrade);

// Whether the player may write in the folder, as the system's rights tell, asked through the folder itself where the
// player holds it; nothing is made there to find out. False also for an unlumped game whose "archinym.lmp" is
// read-only, and for a folder that another user controls.
bool may_write_in(const std::string& folder);

// Removes the copy of an upgrade that a fatal error has ended. The program's shutdown calls it.
void discard_unfinished_upgrade();

// Forgets any copy of an upgrade and whether its files were unshared, as at the start of the program; removes nothing.
void reset_upgrade_staging();

}  // namespace zyr
