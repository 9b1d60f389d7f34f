// The lock that keeps the user's other players off a game folder while one of them finishes, upgrades or first reads
// it: no two of them ever work on one game's files at once.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "foundation/ownfiles/descriptors.h"

namespace zyr {

// A lock on a game folder, held until this goes out of scope: taken at once, or, with a wait, as soon as another holder
// lets go within that time. It is two locks, and the folder may be upgraded in place only where both are held.
// - The lock of a file named after the folder's device and inode, `folder-DEVICE-INODE.lock`, in a folder that only
//   this user may enter: `ZYRKANTE/locks/` in the user's data folder, or where that cannot hold it, `zyrkante-locks/`
//   in the user's other private folder (open_private_base()). Nobody else can take it, so nobody else keeps the
//   user's players waiting. The file stays where it is; a player that holds its lock but finds that its name no longer
//   leads to it, as after a cleaner removed it, takes the lock again.
// - The lock of the game folder itself, which nothing can remove. A player whose lock file was removed while it held
//   it still holds this one, so another that made a new lock file meanwhile is kept out. The holder of the lock file
//   does not wait for it: where another process holds it, perhaps another user's, the folder is not held, and the game
//   is played from a copy, so nobody is kept from playing.
// Without a lock file, the folder's own lock is still waited for where it can be taken, so that the game is not read
// while another player moves its upgraded lumps in.
class FolderLock {
public:
    explicit FolderLock(std::string_view folder, std::chrono::milliseconds wait = {});
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // Both locks are held: nobody else works on the folder until this goes.
    bool held() const { return held_; }
    // Another player of the user held the lock file all the wait.
    bool held_elsewhere() const { return held_elsewhere_; }
    // Why the folder is not held, for the log; "" where it is.
    const std::string& reason() const { return reason_; }

private:
    bool take_lock_file(const std::string& name, std::chrono::steady_clock::time_point deadline);
    void take_folder_lock(std::chrono::steady_clock::time_point deadline);

    std::string folder_;
    Descriptor lock_file_;
    Descriptor folder_lock_;
    bool held_ = false;
    bool held_elsewhere_ = false;
    std::string reason_;
};

namespace slots {
// The moments at which the player takes a folder's lock: as it begins, right before it opens the lock file by name, as
// it finds one of the two locks held by another, once it holds the folder, and right before it lets go. The path is the
// lock file's, or else the game folder's. Tests hold the player there; by default nothing happens.
enum class LockStep { Taking, Opening, FoundHeld, Held, LettingGo };
extern void (*folder_lock_step)(LockStep step, std::string_view path);
}  // namespace slots

}  // namespace zyr
