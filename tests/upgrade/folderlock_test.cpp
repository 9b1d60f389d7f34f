// The lock of a game folder: one player of the user at a time, in a folder that only the user may enter, and never two
// at once where a cleaner removed the lock file or no folder can hold it.

#include "upgrade/folderlock.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/ownership.h"
#include "foundation/paths.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

constexpr gid_t SharedGroup = 4242421;  // No account has it, so it is nobody's private group.

fs::path home() {
    return environment_variable("HOME");
}

fs::path data_locks() {
    return home() / ".local/share/ZYRKANTE/locks";
}

fs::perms rights_of(const fs::path& folder) {
    return fs::symlink_status(folder).permissions() & fs::perms::mask;
}

// The lock files in a folder.
std::vector<std::string> lock_files_in(const fs::path& folder) {
    std::vector<std::string> names;
    if (!fs::is_directory(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

// What the player does at the step, for as long as it is set: once, at the first step of that kind.
std::optional<slots::LockStep> act_at;
std::function<void()> action;

void act(slots::LockStep step, std::string_view /*path*/) {
    if (step != act_at || !action) return;
    act_at.reset();
    std::exchange(action, {})();
}

class FolderLocks : public testing::Test {
protected:
    FolderLocks() { fs::create_directory("game"); }
    ~FolderLocks() override {
        act_at.reset();
        action = {};
    }

    ScopedValue<void (*)(slots::LockStep, std::string_view)> seam{slots::folder_lock_step, act};
    ScopedVariable runtime{"XDG_RUNTIME_DIR", std::nullopt};
    ScopedVariable data{"XDG_DATA_HOME", std::nullopt};
};

// Another holder keeps the lock until the test lets go of it, at the moment the waiting player has begun to wait.
TEST_F(FolderLocks, OnePlayerHoldsTheFolderAndASecondWaitsForIt) {
    auto first = std::make_unique<FolderLock>("game");
    ASSERT_TRUE(first->held()) << first->reason();
    const FolderLock refused("game");
    EXPECT_FALSE(refused.held());
    EXPECT_TRUE(refused.held_elsewhere());

    act_at = slots::LockStep::FoundHeld;
    action = [&] { first.reset(); };
    const FolderLock waited("game", std::chrono::minutes(1));
    EXPECT_EQ(first, nullptr) << "it did not wait";
    EXPECT_TRUE(waited.held()) << waited.reason();
    EXPECT_EQ(lock_files_in(data_locks()).size(), 1U);
}

// The player makes the folders of the locks 0700 itself, and then uses them, whatever the umask and the group that it
// gives.
TEST_F(FolderLocks, TheFoldersOfTheLocksArePrivateWhateverTheUmask) {
    const bool root = geteuid() == 0;
    // The shared group comes last, since only root may play it.
    for (const bool shared_group : {false, true}) {
        SCOPED_TRACE(shared_group ? "a shared primary group" : "the user's own group");
        if (shared_group && !root) GTEST_SKIP() << "only root may play a user whose primary group is shared";
        fs::remove_all(home() / ".local");
        in_own_process([&] {
            umask(002);
            if (shared_group) {
                ASSERT_EQ(setegid(SharedGroup), 0);
            }
            const FolderLock lock("game");
            EXPECT_TRUE(lock.held()) << lock.reason();
        });
        EXPECT_EQ(rights_of(home() / ".local/share/ZYRKANTE"), fs::perms::owner_all);
        EXPECT_EQ(rights_of(data_locks()), fs::perms::owner_all);
        EXPECT_EQ(lock_files_in(data_locks()).size(), 1U);
    }
}

// An earlier start may have made ZYRKANTE/ 0775 with the user's private group under umask 002: that is the user's
// alone, and still used.
TEST_F(FolderLocks, AnEarlierFolderOfTheUsersPrivateGroupIsStillUsed) {
    if (!is_private_group(getegid())) GTEST_SKIP() << "the test's group is not a private one";
    fs::remove_all(home() / ".local");
    fs::create_directories(data_locks());
    fs::permissions(data_locks(), fs::perms::owner_all);
    fs::permissions(data_locks().parent_path(),
                    fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read | fs::perms::others_exec);
    const FolderLock lock("game");
    EXPECT_TRUE(lock.held()) << lock.reason();
    EXPECT_EQ(lock_files_in(data_locks()).size(), 1U);
}

// Where the data folder cannot hold the lock, it is taken in the user's other private folder, and every player of the
// user finds it there; where neither can, the folder is not held, and the reason says why.
TEST_F(FolderLocks, WhereTheDataFolderCannotHoldItThePrivateFolderDoes) {
    const struct {
        std::string_view what;
        std::function<void()> spoil;
    } data_folders[] = {
        {"XDG_DATA_HOME is a file",
         [] {
             make_file("data", "a file");
             setenv("XDG_DATA_HOME", absolute_path("data").c_str(), 1);
         }},
        {"ZYRKANTE/ may be written by all",
         [] {
             fs::create_directories(home() / ".local/share/ZYRKANTE");
             fs::permissions(home() / ".local/share/ZYRKANTE", fs::perms::all);
         }},
        {"locks/ may be entered by all",
         [] {
             fs::create_directories(data_locks());
             fs::permissions(data_locks(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
         }},
    };
    const fs::path runtime = fs::absolute("runtime");
    for (const auto& [what, spoil] : data_folders) {
        for (const bool runtime_folder : {true, false}) {
            SCOPED_TRACE(fmt::format("{}, {}", what, runtime_folder ? "a runtime folder" : "no runtime folder"));
            fs::remove_all(home() / ".local");
            fs::remove_all(home() / ".cache");
            fs::remove_all(runtime);
            fs::remove_all("data");
            unsetenv("XDG_DATA_HOME");
            spoil();
            if (runtime_folder) {
                fs::create_directory(runtime);
                fs::permissions(runtime, fs::perms::owner_all);
                setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            } else {
                unsetenv("XDG_RUNTIME_DIR");
            }
            const fs::path kept_in =
                runtime_folder ? runtime / "zyrkante-locks" : home() / ".cache/zyrkante/zyrkante-locks";
            {
                const FolderLock lock("game");
                EXPECT_TRUE(lock.held()) << lock.reason();
                EXPECT_EQ(lock_files_in(kept_in).size(), 1U);
                EXPECT_EQ(rights_of(kept_in), fs::perms::owner_all);
                EXPECT_TRUE(FolderLock("game").held_elsewhere());
            }
            fs::permissions(kept_in, fs::perms::owner_all | fs::perms::others_exec);
            const FolderLock nowhere("game");
            EXPECT_FALSE(nowhere.held());
            EXPECT_FALSE(nowhere.held_elsewhere());
            EXPECT_THAT(nowhere.reason(), HasSubstr("no folder of the user's own can hold its lock"));
            EXPECT_THAT(nowhere.reason(), HasSubstr(kept_in.native() + " is not the user's alone"));
        }
    }
}

// A cleaner removes the lock file while the first player holds it. The next player makes a new one and locks it, but
// the folder itself is still held: it is kept out, and told so.
TEST_F(FolderLocks, ALockFileRemovedWhileHeldKeepsTheNextPlayerOut) {
    const FolderLock first("game");
    ASSERT_TRUE(first.held());
    const std::vector<std::string> files = lock_files_in(data_locks());
    ASSERT_EQ(files.size(), 1U);
    fs::remove(data_locks() / files[0]);

    const FolderLock second("game");
    EXPECT_FALSE(second.held());
    EXPECT_FALSE(second.held_elsewhere());
    EXPECT_THAT(second.reason(), HasSubstr("holds the lock of the folder itself"));
}

// A cleaner removes the lock file while a player waits for it. Once the holder lets go, the waiting player holds a file
// that no later player finds: it takes the lock again under the name, so a third one finds it held there.
TEST_F(FolderLocks, ALockFileRemovedAsItIsTakenIsTakenAgain) {
    auto first = std::make_unique<FolderLock>("game");
    ASSERT_TRUE(first->held());
    act_at = slots::LockStep::FoundHeld;
    action = [&] {
        for (const std::string& file : lock_files_in(data_locks())) fs::remove(data_locks() / file);
        first.reset();
    };
    take_log();
    const FolderLock second("game", std::chrono::minutes(1));
    ASSERT_EQ(first, nullptr) << "it did not wait";
    EXPECT_TRUE(second.held()) << second.reason();
    EXPECT_THAT(log_text(), HasSubstr("was removed or replaced as its lock was taken; taking the lock again"));
    EXPECT_EQ(lock_files_in(data_locks()).size(), 1U);
    EXPECT_TRUE(FolderLock("game").held_elsewhere());
}

}  // namespace
}  // namespace zyr
