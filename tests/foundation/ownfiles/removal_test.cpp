#include "foundation/ownfiles/removal.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <filesystem>

#include "foundation/file.h"
#include "foundation/ownfiles/descriptors.h"
#include "foundation/ownfiles/ownfolder.h"
#include "foundation/ownfiles/temporarynames.h"
#include "foundation/paths.h"
#include "support/linkrace.h"
#include "support/standins.h"
#include "support/testfiles.h"

namespace {

// When the removal opens the folder of this name, to work in it, a link to this target takes the folder's place:
// just before the opening, or just after it.
struct Swap {
    std::string name;
    std::string target;
    bool after_opening = false;
};
Swap swap_on_opening;

void swap_in_link(int folder, const char* name) {
    const Swap swap = std::exchange(swap_on_opening, {});
    renameat(folder, name, AT_FDCWD, "aside");
    symlinkat(swap.target.c_str(), folder, name);
}

}  // namespace

// Stands in front of the system's own, so that a test can swap a link in for a folder at the moments when the
// removal could be misled by it.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int openat(int folder, const char* name, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = zyr::mode_argument(flags, arguments);
    va_end(arguments);
    static const auto real = zyr::system_function<int(int, const char*, int, ...)>("openat");
    const bool swapping = !swap_on_opening.name.empty() && swap_on_opening.name == name;
    if (swapping && !swap_on_opening.after_opening) swap_in_link(folder, name);
    const int opened = real(folder, name, flags, mode);
    if (swapping && swap_on_opening.after_opening) swap_in_link(folder, name);
    return opened;
}

namespace zyr {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using Files = std::map<std::string, std::string>;

// What a removal must never touch, with something in each of the places where a removal might reach.
const Files Witness = {{"kept", "mine"}, {".hidden", "mine too"}, {"sub/deep", "and this"}};

void make_witness() {
    for (const auto& [name, bytes] : Witness) make_file("outside/" + name, bytes);
}

bool exists(const std::string& name) {
    return fs::exists(fs::symlink_status(name));
}

// Folders that the player makes, in this order, each as its own, and holds for as long as what this gives lives: the
// only ones that a removal of a tree enters.
std::vector<OwnFolder> make_players_folders(std::initializer_list<std::string> folders) {
    std::vector<OwnFolder> made;
    for (const std::string& folder : folders) {
        fs::create_directories(fs::path(folder).parent_path());
        made.push_back(OwnFolder::make(OwnName(folder)));
        EXPECT_TRUE(made.back()) << folder;
    }
    return made;
}

TEST(Removal, ALinkAnywhereInATreeIsRemovedAndNeverEntered) {
    make_witness();
    const std::string outside = absolute_path("outside");
    const std::vector<OwnFolder> players = make_players_folders({"tree/a", "tree/a/b"});
    make_file("tree/a/b/file");
    make_file("tree/.hidden");
    for (const std::string link : {"tree/folder", "tree/a/folder", "tree/a/b/folder"}) {
        fs::create_directory_symlink(outside, link);
    }
    fs::create_symlink(outside + "/kept", "tree/a/file");
    fs::create_symlink("nowhere", "tree/a/b/dangling");
    ASSERT_EQ(mkfifo("tree/a/pipe", 0600), 0);
    fs::create_directory_symlink(outside, "link");

    remove_tree(OwnName("tree/"));
    remove_tree(OwnName("link"));
    remove_tree(OwnName("missing"));
    EXPECT_FALSE(exists("tree"));
    EXPECT_FALSE(exists("link"));
    EXPECT_EQ(files_below("outside"), Witness);
    EXPECT_EQ(log_text(), "");
}

// The subfolder is left, and so the folder too.
TEST(Removal, KilldirTakesAllButSubfoldersAndNeverEntersALink) {
    make_witness();
    const std::string outside = absolute_path("outside");
    make_file("d/file");
    make_file("d/.hidden");
    make_file("d/sub/file");
    fs::create_directory_symlink(outside, "d/folder");
    fs::create_symlink(outside + "/kept", "d/link");
    fs::create_directory_symlink(outside, "link");

    killdir(OwnName("d"));
    killdir(OwnName("link"));
    EXPECT_THAT(folder_entries("d"), ElementsAre("sub"));
    EXPECT_EQ(files_below("d"), (Files{{"sub/file", ""}}));
    EXPECT_FALSE(exists("link"));
    EXPECT_EQ(files_below("outside"), Witness);
    EXPECT_EQ(log_text(), "Could not rmdir(d): Directory not empty\n");
}

// A folder of the player's own is removed by its name as written. One that differs only in case is somebody else's,
// even if it is a link that leads outside.
TEST(Removal, OnlyTheExactNameIsRemoved) {
    make_witness();
    fs::create_directory("game");
    fs::create_directory_symlink(absolute_path("outside"), "game/UPGRADING.TMP");
    killdir(OwnName("game/upgrading.tmp"));
    remove_tree(OwnName("game/upgrading.tmp"));
    EXPECT_TRUE(exists("game/UPGRADING.TMP"));
    EXPECT_EQ(files_below("outside"), Witness);
}

// Each level is opened without following a link, and worked in through what was opened: a link that takes a
// folder's place before the opening is removed as a link, and one that takes it after is left, with its name, and
// logged.
TEST(Removal, ALinkSwappedInForAFolderIsRemovedNotFollowed) {
    const struct {
        std::string_view what;
        bool (*remove)(const OwnName&);
        std::string folder;
        bool after_opening;
    } cases[] = {
        {"a tree's top", remove_tree, "tree", false},    {"a tree's top, once open", remove_tree, "tree", true},
        {"a folder in a tree", remove_tree, "b", false}, {"a folder in a tree, once open", remove_tree, "b", true},
        {"killdir's folder", killdir, "tree", false},    {"killdir's folder, once open", killdir, "tree", true},
    };
    for (const auto& [what, remove, folder, after_opening] : cases) {
        SCOPED_TRACE(what);
        for (const char* name : {"tree", "outside", "aside"}) fs::remove_all(name);
        make_witness();
        const std::vector<OwnFolder> players = make_players_folders({"tree/a", "tree/a/b", "tree/a/b/c"});
        make_file("tree/a/b/c/file");
        make_file("tree/file");
        swap_on_opening = {.name = folder, .target = absolute_path("outside"), .after_opening = after_opening};

        take_log();
        remove(OwnName("tree"));
        EXPECT_TRUE(swap_on_opening.name.empty()) << "The folder was never opened";
        EXPECT_EQ(exists("tree"), after_opening);
        if (after_opening) {
            EXPECT_THAT(take_log(), HasSubstr("it no longer leads to the folder that was emptied"));
        }
        EXPECT_EQ(files_below("outside"), Witness);
    }
}

// A folder in a tree that the player did not make is somebody else's, whatever its owner, and keeps all that it holds;
// but one that is private and empty, as the player's own is until it can be told apart, goes, since nothing goes
// with it.
TEST(Removal, ATreeIsEnteredOnlyWhereThePlayerMadeTheFolder) {
    const struct {
        std::string_view what;
        fs::perms rights;
        bool empty;
        bool removed;
    } cases[] = {
        {"a private folder of the user's", fs::perms::owner_all, false, false},
        {"an empty private one", fs::perms::owner_all, true, true},
        {"an empty one that others may read", fs::perms::owner_all | fs::perms::others_read, true, false},
    };
    for (const auto& [what, rights, empty, removed] : cases) {
        SCOPED_TRACE(what);
        fs::remove_all("tree");
        const std::vector<OwnFolder> players = make_players_folders({"tree/mine"});
        make_file("tree/mine/file");
        fs::create_directories("tree/mine/users");
        if (!empty) make_file("tree/mine/users/notes.txt", "the user's");
        fs::permissions("tree/mine/users", rights);
        take_log();
        EXPECT_EQ(remove_tree(OwnName("tree")), removed);
        EXPECT_EQ(exists("tree/mine/users"), !removed);
        EXPECT_FALSE(exists("tree/mine/file"));
        if (!empty) {
            EXPECT_EQ(contents_of("tree/mine/users/notes.txt"), "the user's");
        }
        if (!removed) {
            EXPECT_THAT(take_log(), HasSubstr("Left tree/mine/users with all that it holds"));
        }
    }
}

// Another process exchanges a real folder, private and the user's, with a folder of the tree just before the removal
// opens it, at each level: the removal finds that it did not make what it opened, and leaves it whole.
TEST(Removal, ARealFolderExchangedUnderAnySubfolderKeepsEveryEntry) {
    for (const std::string target : {"tree/a", "tree/a/b"}) {
        SCOPED_TRACE(target);
        for (const char* name : {"tree", "witness"}) fs::remove_all(name);
        const fs::path witness = zyr::make_witness(absolute_path("witness"));
        fs::permissions(witness, fs::perms::owner_all);  // As private as the player's own.
        auto before = folder_state(witness);
        before.erase(".");  // Its own times change as it is renamed.
        {
            const std::vector<OwnFolder> players = make_players_folders({"tree/a", "tree/a/b"});
            make_file("tree/a/b/file");
            const FolderExchange exchange(
                slots::FolderStep::Entering, [&](const fs::path& path) { return path == fs::path(target); }, witness);
            EXPECT_FALSE(remove_tree(OwnName("tree")));
            ASSERT_EQ(exchange.exchanged_at(), fs::path(target));
        }  // Then the names inside are no longer found through the player's folders.
        auto after = folder_state(target);
        after.erase(".");
        EXPECT_EQ(after, before);
    }
}

bool ends_in_tmp(std::string_view name) {
    return name.ends_with(".tmp");
}

// The name of a leftover of the player's own in the folder: of its unique temporary spelling.
std::string leftover(std::string_view folder, std::string_view stem) {
    return join_path(folder, unique_temporary_spelling(stem));
}

// What another process may be writing, or what is not the player's to take, is left by the sweep of a folder in which
// others may write: only a name of the player's unique spelling goes, where it is a regular file of this user's, with
// one name, that nobody holds locked.
TEST(Sweeps, TakeOnlyTheUsersOwnUnlockedFilesWithOneName) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user, whose file must stay";
    make_witness();
    const std::string left = leftover("d", "left");
    const std::string locked = leftover("d", "locked");
    const std::string folder = leftover("d", "folder");
    const std::string linked = leftover("d", "linked");
    const std::string link = leftover("d", "link");
    const std::string pipe = leftover("d", "pipe");
    const std::string foreign = leftover("d", "foreign");
    make_file(left, "a dead player's");
    make_file(locked, "being written");
    make_file(folder + "/inside");
    make_file("d/kept");
    make_file("d/kept.tmp", "a user's, called like a leftover of earlier versions");
    fs::create_hard_link("d/kept", linked);
    fs::create_symlink(absolute_path("outside/kept"), link);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    make_file(foreign, "another user's");
    ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
    const Descriptor writer(open(locked.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(flock(writer.get(), LOCK_EX), 0);

    EXPECT_THAT(remove_abandoned_files("d"), ElementsAre(trimpath(left)));
    for (const std::string& stays : {locked, folder + "/inside", linked, link, pipe, std::string("d/kept.tmp")}) {
        EXPECT_TRUE(exists(stays)) << stays;
    }
    EXPECT_TRUE(exists(foreign));
    EXPECT_EQ(files_below("outside"), Witness);
}

// Where another user may rename the user's files to a name that is swept, nothing is swept at all.
TEST(Sweeps, NothingGoesInAFolderThatOthersMayWriteWithoutTheStickyBit) {
    const std::string notes = leftover("shared", "notes.txt");
    const std::string save = leftover("shared", "1.rsav");
    make_file(notes, "renamed by another user");
    make_file(save, "renamed by another user");
    fs::permissions("shared", fs::perms::all);
    EXPECT_THAT(remove_abandoned_files("shared"), testing::IsEmpty());
    remove_files("shared", ends_in_tmp);
    EXPECT_TRUE(exists(notes));
    EXPECT_TRUE(exists(save));

    fs::permissions("shared", fs::perms::all | fs::perms::sticky_bit);  // Then only the owner may take a name away.
    EXPECT_THAT(remove_abandoned_files("shared"), testing::UnorderedElementsAre(trimpath(notes), trimpath(save)));
}

}  // namespace
}  // namespace zyr
