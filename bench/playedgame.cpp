/*
 * Plays a game in a temporary folder of its own, after saving the caller's state, and restores
 * that state once the game has ended.
 */
#include "playedgame.h"

#include <filesystem>

#include "foundation/globals.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/workingfolder.h"

namespace zyr {

PlayedGame::PlayedGame(const TestGame& game)
    : start_folder_(current_folder()),
      folder_(acquiretempdir()),
      tmpdir_before_(std::exchange(tmpdir, folder_)),
      slots_before_(slot_references()) {
    running_.emplace(game.write_archive(folder_ + "game.rpg"));
}

PlayedGame::~PlayedGame() {
    // The game ends first, while its folder still exists.
    running_.reset();
    change_folder(start_folder_);
    std::filesystem::remove_all(folder_);
    tmpdir = tmpdir_before_;
    slot_references() = slots_before_;
}

}  // namespace zyr
