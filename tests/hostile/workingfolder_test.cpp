// The player's working folder: where it is made, what a start sweeps of those that others left, and how it is made
// again when it has gone between two games.

#include "foundation/ownfiles/workingfolder.h"

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "app/gamechoice.h"
#include "foundation/cmdline.h"
#include "foundation/globals.h"
#include "foundation/ownfiles/descriptors.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/ownfolder.h"
#include "foundation/paths.h"
#include "gamekit/gamebuilder.h"
#include "support/fullmount.h"
#include "support/linkrace.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

mode_t rights_of(const std::string& folder) {
    struct stat status {};
    return lstat(folder.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

bool locked_elsewhere(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    const bool locked = flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(descriptor);
    return locked;
}

TEST(WorkingFolder, OneThatHasGoneIsMadeAgainPrivateAndLocked) {
    const std::string game = GameBuilder().write_archive(absolute_path("quest.rpg"));
    in_own_process([&] {
        const std::string gone = absolute_path("gone") + "/";
        tmpdir = gone;
        cmdline_args = {game};
        choose_game();
        EXPECT_EQ(rights_of(tmpdir), 0700U);
        EXPECT_TRUE(locked_elsewhere(tmpdir));
        EXPECT_EQ(rights_of(workingdir), 0700U) << workingdir;
    });
}

// A name that the player could give a working folder, the n-th of a start in the year 2000.
fs::path working_folder_name(const fs::path& folder, int number) {
    return folder / fmt::format("zyrkante20000101000000.{:020}.tmp", number);
}

// The record, in the working folder, of a folder that the player made in it, or of the working folder itself.
void record(const fs::path& working, const fs::path& folder) {
    struct stat status {};
    ASSERT_EQ(lstat(folder.c_str(), &status), 0) << folder;
    make_file((working / mark_name(status.st_ino)).native());
}

bool holds_a_mark(const fs::path& folder) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().filename().native().starts_with(WorkingFolderMark)) return true;
    }
    return false;
}

// A folder under a name that the player gives its working folders, as a player that died leaves one, or not.
struct Leftover {
    std::string_view what;
    enum class Mark { None, Own, Copied } mark;
    fs::perms rights;
    bool locked;  // By a player that still runs.
    bool empty;
    bool removed;
};

constexpr fs::perms Private = fs::perms::owner_all;
constexpr Leftover Leftovers[] = {
    {"a dead player's", Leftover::Mark::Own, Private, false, false, true},
    {"a running player's", Leftover::Mark::Own, Private, true, false, false},
    {"one without the mark", Leftover::Mark::None, Private, false, false, false},
    {"one open to read", Leftover::Mark::Own, Private | fs::perms::group_read | fs::perms::others_read, false, false,
     false},
    {"a copy of a dead player's, with the mark of the folder it was copied from", Leftover::Mark::Copied, Private,
     false, false, false},
    {"an empty one, as a player killed before its mark leaves it", Leftover::Mark::None, Private, false, true, true},
    {"an empty one that a running player has not marked yet", Leftover::Mark::None, Private, true, true, false},
    {"an empty one open to read", Leftover::Mark::None, Private | fs::perms::others_read, false, true, false},
};

// The user's own things, renamed to a working folder's name, stay; so does all else that the player did not mark.
TEST(WorkingFolder, AStartRemovesOnlyTheMarkedPrivateOnesThatNobodyHolds) {
    const fs::path temporary = fs::absolute("tmp");
    std::vector<std::pair<const Leftover*, fs::path>> left;
    std::vector<Descriptor> locks;
    int number = 10;
    for (const Leftover& leftover : Leftovers) {
        const fs::path folder = working_folder_name(temporary, number++);
        fs::create_directories(folder);
        if (!leftover.empty) make_file((folder / "lump.gen").native(), "left");
        if (leftover.mark == Leftover::Mark::Own) record(folder, folder);
        if (leftover.mark == Leftover::Mark::Copied) record(folder, temporary);
        fs::permissions(folder, leftover.rights);
        if (leftover.locked) {
            locks.emplace_back(open(folder.c_str(), O_RDONLY | O_DIRECTORY));
            ASSERT_EQ(flock(locks.back().get(), LOCK_EX | LOCK_NB), 0);
        }
        left.emplace_back(&leftover, folder);
    }
    // Marked as the player's, but under the name that earlier versions gave, which others could guess.
    const fs::path earlier = temporary / "zyrkante20000101000000.1.tmp";
    make_file((earlier / "lump.gen").native(), "left");
    record(earlier, earlier);
    fs::permissions(earlier, Private);
    in_own_process([&] {
        setenv("TMPDIR", temporary.c_str(), 1);
        tmpdir = acquiretempdir();
        EXPECT_TRUE(is_temporary_folder_name(fs::path(tmpdir).parent_path().filename().native())) << tmpdir;
        EXPECT_TRUE(holds_a_mark(tmpdir));
    });
    for (const auto& [leftover, folder] : left) {
        EXPECT_EQ(fs::exists(folder), !leftover->removed) << leftover->what;
        if (!leftover->removed && !leftover->empty) {
            EXPECT_TRUE(fs::exists(folder / "lump.gen")) << leftover->what;
        }
    }
    EXPECT_TRUE(fs::exists(earlier / "lump.gen"));
}

// A dead player's working folder is removed with the folders that it recorded as it made them, whatever they hold;
// a folder that it did not record, even the user's own and private one, stays with all that it holds.
TEST(WorkingFolder, ADeadPlayersFolderIsEnteredOnlyWhereItRecordedTheFolder) {
    const fs::path temporary = fs::absolute("tmp");
    const fs::path dead = working_folder_name(temporary, 1);
    make_file((dead / "playing.tmp/upgrading.tmp/lump.gen").native(), "the player's");
    make_file((dead / "users/notes.txt").native(), "the user's");
    for (const fs::path& folder : {dead, dead / "playing.tmp", dead / "playing.tmp/upgrading.tmp", dead / "users"}) {
        fs::permissions(folder, Private);
        if (folder != dead / "users") record(dead, folder);
    }
    in_own_process([&] {
        setenv("TMPDIR", temporary.c_str(), 1);
        take_log();
        tmpdir = acquiretempdir();
        EXPECT_THAT(take_log(), HasSubstr("Left " + (dead / "users").native() + " with all that it holds"));
    });
    EXPECT_FALSE(fs::exists(dead / "playing.tmp"));
    EXPECT_EQ(contents_of((dead / "users/notes.txt").native()), "the user's");
}

// What another process puts under a recorded folder's name just before the removal enters it is somebody else's: it
// keeps every entry, at each level of the tree.
TEST(WorkingFolder, ARealFolderExchangedUnderADeadPlayersSubfolderKeepsEveryEntry) {
    for (const std::string_view target : {"playing.tmp", "playing.tmp/upgrading.tmp"}) {
        SCOPED_TRACE(target);
        const fs::path here = fs::absolute(fmt::format("at {}", fs::path(target).filename().native()));
        const fs::path temporary = here / "tmp";
        const fs::path dead = working_folder_name(temporary, 1);
        make_file((dead / "playing.tmp/upgrading.tmp/lump.gen").native(), "the player's");
        for (const fs::path& folder : {dead, dead / "playing.tmp", dead / "playing.tmp/upgrading.tmp"}) {
            fs::permissions(folder, Private);
            record(dead, folder);
        }
        const fs::path witness = make_witness(here / "witness");
        fs::permissions(witness, Private);  // As private as the player's own.
        auto before = folder_state(witness);
        before.erase(".");  // Its own times change as it is renamed.
        in_own_process([&] {
            setenv("TMPDIR", temporary.c_str(), 1);
            const FolderExchange exchange(
                slots::FolderStep::Entering, [&](const fs::path& path) { return path == dead / target; }, witness);
            tmpdir = acquiretempdir();
            EXPECT_EQ(exchange.exchanged_at(), dead / target);
        });
        auto after = folder_state(dead / target);
        after.erase(".");
        EXPECT_EQ(after, before);
    }
}

// Where other users may rename what stands in the folder for temporary files, they could put the user's own things
// under a working folder's name; the player makes its own in a private folder of the user's instead.
TEST(WorkingFolder, ASharedFolderForTemporaryFilesIsPassedOverAndNotSwept) {
    const fs::path shared = fs::absolute("shared");
    const fs::path leftover = working_folder_name(shared, 1);
    fs::create_directories(leftover);
    record(leftover, leftover);
    fs::permissions(leftover, fs::perms::owner_all);
    fs::permissions(shared, fs::perms::all);  // Without the sticky bit.
    in_own_process([&] {
        setenv("TMPDIR", shared.c_str(), 1);
        setenv("HOME", fs::absolute("home").c_str(), 1);
        unsetenv("XDG_RUNTIME_DIR");
        fs::create_directory("home");
        take_log();
        tmpdir = acquiretempdir();
        EXPECT_THAT(tmpdir, testing::StartsWith(fs::absolute("home/.cache/zyrkante").native()));
        EXPECT_EQ(rights_of(tmpdir), 0700U);
        EXPECT_EQ(rights_of(fs::absolute("home/.cache/zyrkante")), 0700U);
        EXPECT_TRUE(locked_elsewhere(tmpdir));
        EXPECT_THAT(take_log(), HasSubstr(fmt::format("Not making the working folder in {}: other users may rename",
                                                      shared.native())));
    });
    EXPECT_TRUE(holds_a_mark(leftover));
}

// What stands at a place where the working folder might be made, or the place itself.
enum class Place { Missing, File, SharedFolder, UsersLink, PrivateFolder };

void make_place(const fs::path& path, Place place) {
    if (place == Place::File) make_file(path.native(), "the user's");
    if (place == Place::SharedFolder || place == Place::PrivateFolder) fs::create_directories(path);
    if (place == Place::SharedFolder) fs::permissions(path, fs::perms::all);  // Without the sticky bit.
    if (place == Place::PrivateFolder) fs::permissions(path, Private);
    if (place == Place::UsersLink) {
        fs::create_directories(path.parent_path() / "elsewhere");
        fs::permissions(path.parent_path() / "elsewhere", Private);
        fs::create_directory_symlink(path.parent_path() / "elsewhere", path);
    }
}

// The places tried for the working folder, each as it stands, and where it must be made.
struct Places {
    std::string_view what;
    Place temporary;  // TMPDIR.
    Place runtime;    // XDG_RUNTIME_DIR.
    Place cache;      // ~/.cache/zyrkante.
    std::string_view made_in;
    std::string_view passed_over;  // With the reason that the log gives.
};

constexpr Places PlacesThatGiveWay[] = {
    {"a missing TMPDIR", Place::Missing, Place::Missing, Place::Missing, "next", "tmp: No such file or directory"},
    {"a TMPDIR that is a file", Place::File, Place::Missing, Place::Missing, "next", "tmp: Not a directory"},
    {"a shared TMPDIR", Place::SharedFolder, Place::PrivateFolder, Place::Missing, "runtime",
     "tmp: other users may rename what stands in it"},
    {"a shared runtime folder", Place::SharedFolder, Place::SharedFolder, Place::Missing, "home/.cache/zyrkante",
     "runtime: other users may rename what stands in it"},
    {"a cache folder that is the user's link", Place::SharedFolder, Place::Missing, Place::UsersLink, "next",
     "home/.cache/zyrkante: it is a link, which the player does not follow there"},
    {"a cache folder that is a file", Place::SharedFolder, Place::Missing, Place::File, "next",
     "home/.cache/zyrkante: it is not a folder"},
};

// Every place that cannot take the working folder gives way to the next, the user's own private ones too, and the log
// says why, truly.
TEST(WorkingFolder, APlaceThatCannotTakeItGivesWayToTheNextWithItsReason) {
    for (const Places& places : PlacesThatGiveWay) {
        SCOPED_TRACE(places.what);
        const fs::path here = fs::absolute(std::string(places.what));
        fs::create_directories(here / "home/.cache");
        make_place(here / "tmp", places.temporary);
        make_place(here / "runtime", places.runtime);
        make_place(here / "home/.cache/zyrkante", places.cache);
        fs::create_directories(here / "next");
        in_own_process([&] {
            setenv("TMPDIR", (here / "tmp").c_str(), 1);
            setenv("TEMP", (here / "next").c_str(), 1);
            unsetenv("TMP");
            setenv("XDG_RUNTIME_DIR", (here / "runtime").c_str(), 1);
            setenv("HOME", (here / "home").c_str(), 1);
            take_log();
            tmpdir = acquiretempdir();
            EXPECT_EQ(fs::path(tmpdir).parent_path().parent_path(), here / std::string(places.made_in));
            const std::string log = take_log();
            EXPECT_THAT(log, HasSubstr(fmt::format("Not making the working folder in {}/{}", here.native(),
                                                   places.passed_over)));
            EXPECT_THAT(log, Not(HasSubstr("not the user's own")));
        });
    }
}

// A runtime folder of another user's, or a place with no room left, gives way too.
TEST(WorkingFolder, AFullPlaceOrAnotherUsersGivesWayToTheNextWithItsReason) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may mount a full file system or act for another user";
    constexpr uid_t Other = 4321;
    const fs::path runtime = fs::absolute("runtime");
    const fs::path next = fs::absolute("next");
    fs::create_directories(next);
    {
        const FolderWithoutInodes full(fs::absolute("full"), geteuid());
        if (full.unavailable()) GTEST_SKIP() << *full.unavailable();
        in_own_process([&] {
            setenv("TMPDIR", fs::absolute("full").c_str(), 1);
            setenv("TEMP", next.c_str(), 1);
            take_log();
            tmpdir = acquiretempdir();
            EXPECT_EQ(fs::path(tmpdir).parent_path().parent_path(), next);
            EXPECT_THAT(take_log(), HasSubstr(fmt::format("Not making the working folder in {}: no space left",
                                                          fs::absolute("full").native())));
        });
    }
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::all);
    ASSERT_EQ(chown(runtime.c_str(), Other, Other), 0);
    in_own_process([&] {
        setenv("TMPDIR", fs::absolute("shared").c_str(), 1);
        make_place(fs::absolute("shared"), Place::SharedFolder);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("HOME", fs::absolute("home").c_str(), 1);
        fs::create_directories("home");
        take_log();
        tmpdir = acquiretempdir();
        EXPECT_THAT(tmpdir, testing::StartsWith(fs::absolute("home/.cache/zyrkante").native()));
        EXPECT_THAT(take_log(), HasSubstr(fmt::format("Not making the working folder in {}: it belongs to another user",
                                                      runtime.native())));
    });
}

}  // namespace
}  // namespace zyr
