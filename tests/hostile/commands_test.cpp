// Every script command, called with arguments that no sane script passes.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <climits>

#include "harness/evaluate.h"
#include "hostile/furnishedgame.h"
#include "hostile/rounds.h"
#include "scripts/runscript.h"

namespace zyr {
namespace {

using namespace zs;

constexpr int Extremes[] = {INT_MIN, INT_MIN + 1, -65536, -32768,  -301,        -300,   -20, -2,
                            40,      41,          100,    160,     255,         256,    361, 600,
                            4096,    32767,       65536,  1 << 24, INT_MAX - 1, INT_MAX};

// So that the small numbers are handles of every kind.
void furnish() {
    for (const Cmd id : {Cmd::LoadHeroSprite, Cmd::CreateRect, Cmd::CreateText, Cmd::CreateGrid, Cmd::CreateEllipse,
                         Cmd::AddHero, Cmd::GetItem}) {
        call_command(id, 1, 1, 1, 1, 1);
    }
    call_command(Cmd::AddMenuItem, cmd(Cmd::CreateMenu));
    call_command(Cmd::SpriteLayer);
}

int hostile_argument(Dice& dice) {
    return dice.one_in(3) ? dice.pick(Extremes) : dice.below(dice.one_in(4) ? 100 : 8) - 1;
}

void call_with_hostile_arguments(int id, Dice& dice) {
    std::vector<int> arguments(dice.one_in(8) ? dice.below(4) : 7);
    for (int& argument : arguments) argument = hostile_argument(dice);
    fmt::print(stderr, "{}({})\n", id, fmt::join(arguments, ", "));
    evaluate(Node(NodeKind::Command, id, Block(arguments.begin(), arguments.end())));
}

// Consecutive cases take the commands in turn, and mix in others so that what one stores meets what another reads.
TEST(HostileScripts, NoArgumentsBreakThePlayer) {
    constexpr int CommandsPerCase = 8;
    const std::string archive = furnished_game().word(Gen::ErrorLevel, 6).write_archive();
    play_cases(CommandIdLimit / CommandsPerCase + 1, [&](Dice& dice, int number) {
        RunningGame game(archive);
        furnish();
        mash_keys(game.screen, dice, 600);
        for (int turn = 0; turn < 6 * CommandsPerCase; ++turn) {
            call_with_hostile_arguments((number * CommandsPerCase + turn % CommandsPerCase) % CommandIdLimit, dice);
            call_with_hostile_arguments(dice.below(CommandIdLimit), dice);
            play_on(game, 1);
            killallscripts();
        }
        call_command(Cmd::SaveInSlot, 1);
        call_command(dice.one_in(2) ? Cmd::LoadFromSlot : Cmd::FightFormation, 1);
        play_on(game, 20);
    });
}

}  // namespace
}  // namespace zyr
