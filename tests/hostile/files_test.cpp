// Games and saved games that have been damaged at random, then played.

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "foundation/fileutil.h"
#include "foundation/lumpfile.h"
#include "foundation/paths.h"
#include "harness/evaluate.h"
#include "hostile/furnishedgame.h"
#include "hostile/rounds.h"
#include "sample/samplegame.h"
#include "saves/savegame.h"
#include "scripts/runscript.h"
#include "state/runsettings.h"

namespace zyr {
namespace {

namespace fs = std::filesystem;
using zs::Cmd;

const std::string Copy = "copy.rpgdir";
constexpr int Ticks = 500;

// Headers and first records matter most, so half of all the damage lands near the start.
int pick_offset(const std::string& bytes, Dice& dice) {
    // The near limit is a power of two from 8 to 1024 bytes, or the whole file if that is shorter.
    // A shift of 3, for example, keeps the offset within the first 64 bytes.
    return dice.below(dice.one_in(2) ? bytes.size() : std::min<std::size_t>(bytes.size(), 8U << dice.below(8)));
}

void scramble(std::string& bytes, Dice& dice) {
    constexpr int ExtremeWords[] = {0, 1, 2, 3, 7, -1, -2, 100, 255, 256, 1000, 32767, -32768, -32767};
    const bool by_words = dice.one_in(2);
    // Chosen once for the whole call, so all its words start at even offsets or all at odd ones,
    // and can line up with fields that follow an odd number of bytes.
    const int parity = dice.below(2);
    // 1, 2, 4 and so on up to 64 hits, so light damage is as likely as heavy.
    for (int hits = 1 << dice.below(7); hits > 0 && !bytes.empty(); --hits) {
        const int offset = pick_offset(bytes, dice);
        if (by_words) {
            // Offset 9 becomes 8 with parity 0 and stays 9 with parity 1. At the end the file can
            // grow: with 9 bytes, offset 8 and parity 1, start is 9, where replace() appends the
            // word.
            const std::size_t start = std::min<std::size_t>(offset / 2 * 2 + parity, bytes.size());
            bytes.replace(start, 2, word_bytes({dice.pick(ExtremeWords)}));
        } else {
            // Flips a single bit, so this hit is sure to change the byte.
            bytes[offset] ^= static_cast<char>(1 << dice.below(8));
        }
    }
}

void damage(const std::string& file, Dice& dice) {
    // Printed before the damage is done, so that the output of a failed case names its files.
    fmt::print(stderr, "damaging {}\n", file);
    if (dice.one_in(12)) return safekill(file);
    std::string bytes = contents_of(file);
    if (dice.one_in(8)) {
        // The offset is below the size, so at least one byte is cut off, and perhaps all of them.
        bytes.resize(pick_offset(bytes, dice));
    } else {
        scramble(bytes, dice);
    }
    write_file(file, bytes);
}

void damage_some_of(const std::string& folder, Dice& dice, int files) {
    std::vector<std::string> names = folder_entries(folder);
    // The order of a folder's entries depends on the file system; sorted, the same dice pick the
    // same files.
    std::ranges::sort(names);
    for (; files > 0; --files) {
        // A draw can hit a subfolder or a file that was already removed, which is passed over, or
        // the same file twice. So `files` is the most that are damaged, not an exact count.
        if (const std::string file = join_path(folder, dice.pick(names)); isfile(file)) damage(file, dice);
    }
}

// Random keys alone would seldom leave the first room, so commands lead to the rest of the game.
void tour(RunningGame& game, Dice& dice) {
    constexpr Cmd Sights[] = {Cmd::FightFormation, Cmd::ShowTextBox, Cmd::UseShop,       Cmd::TeleportToMap,
                              Cmd::UseDoor,        Cmd::UseNpc,      Cmd::MainMenu,      Cmd::ItemsMenu,
                              Cmd::StatusScreen,   Cmd::SpellsMenu,  Cmd::EquipMenu,     Cmd::TeamMenu,
                              Cmd::AddHero,        Cmd::GetItem,     Cmd::ShowMinimap,   Cmd::SaveInSlot,
                              Cmd::LoadFromSlot,   Cmd::UseItem,     Cmd::RunScriptById, Cmd::GiveExperience};
    // The loop has no exit of its own: it is left only when a call inside it throws or ends the
    // process, so nothing placed after tour() would run.
    while (true) {
        const Cmd sight = dice.pick(Sights);
        // Mostly 0 to 2 and at times up to 11, so that many calls name things the game has and
        // some name things it may lack.
        const int which = dice.below(dice.one_in(4) ? 12 : 3);
        const int amount = 1 + dice.below(9);
        call_command(sight, which, amount, amount);
        play_on(game, 8);
    }
}

void play(const std::string& path, Dice& dice) {
    RunningGame game(path, [&](TestScreen& screen) {
        // Escape would end the run at the first warning, or on the title screen.
        screen.leisurely().press(Key::Enter, 4).leisurely(0);
        // Scripted before the game opens, because a menu that opens inside a frame reads its keys
        // before that frame returns.
        mash_keys(screen, dice, Ticks);
    });
    err_suppress_lvl = 7;
    tour(game, dice);
}

TEST(HostileFiles, DamagedLumps) {
    // The old format also sends damaged lumps through the upgrade. Both games are written once and
    // each case damages a copy, so damage does not add up.
    const std::string games[] = {write_game_folder(sample_game(), "new.rpgdir"),
                                 furnished_game().oldest_format().write_folder("old.rpgdir")};
    play_cases(60, [&](Dice& dice, int /*number*/) {
        fs::copy(dice.pick(games), Copy);
        damage_some_of(Copy, dice, 1 + dice.below(8));
        play(absolute_path(Copy), dice);
    });
}

TEST(HostileFiles, DamagedArchive) {
    const std::string archive = write_game_archive(sample_game(), "whole.rpg");
    play_cases(15, [&](Dice& dice, int /*number*/) {
        fs::copy(archive, "copy.rpg");
        damage("copy.rpg", dice);
        play(absolute_path("copy.rpg"), dice);
    });
}

TEST(HostileFiles, DamagedScripts) {
    const std::string folder = write_game_folder(sample_game(), "whole.rpgdir");
    const auto play_case = [&](Dice& dice, int /*number*/) {
        fs::copy(folder, Copy);
        const std::string scripts = join_path(Copy, findfiles(Copy, "*.zsp").at(0));
        makedir("scripts");
        // The pieces are damaged one by one and packed again, so the damage lands in the scripts
        // and not in the file that wraps them.
        unlump(scripts, "scripts");
        damage_some_of("scripts", dice, 8);
        // The folder is listed after the damage, so a piece that was deleted is left out of the
        // new file.
        lumpfiles(folder_entries("scripts"), scripts, "scripts");
        play(absolute_path(Copy), dice);
    };
    // A damaged script can loop for ever, which does not count as a failure here.
    play_cases(15, play_case, EndlessLoops::Allowed);
}

TEST(HostileFiles, DamagedSavedGame) {
    const std::string folder = write_game_folder(sample_game(), "whole.rpgdir");
    play_cases(30, [&](Dice& dice, int /*number*/) {
        fs::copy(folder, Copy);
        RunningGame game(absolute_path(Copy),
                         [](TestScreen& screen) { screen.leisurely(4).press(Key::Enter).leisurely(0); });
        err_suppress_lvl = 7;
        killallscripts();
        // Gives the saved game a hero and items, so that the damage has more to hit.
        call_command(Cmd::AddHero, 1);
        call_command(Cmd::GetItem, 1, 3);
        // savegame() counts slots from 0 and the script command from 1, so LoadFromSlot with 1
        // below reads this save.
        savegame(0);
        damage_some_of(savedir, dice, 1);
        mash_keys(game.screen, dice, Ticks);
        call_command(Cmd::LoadFromSlot, 1);
        play_on(game, 2);
        tour(game, dice);
    });
}

}  // namespace
}  // namespace zyr
