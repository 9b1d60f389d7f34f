// Game folders whose lumps are links to files elsewhere, or pipes, devices and sockets, played and saved.

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "foundation/paths.h"
#include "harness/program.h"
#include "hostile/furnishedgame.h"
#include "hostile/rounds.h"
#include "sample/samplegame.h"
#include "saves/savegame.h"
#include "state/runsettings.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

namespace fs = std::filesystem;

// Relative to the working folder. Each case builds this folder before it calls play_and_save,
// which opens it by this name.
const std::string Copy = "copy.rpgdir";
constexpr int Ticks = 300;
constexpr unsigned PatienceSeconds = 120;  // Only a hang takes this long; it fails the case.

std::vector<std::string> lumps_of(const std::string& folder) {
    // A directory is listed in no fixed order. Sorting makes the same dice rolls fall on the same
    // lumps.
    std::vector<std::string> names = folder_entries(folder);
    std::ranges::sort(names);
    return names;
}

// Never returns, as the loop at its end has no way out: code placed after a call would not run.
void play_and_save(Dice& dice) {
    alarm(PatienceSeconds);  // A blocked open takes no processor time, so the case's limit would not see it.
    RunningGame game(absolute_path(Copy), [&](TestScreen& screen) {
        screen.leisurely().press(Key::Enter, 4).leisurely(0);
        mash_keys(screen, dice, Ticks);
    });
    err_suppress_lvl = 7;
    savegame(dice.below(3));
    while (true) play_on(game, 8);
}

// The settings and the record sizes, which an upgrade rewrites, are always links; the dice choose the rest.
void link_lumps(const fs::path& from, Dice& dice) {
    fs::create_directory(Copy);
    for (const std::string& name : lumps_of(from.native())) {
        // The order matters to the dice: a lump that must be a link uses up no roll. Of the
        // others, about one in three is copied and the rest are linked.
        if (name.ends_with(".gen") || name == "binsize.bin" || !dice.one_in(3)) {
            // A link's target is looked up from the folder that holds the link, so from has to be
            // absolute.
            fs::create_symlink(from / name, fs::path(Copy) / name);
        } else {
            fs::copy(from / name, fs::path(Copy) / name);
        }
    }
}

TEST(HostileLinks, LumpsThatLinkOutsideTheFolderAreNeverWritten) {
    const std::string games[] = {write_game_folder(sample_game(), "new.rpgdir"),
                                 furnished_game().oldest_format().write_folder("old.rpgdir")};
    // The cases link to these second copies, while the folders in games stay as written and serve
    // as the reference at the end.
    const fs::path outside = fs::absolute("outside");
    const auto outside_copy = [&](const std::string& game) { return outside / fs::path(game).filename(); };
    for (const std::string& game : games) {
        fs::create_directories(outside_copy(game));
        fs::copy(game, outside_copy(game));
    }
    play_cases(12, [&](Dice& dice, int number) {
        // Even case numbers play new.rpgdir, odd ones old.rpgdir.
        const std::string& game = games[number % std::size(games)];
        link_lumps(outside_copy(game), dice);
        play_and_save(dice);
    });
    for (const std::string& game : games) {
        EXPECT_TRUE(files_below(game) == files_below(outside_copy(game).native())) << game << " was written through";
    }
}

void make_fifo(const std::string& name) {
    // Opening a pipe to read blocks until somebody opens it to write, which nobody does here.
    mkfifo(name.c_str(), 0666);
}

void make_socket(const std::string& name) {
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    // At most one byte less than the array is copied, so the zeroed last byte still ends the path.
    name.copy(address.sun_path, sizeof(address.sun_path) - 1);
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    // Closing the socket leaves the file that bind made, with nobody listening behind it.
    close(server);
}

const std::function<void(const std::string&)> SpecialFileMakers[] = {
    make_fifo,
    make_socket,
    [](const std::string& name) { fs::create_symlink("/dev/zero", name); },
    [](const std::string& name) { fs::create_symlink("/dev/null", name); },
    [](const std::string& name) { fs::create_directory(name); },
    [](const std::string& name) {
        make_fifo(name + ".fifo");
        // With a relative target, copy.rpgdir/a would lead to copy.rpgdir/copy.rpgdir/a.fifo,
        // which does not exist.
        fs::create_symlink(fs::absolute(name + ".fifo"), name);
    },
};

TEST(HostileSpecialFiles, InALumpsPlaceOrBesideTheLumps) {
    const std::string games[] = {write_game_folder(sample_game(), "new.rpgdir"),
                                 furnished_game().oldest_format().write_folder("old.rpgdir")};
    constexpr const char* Beside[] = {"extra.lmp", "song0.ogg", "sfx1.wav", "0.rsav", "zz.dt0"};
    play_cases(24, [&](Dice& dice, int number) {
        fs::copy(dice.pick(games), Copy);
        const std::vector<std::string> lumps = lumps_of(Copy);
        for (int files = 1 + dice.below(3); files > 0; --files) {
            const bool in_place = dice.one_in(2);
            const std::string name = join_path(Copy, in_place ? dice.pick(lumps) : dice.pick(Beside));
            // The makers need the name to be free. An earlier round may have left a link or a
            // folder here; remove_all deletes a link itself, not the device it leads to.
            fs::remove_all(name);
            fmt::print(stderr, "case {}: a special file at {}\n", number, name);
            // In case 4 with three files, the indices are 7 % 6 = 1, 0 and 5: a socket, a pipe and
            // a link to a pipe. Every case reaches files == 1, so six cases in a row use all the
            // makers.
            SpecialFileMakers[(number + files) % std::size(SpecialFileMakers)](name);
        }
        play_and_save(dice);
    });
}

TEST(HostileSpecialFiles, TheProgramNamesThemAndLeavesNothingBehind) {
    const std::string game = furnished_game().write_folder("quest.rpgdir");
    // Fails here if the game has no font of that name, as the pipe would then replace nothing.
    ASSERT_TRUE(fs::remove(game + "/quest.fnt"));
    make_fifo(game + "/quest.fnt");
    make_fifo(game + "/notes.txt");
    KeyRecording().idle(10).quit().write("keys");
    const ProgramRun run = run_program({"-replayinput", "keys", game});
    EXPECT_EQ(run.exit_code, 1) << run.output;  // A game cannot be played without its font.
    EXPECT_THAT(run.output, testing::HasSubstr("font missing"));
    EXPECT_THAT(log_text() + run.output, testing::HasSubstr("quest.fnt: a named pipe"));
    EXPECT_THAT(temporary_leftovers(), testing::IsEmpty());
}

}  // namespace
}  // namespace zyr
