#include "foundation/ownfiles/heldfolders.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/lumpfile.h"
#include "foundation/ownfiles/descriptors.h"
#include "foundation/ownfiles/ownfolder.h"
#include "foundation/ownfiles/removal.h"
#include "foundation/ownfiles/replacement.h"
#include "foundation/ownfiles/temporarynames.h"
#include "foundation/paths.h"
#include "foundation/platform.h"
#include "support/linkrace.h"
#include "support/standins.h"
#include "support/testfiles.h"

namespace {

// A folder in which every write fails as on a full disk, feigned where no small disk can be mounted.
std::string full_folder;

bool in_full_folder(int descriptor) {
    if (full_folder.empty()) return false;
    std::array<char, 4096> path{};
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    if (readlink(link.c_str(), path.data(), path.size() - 1) <= 0 ||
        !std::string(path.data()).starts_with(full_folder)) {
        return false;
    }
    errno = ENOSPC;
    return true;
}

}  // namespace

// Stands in front of the system's own.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t pwrite(int descriptor, const void* bytes, size_t count, off_t position) {
    static const auto real = zyr::system_function<ssize_t(int, const void*, size_t, off_t)>("pwrite");
    return in_full_folder(descriptor) ? -1 : real(descriptor, bytes, count, position);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t copy_file_range(int from, loff_t* from_position, int to, loff_t* to_position, size_t count,
                                   unsigned flags) {
    static const auto real =
        zyr::system_function<ssize_t(int, loff_t*, int, loff_t*, size_t, unsigned)>("copy_file_range");
    return in_full_folder(to) ? -1 : real(from, from_position, to, to_position, count, flags);
}

namespace zyr {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr uid_t Nobody = 65534;

bool stands(const fs::path& path) {
    return fs::exists(fs::symlink_status(path));
}

// Makes a file or folder under the name that belongs to another user, world-writable, as that user may leave one where
// the player works.
void plant_for_another_user(const std::string& path, bool folder) {
    if (folder) {
        fs::create_directory(path);
    } else {
        make_file(path);
    }
    fs::permissions(path, fs::perms::all);
    ASSERT_EQ(lchown(path.c_str(), Nobody, Nobody), 0) << path;
}

// A folder in which anybody may make files, as a shared one for temporary files is.
void make_shared_folder(const std::string& path) {
    fs::create_directories(path);
    fs::permissions(path, fs::perms::all | fs::perms::sticky_bit);
}

// Everything the player does in one of its folders, by path as the rest of the program does, and then its removal. An
// exchanged name must never lead any of it out of the folder that was made.
void work_in(const std::string& folder) {
    for (int lump = 0; lump < 3; ++lump) {
        const std::string name = fmt::format("lump{}", lump);
        write_file(join_path(folder, name), "new bytes");
        open_own_file(OwnName(folder, name + ".own"), OpenMode::New).write("own bytes");
    }
    unlump("game.rpg", folder);
    writeablecopyfile("source", OwnName(folder, "private"));
    replace_file(join_path(folder, "archinym.lmp"), "replaced");
    remove_own_file(OwnName(folder, "lump0"));
    remove_files(folder, [](std::string_view name) { return name != "lump1"; });
}

// Whoever swaps one of the player's folders with a link, as often as it can while the player works in it and removes
// it, never changes anything where the link leads.
TEST(HeldFolders, AnExchangedNameNeverLeadsTheWorkOrTheRemovalElsewhere) {
    make_file("source", "source bytes");
    make_file("lumps/archinym.lmp", "lumped");
    make_file("lumps/notes.tmp", "lumped");
    lumpfiles(std::vector<std::string>{"archinym.lmp", "notes.tmp"}, "game.rpg", "lumps");
    const fs::path witness = make_witness(absolute_path("witness"));
    const auto before = folder_state(witness);

    constexpr int Tries = 25;
    for (const std::string_view exchanged : {"working folder", "playing.tmp"}) {
        for (int attempt = 0; attempt < Tries; ++attempt) {
            SCOPED_TRACE(fmt::format("{}, try {}", exchanged, attempt));
            fs::create_directory("tmp");
            const std::string working = absolute_path("tmp/zyrkante.tmp");
            const std::string playing = join_path(working, "playing.tmp");
            ASSERT_TRUE(make_own_folder(OwnName(working)));
            ASSERT_TRUE(make_own_folder(OwnName(playing)));
            {
                const fs::path target = exchanged == "playing.tmp" ? playing : working;
                const LinkRace race(
                    [&]() -> std::optional<fs::path> { return stands(target) ? std::optional(target) : std::nullopt; },
                    witness, absolute_path("den"));
                work_in(playing);
                work_in(working);
                killdir(OwnName(playing));
                killdir(OwnName(working));
            }
            EXPECT_EQ(folder_state(witness), before);
            fs::remove_all("tmp");
            fs::remove_all("den");
        }
    }
}

// Whatever stands where a folder of the player's is to be made stays as it is, however much it looks like a leftover of
// the player's: the folder is not made, and the log says so once. Only the maker of a leftover can prove it its own.
TEST(HeldFolders, WhatStandsWhereAFolderIsMadeStays) {
    const fs::path witness = make_witness(absolute_path("witness"));
    const struct {
        std::string_view what;
        std::function<void(const fs::path& at)> put;
    } standing[] = {
        {"a private flat folder with a link in it",
         [&](const fs::path& at) {
             make_file((at / "archinym.lmp").native(), "left");
             fs::create_symlink(witness / "private", at / "private");
             fs::permissions(at, fs::perms::owner_all);
         }},
        {"an empty private folder",
         [](const fs::path& at) {
             fs::create_directory(at);
             fs::permissions(at, fs::perms::owner_all);
         }},
        {"a folder that holds a folder",
         [](const fs::path& at) { make_file((at / "inner/notes.txt").native(), "mine"); }},
        {"a file", [](const fs::path& at) { make_file(at.native(), "the author's"); }},
        {"a file with two names", [&](const fs::path& at) { fs::create_hard_link(witness / "private", at); }},
        {"a link to a folder", [&](const fs::path& at) { fs::create_directory_symlink(witness, at); }},
    };
    const auto witnessed = folder_state(witness);
    for (const auto& [what, put] : standing) {
        SCOPED_TRACE(what);
        fs::remove_all("game");
        fs::create_directory("game");
        put("game/upgrading.tmp");
        const auto before = folder_state("game");
        take_log();
        EXPECT_FALSE(OwnFolder::make(OwnName("game/upgrading.tmp")));
        EXPECT_EQ(errno, EEXIST);
        const std::string log = take_log();
        EXPECT_THAT(log, HasSubstr("game/upgrading.tmp): something stands under that name, and is left as it is"));
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_EQ(folder_state("game"), before);
        EXPECT_EQ(folder_state(witness), witnessed);
    }
}

TEST(HeldFolders, AMadeFolderIsNewPrivateAndHeld) {
    fs::create_directory("game");
    OwnFolder made = OwnFolder::make(OwnName("game/upgrading.tmp"));
    ASSERT_TRUE(made);
    EXPECT_EQ(fs::status("game/upgrading.tmp").permissions() & fs::perms::all, fs::perms::owner_all);

    // Renamed away and back by someone else, its name leads to another folder now: that one is left, and the log
    // says so.
    fs::rename("game/upgrading.tmp", "game/aside");
    fs::create_directory("game/upgrading.tmp");
    EXPECT_FALSE(made.still_named());
    EXPECT_FALSE(made.rename_to_new(OwnName("game/upgraded.tmp")));
    EXPECT_FALSE(stands("game/upgraded.tmp"));
    take_log();
    EXPECT_FALSE(made.remove_all());
    EXPECT_THAT(take_log(), HasSubstr("it no longer leads to the folder"));
    EXPECT_TRUE(stands("game/upgrading.tmp"));
    EXPECT_THAT(folder_entries("game/aside"), IsEmpty());
}

// A folder of the user's exchanged in right before the rename is what the rename moves, and goes back; one exchanged
// in right after it was not moved by the player, and stays where the exchange put it. Either way it keeps every entry.
TEST(HeldFolders, ARenameIsPutBackOnlyByWhatItMoved) {
    for (const auto step : {slots::FolderStep::Renaming, slots::FolderStep::Renamed}) {
        const bool before_the_rename = step == slots::FolderStep::Renaming;
        SCOPED_TRACE(before_the_rename ? "before the rename" : "after the rename");
        fs::remove_all("game");
        fs::remove_all("mine");
        const fs::path mine = make_witness(absolute_path("mine"));
        auto entries = folder_state(mine);
        entries.erase(".");  // The folder's own time changes as it is renamed.
        struct stat users {};
        ASSERT_EQ(lstat(mine.c_str(), &users), 0);
        fs::create_directory("game");
        OwnFolder made = OwnFolder::make(OwnName("game/upgrading.tmp"));
        ASSERT_TRUE(made);
        {
            const FolderExchange exchange(
                step, [](const fs::path&) { return true; }, mine);
            EXPECT_FALSE(made.rename_to_new(OwnName("game/upgraded.tmp")));
            ASSERT_FALSE(exchange.exchanged_at().empty());
        }
        made = OwnFolder();  // Else its path would lead into it, wherever it now is.
        const fs::path left_at = before_the_rename ? "game/upgrading.tmp" : "game/upgraded.tmp";
        const fs::path free = before_the_rename ? "game/upgraded.tmp" : "game/upgrading.tmp";
        struct stat found {};
        ASSERT_EQ(lstat(left_at.c_str(), &found), 0);
        EXPECT_EQ(found.st_ino, users.st_ino);
        EXPECT_FALSE(stands(free));
        auto after = folder_state(left_at);
        after.erase(".");
        EXPECT_EQ(after, entries);
    }
}

// What another process puts where the player has just made a folder of its own: a folder of the user's, full or
// empty but not private.
struct PutInstead {
    std::string_view what;
    void (*make)(const fs::path& folder);
};
const PutInstead PutInsteadOfAFolder[] = {
    {"a folder of the user's", [](const fs::path& folder) { make_witness(folder); }},
    {"an empty folder open to all",
     [](const fs::path& folder) {
         fs::create_directory(folder);
         fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
     }},
};

// It is not the player's: it is not worked in, and neither removing it by name, emptying it nor removing a folder that
// holds it touches it.
TEST(HeldFolders, AFolderExchangedForOneJustMadeIsNeverWorkedInNorRemoved) {
    for (const PutInstead& put : PutInsteadOfAFolder) {
        SCOPED_TRACE(put.what);
        const fs::path witness = absolute_path(std::string(put.what));
        put.make(witness);
        auto before = folder_state(witness);
        before.erase(".");  // The folder's own time changes as it is renamed.
        const std::string work = absolute_path(fmt::format("{} work", put.what));
        const std::string playing = join_path(work, "playing.tmp");
        ASSERT_TRUE(make_own_folder(OwnName(work)));
        take_log();
        {
            const FolderExchange exchange(
                slots::FolderStep::Made, [](const fs::path& path) { return path.filename() == "playing.tmp"; },
                witness);
            EXPECT_FALSE(make_own_folder(OwnName(playing)));
            EXPECT_EQ(errno, EEXIST);
            ASSERT_EQ(exchange.exchanged_at(), fs::path(playing));
        }
        EXPECT_THAT(take_log(), HasSubstr("another folder took its place as it was made"));
        EXPECT_FALSE(OwnFolder::open_existing(OwnName(playing)));
        EXPECT_FALSE(OwnFolder::make(OwnName(playing)));
        remove_files(playing, [](std::string_view) { return true; });
        EXPECT_FALSE(killdir(OwnName(playing)));
        EXPECT_FALSE(remove_tree(OwnName(playing)));
        killdir(OwnName(work));
        EXPECT_FALSE(remove_tree(OwnName(work)));
        const std::string log = take_log();
        EXPECT_THAT(log, HasSubstr("Left " + playing + " as it is"));
        EXPECT_EQ(log.find("Left " + playing + " as it is"), log.rfind("Left " + playing + " as it is")) << log;
        auto after = folder_state(playing);
        after.erase(".");
        EXPECT_EQ(after, before);
    }
}

// Sets or clears the flag that keeps anyone, root too, from changing the folder's rights.
bool set_immutable(const std::string& path, bool immutable) {
    const Descriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int flags = 0;
    if (!folder || ioctl(folder.get(), FS_IOC_GETFLAGS, &flags) != 0) return false;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    return ioctl(folder.get(), FS_IOC_SETFLAGS, &flags) == 0;
}

// A folder that was made but cannot be made private is refused with that reason, not as one that took its place.
TEST(HeldFolders, AFolderThatCannotBeMadePrivateIsLoggedSo) {
    static bool immutable = false;
    const std::string path = absolute_path("kept open");
    const ScopedValue step(
        slots::own_folder_step, +[](slots::FolderStep step, std::string_view made) {
            if (step == slots::FolderStep::Made) immutable = set_immutable(std::string(made), true);
        });
    take_log();
    EXPECT_FALSE(make_own_folder(OwnName(path)));
    if (immutable) set_immutable(path, false);
    if (!immutable) GTEST_SKIP() << "the test's file system, or its user, cannot keep a folder's rights from changing";
    const std::string log = take_log();
    EXPECT_THAT(log, HasSubstr("Could not make " + path + " private"));
    EXPECT_THAT(log, Not(HasSubstr("took its place")));
    EXPECT_FALSE(OwnFolder::open_existing(OwnName(path)));
}

// A tree too deep to follow is left, and logged once.
TEST(HeldFolders, ATreeTooDeepToRemoveIsLoggedOnce) {
    std::string deep = "game/upgraded.tmp";
    fs::create_directory("game");
    std::vector<OwnFolder> made;  // The player's own, held, so that their removal goes deep.
    made.push_back(OwnFolder::make(OwnName(deep)));
    for (int level = 0; level < 70; ++level) {
        deep += "/d";
        made.push_back(OwnFolder::make(OwnName(deep)));
        ASSERT_TRUE(made.back());
    }
    take_log();
    EXPECT_FALSE(remove_tree(OwnName("game/upgraded.tmp")));
    const std::string log = take_log();
    EXPECT_THAT(log, HasSubstr("folders deep"));
    EXPECT_LE(std::count(log.begin(), log.end(), '\n'), 3) << log;
    EXPECT_TRUE(fs::is_directory(deep));
}

TEST(HeldFolders, OnlyTheUsersOwnFilesWithOneNameAreItsOwn) {
    make_file("outside/linked", "theirs");
    make_file("copy/mine", "mine");
    fs::create_hard_link("outside/linked", "copy/linked");
    fs::create_symlink("../outside/linked", "copy/link");
    if (geteuid() == 0) {
        make_file("copy/foreign", "another user's");
        ASSERT_EQ(chown("copy/foreign", Nobody, Nobody), 0);
    }
    const OwnFolder copy = OwnFolder::open_existing(OwnName("copy"));
    ASSERT_TRUE(copy);
    EXPECT_THAT(copy.files(), ElementsAre("mine"));
}

TEST(OwnNames, AnotherUsersFileOrFolderIsNeverThePlayersOwn) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can act as another user here";
    make_shared_folder("shared");
    plant_for_another_user(absolute_path("shared/g_debug.txt"), false);
    plant_for_another_user(absolute_path("shared/save.tmp"), false);
    plant_for_another_user(absolute_path("shared/playing.tmp"), true);
    plant_for_another_user(absolute_path("shared/playing.tmp/theirs"), false);

    take_log();
    EXPECT_FALSE(open_own_file(OwnName("shared/g_debug.txt"), OpenMode::Append));
    EXPECT_THAT(take_log(), HasSubstr("it belongs to another user"));
    // Their file stays, and what is written goes beside it, under a name of its own.
    File beside = open_temporary("shared/save");
    EXPECT_TRUE(beside);
    EXPECT_TRUE(is_unique_temporary_name(trimpath(beside.name()))) << beside.name();
    discard_replacement(beside);
    EXPECT_FALSE(is_own_folder(OwnName("shared/playing.tmp")));
    EXPECT_FALSE(OwnFolder::open_existing(OwnName("shared/playing.tmp")));
    // Nor is it a leftover of the player's, to be removed where a folder of its own is made.
    EXPECT_FALSE(OwnFolder::make(OwnName("shared/playing.tmp")));
    EXPECT_FALSE(make_own_folder(OwnName("shared/playing.tmp")));
    EXPECT_TRUE(fs::exists("shared/playing.tmp/theirs"));
    EXPECT_EQ(fs::file_size("shared/g_debug.txt"), 0);
    EXPECT_EQ(fs::file_size("shared/save.tmp"), 0);
}

// A lock that another holder lets go of while this one waits is taken, and one that it keeps is given up on.
TEST(Locks, AHolderIsWaitedForUntilTheTimeIsUp) {
    make_file("f");
    File first = open_file("f");
    const File second = open_file("f");
    ASSERT_TRUE(lock_file_for_write(first, 0));
    std::atomic<bool> waiting = false;
    std::thread holder([&] {
        while (!waiting) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        unlock_file(first);
    });
    waiting = true;
    EXPECT_TRUE(lock_file_for_write(second, 60000));
    holder.join();
    EXPECT_FALSE(lock_file_for_read(first, 10));
}

// A whole file written that cannot be finished, here for want of room, leaves the old one as it was.
TEST(WholeFiles, AFailedWriteLeavesTheOldFile) {
    make_file("joyset.ini", "old settings");
    in_own_process([] {
        ignore_file_size_signal();
        constexpr rlim_t Room = 4096;
        const rlimit limit{Room, Room};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        EXPECT_FALSE(write_file("joyset.ini", std::string(2 * Room, 'n')));
        EXPECT_FALSE(write_lines("joyset.ini", {std::string(2 * Room, 'n')}));
    });
    EXPECT_EQ(contents_of("joyset.ini"), "old settings");
    EXPECT_THAT(findfiles(".", "*.tmp"), IsEmpty());
}

// A replacement, however it is written, lets nobody read what the file it replaces, or the file a link there leads
// to, kept from them.
TEST(WholeFiles, AReplacementIsNoLessPrivateThanWhatItReplaces) {
    make_file("private", "secret");
    fs::permissions("private", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("private", "lump.gen");
    const mode_t mask = umask(0);
    EXPECT_TRUE(replace_file("lump.gen", "still secret"));
    EXPECT_TRUE(write_file("private", "secret again"));
    EXPECT_TRUE(copyfile("lump.gen", "copy.gen"));
    umask(mask);
    EXPECT_EQ(fs::status("copy.gen").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status("lump.gen").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status("private").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// Where the folder has no room, the unlumping says so, names the folder and leaves no half lump.
TEST(FullFolders, AnUnlumpingThatFindsNoRoomSaysSo) {
    make_file("lumps/big.lmp", std::string(64 * 1024, 'b'));
    lumpfiles(std::vector<std::string>{"big.lmp"}, "game.rpg", "lumps");
    fs::create_directory("out");
    take_log();
    full_folder = absolute_path("out");
    EXPECT_FALSE(unlump("game.rpg", "out"));
    EXPECT_EQ(errno, ENOSPC);
    full_folder.clear();
    EXPECT_THAT(take_log(), HasSubstr("no space left in out"));
    EXPECT_THAT(folder_entries("out"), IsEmpty());
}

// The player's unique temporary names are spelt as no person names a file, so that a sweep that takes them takes
// nothing else; no other name counts, however much it looks like a leftover of the player's or of earlier versions.
TEST(TemporaryNames, OnlyThePlayersUniqueSpellingIsALeftover) {
    EXPECT_TRUE(is_unique_temporary_name(unique_temporary_spelling("photo.jpg")));
    EXPECT_NE(unique_temporary_spelling("a"), unique_temporary_spelling("a"));
    struct Case {
        std::string_view name;
        bool players;
    };
    const Case cases[] = {
        {"lantern.gen.~zyrkante-0000abcd-00000001.tmp", true},
        {"notes.~zyrkante-00001267-0000002a.tmp", true},
        {"lantern.gen.tmp", false},
        {"lantern.gen.resize.tmp", false},
        {"lantern.gen.4711-2.tmp", false},
        {"1.rsav.tmp", false},
        {"report.2024-06.tmp", false},
        {"LANTERN.GEN.TMP", false},
        {".tmp", false},
        {".~zyrkante-0000abcd-00000001.tmp", false},
        {"lantern.gen.~zyrkante-0000ABCD-00000001.tmp", false},
        {"lantern.gen.~zyrkante-abcd-1.tmp", false},
        {"lantern.gen.~zyrkante-0000abcd_00000001.tmp", false},
        {"lantern.gen.~zyrkante-0000abcd-00000001.tmp.bak", false},
    };
    for (const Case& each : cases) EXPECT_EQ(is_unique_temporary_name(each.name), each.players) << each.name;
    EXPECT_EQ(beside_temporary("game/" + unique_temporary_spelling("lantern.gen")), "game/lantern.gen");
    EXPECT_EQ(beside_temporary(unique_temporary_spelling("0.rsav")), "0.rsav");
    EXPECT_EQ(beside_temporary("game/lantern.gen.tmp"), "game/lantern.gen.tmp");
}

// Puts a file where somebody else would, by its path and past the player's own rules.
void plant(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << bytes;
}

// A backslash is a byte of a name like any other, and no folder separator.
TEST(HeldFolderSpellings, ABackslashLeadsIntoNoHeldFolder) {
    plant("game/upgrading.tmp\\notes.txt", "the user's notes");
    const OwnFolder copy = OwnFolder::make(OwnName("game/upgrading.tmp"));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(is_in_held_folder("game/upgrading.tmp\\notes.txt"));
    EXPECT_EQ(read_file("game/upgrading.tmp\\notes.txt"), "the user's notes");
    EXPECT_THAT(findfiles("game"), ElementsAre("upgrading.tmp\\notes.txt"));
}

// However a path into a held folder is spelt, it leads to the folder that was made, not to what stands under its name.
TEST(HeldFolderSpellings, AHeldFolderIsFoundWhateverThePathThroughItsParent) {
    fs::create_directories("real/sub");
    fs::create_directory_symlink("real", "link");
    OwnFolder held = OwnFolder::make(OwnName("real/held"));
    ASSERT_TRUE(held);
    ASSERT_TRUE(write_file("real/held/mine", "made here"));
    fs::rename("real/held", "real/aside");
    plant("real/held/mine", "somebody else's");

    const std::vector<std::string> spellings = {"real//held/mine",       "real/./held/mine",
                                                "real/sub/../held/mine", "link/held/mine",
                                                "./link/./held//mine",   absolute_path("link/held/mine")};
    for (const std::string& spelling : spellings) {
        EXPECT_TRUE(is_in_held_folder(spelling)) << spelling;
        EXPECT_EQ(read_file(spelling), "made here") << spelling;
    }
    EXPECT_EQ(read_file("real/held/mine"), "made here");
    EXPECT_EQ(contents_of("real/aside/mine"), "made here");
}

// A held folder and a folder inside one are listed through the held descriptor, so what took the name is never listed.
TEST(HeldFolderSpellings, AHeldFolderIsListedThroughItsDescriptor) {
    fs::create_directory("game");
    const OwnFolder held = OwnFolder::make(OwnName("game/playing.tmp"));
    ASSERT_TRUE(held);
    ASSERT_TRUE(write_file("game/playing.tmp/Mine.gen", "made here"));
    ASSERT_TRUE(held.make_folder("inner"));
    ASSERT_TRUE(write_file("game/playing.tmp/inner/Deep.gen", "made here"));
    fs::rename("game/playing.tmp", "game/aside");
    plant("game/playing.tmp/other.gen", "somebody else's");
    plant("game/playing.tmp/inner/elsewhere.gen", "somebody else's");

    EXPECT_THAT(folder_entries("game/playing.tmp"), testing::UnorderedElementsAre("Mine.gen", "inner"));
    EXPECT_THAT(findfiles("game/playing.tmp"), ElementsAre("Mine.gen"));
    EXPECT_THAT(findfiles("game/playing.tmp/", "", FileType::Folder), ElementsAre("inner"));
    EXPECT_THAT(findfiles("game/playing.tmp/inner"), ElementsAre("Deep.gen"));
    EXPECT_EQ(existing_spelling("game/playing.tmp/mine.gen"), "game/playing.tmp/Mine.gen");
    EXPECT_EQ(existing_spelling("game/playing.tmp/inner/deep.gen"), "game/playing.tmp/inner/Deep.gen");
}

// A held folder is the process's under any spelling of its path, and letting go of it by one spelling lets go of it
// under every other.
TEST(HeldFolderSpellings, AHeldFolderIsRemovedAndLetGoOfWhateverItsSpelling) {
    fs::create_directories("real/sub");
    fs::create_directory_symlink("real", "link");
    ASSERT_TRUE(make_own_folder(OwnName("real/held")));
    for (const std::string spelling : {"link/held", "real/sub/../held", "real//held/", "./link/./held"}) {
        EXPECT_NE(held_folder(spelling), nullptr) << spelling;
    }
    ASSERT_TRUE(write_file("real/held/mine", "made here"));
    EXPECT_TRUE(killdir(OwnName("link/held")));
    EXPECT_FALSE(fs::exists("real/held"));
    EXPECT_EQ(held_folder("real/held"), nullptr);
    EXPECT_FALSE(is_in_held_folder("real/held/mine"));
}

}  // namespace
}  // namespace zyr
