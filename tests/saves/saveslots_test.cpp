/*
 * Plays a small two-map game against real files to check where saves are put, what a failed write
 * leaves behind and which files a load accepts. Control runs through key presses: F2 writes the
 * quick slot, F3 reads it back, and between the two a test swaps the file's bytes or limits file
 * sizes. Values such as state::gold act as markers, set before a save or load to show afterwards
 * whose state won.
 */
#include <sys/resource.h>

#include <csignal>

#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/paths.h"
#include "foundation/platform.h"
#include "saves/savedgame.h"
#include "state/runsettings.h"

namespace zyr {
namespace {

using testing::ElementsAre;

// Until the end of the scope no file can grow beyond a kilobyte.
class FullDisk {
public:
    FullDisk() {
        // The default action of this signal ends the process. Ignored, a write past the limit
        // fails with an error that the saving code can report.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &usual_);
        // Only the soft limit drops. An unprivileged process cannot raise a hard limit again, so
        // the destructor could not restore it.
        const rlimit tight{1024, usual_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    FullDisk(const FullDisk&) = delete;
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &usual_); }

private:
    rlimit usual_{};
};

TEST(SaveFolder, LiesBesideTheGame) {
    auto game = two_map_game().start();
    for (const char* path : {"quest.rpg", "quest.rpgdir", "quest.rpgdir/"}) {
        sourcerpg = path;
        init_save_system();
        // All three spellings lead to the same folder, so the save of the round before would still
        // fill the slot.
        erase_save_slot(0);
        EXPECT_FALSE(save_slot_used(0));
        EXPECT_TRUE(savegame(0));
        EXPECT_THAT(findfiles("quest.saves"), ElementsAre("0.rsav")) << path;
    }
}

TEST(SaveFolder, IsTheUsersOwnWhenTheGamesCannotBeWritten) {
    auto game = two_map_game().start();
    // Nothing can be created under /proc, not even by root, so the folder beside the game cannot
    // be made.
    sourcerpg = "/proc/quest.rpg";
    prefsdir = absolute_path("home/data/quest");
    init_save_system();
    EXPECT_TRUE(savegame(0));
    EXPECT_TRUE(isfile("home/data/quest/saves/0.rsav"));
}

TEST(Saving, AFullDiskKeepsTheOldSaveAndThePlayerIsTold) {
    auto game = two_map_game().start();
    game.press(Key::F2);
    const std::string old_save = contents_of(slot_path(QuickSaveSlot));

    bool told = false;
    // Makes the new save differ from the old one, so that an overwritten file would show in the
    // comparison.
    state::gold = 77;
    game.screen.press(Key::F2).idle(3).then([&] { told = game.screen.shows("could not"); }).press(Key::Enter);
    {
        const FullDisk full_disk;
        game.play();
    }
    EXPECT_TRUE(told);
    EXPECT_EQ(contents_of(slot_path(QuickSaveSlot)), old_save);
    // The quick slot is number 32. A partly written file left under another name would fail here
    // too.
    EXPECT_THAT(findfiles("quest.saves"), ElementsAre("32.rsav"));
}

// Before the game has faded in.
TEST(Saving, AFailureInTheFirstFrameIsToldOnAScreenThatCanBeSeen) {
    const std::string path =
        two_map_game().script(1, {zs::cmd(zs::Cmd::SaveInSlot, 1)}).word(Gen::NewGameScript, 1).write_folder();
    make_file("quest.saves");  // Where the folder of saves should be, and where the user's own would be.
    make_file(join_path(user_data_folder(), "ZYRKANTE/quest/saves"));
    bool seen = false;
    const RunningGame game(path, [&](TestScreen& screen) {
        screen.idle_until([&] { return screen.shows("could not"); }).then([&] {
            const Picture& shown = screen.shown();
            seen = shown.palette.at(shown.find_text("could not")->colour) != 0;
        });
        screen.idle().press(Key::Enter);
    });
    EXPECT_TRUE(seen);
}

TEST(Loading, OnlyASoundSaveReplacesTheRunningGame) {
    auto game = two_map_game().start();
    const std::string path = slot_path(QuickSaveSlot);
    const auto expect_game_goes_on = [&](std::string_view slot_holds) {
        state::gold = 77;
        game.press(Key::F3);
        EXPECT_EQ(state::gold, 77) << slot_holds;
        EXPECT_THAT(game.log(), HasSubstr("Save slot 32 holds no game")) << slot_holds;
    };
    expect_game_goes_on("nothing");
    saveglobalvars(QuickSaveSlot, 0, 9);
    expect_game_goes_on("only globals");
    {
        // The maps are 0 and 1, so this save names one that does not exist. The running game gets
        // its own map back when the scope ends.
        const ScopedValue elsewhere(gam.map.id, 2);
        savegame(QuickSaveSlot);
    }
    expect_game_goes_on("a map that is gone");

    state::gold = 5;
    game.press(Key::F2);
    EXPECT_EQ(count_used_save_slots(), 1);
    const std::string whole = contents_of(path);
    // Empty, half, and a single byte short. The whole save holds 5 gold, so 77 surviving means
    // nothing was taken from the cut one.
    for (const std::size_t length : {std::size_t{0}, whole.size() / 2, whole.size() - 1}) {
        make_file(path, whole.substr(0, length));
        expect_game_goes_on("a file that is cut off");
        EXPECT_FALSE(saveglobalvars(QuickSaveSlot, 0, 9));
        EXPECT_EQ(contents_of(path).size(), length);
    }

    make_file(path, whole);
    // The step moves the leader off tile 0,0, so finding him there again proves that the position
    // was loaded.
    game.walk(Key::Right).press(Key::F3);
    EXPECT_EQ(state::gold, 5);
    EXPECT_EQ(game.leader_tile(), (XYPair{0, 0}));
}

TEST(Loading, NoDamagedByteBringsTheGameDown) {
    auto game = two_map_game().start();
    game.press(Key::F2);
    const std::string whole = contents_of(slot_path(QuickSaveSlot));
    constexpr std::size_t AfterVersion = 40;  // A raised version would wait for a key.
    // Tries 280 places, 40 to 1993, so the save must have at least 1994 bytes. Either outcome of
    // the load will do, as long as the game runs on.
    for (std::size_t place = AfterVersion; place < 2000; place += 7) {
        std::string damaged = whole;
        damaged[place] ^= 0x35;
        make_file(slot_path(QuickSaveSlot), damaged);
        game.press(Key::F3);
        ASSERT_FALSE(game.over()) << place;
    }
}

TEST(SavedGlobals, GoIntoAFileThatHasNoPlaceForThemYet) {
    auto game = two_map_game().start();
    // The document has a root and nothing below it, so saving global 5 has to create the nodes it
    // goes into.
    ASSERT_TRUE(reload::serializebin(slot_path(0), *reload::createdocument("rsav")));
    state::global[5] = 6;
    saveglobalvars(0, 5, 5);
    reset_and_load(0);
    EXPECT_EQ(state::global[5], 6);
}

}  // namespace
}  // namespace zyr
