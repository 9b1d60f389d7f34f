// An unlumped game is upgraded on a copy inside its folder, and what changed then takes the place of the old lumps. A
// player killed at any moment leaves the old game whole, or a finished copy that the next start puts in place.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/platform.h"

namespace zyr {

// Keeps other players off the folder until the lock that it returns goes, so that none reads the game half upgraded or
// takes this one's copy for an abandoned one; then does what finish_interrupted_upgrade() does. Another player that
// holds the folder is a fatal error, and nothing is touched.
std::unique_ptr<FolderLock> hold_folder_for_upgrade(const std::string& folder);

// Puts a finished copy in place, or throws away one that was never finished. Call before anything reads the game.
void finish_interrupted_upgrade(const std::string& folder);

// Runs `upgrade` with `workingdir` and `game` in a copy of the working folder, and then moves each lump that it added
// or changed into the folder. The copy's lumps share the game's data until they are opened for writing, where the
// file system allows. The upgrade adds and rewrites lumps, but removes none. A fatal error on the way leaves the folder
// as it was. Where no copy can be made, as on a full disk, `upgrade` runs on the folder itself, and the first file
// that it opens for writing, but the log, is a fatal error before it has changed anything.
void upgrade_on_copy(const std::function<void()>& upgrade);

// Removes the copy of an upgrade that a fatal error has ended. The program's shutdown calls it.
void discard_unfinished_upgrade();

// Forgets any copy, failure and unshared file of an upgrade, as at the start of the program; removes nothing.
void reset_upgrade_staging();

}  // namespace zyr
