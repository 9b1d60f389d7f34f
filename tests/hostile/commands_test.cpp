// Every script command, called with arguments that no sane script passes, in a game that has something of everything.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <climits>

#include "harness/evaluate.h"
#include "hostile/rounds.h"
#include "scripts/runscript.h"

namespace zyr {
namespace {

using namespace zs;

constexpr int Extremes[] = {INT_MIN, INT_MIN + 1, -65536, -32768,  -301,        -300,   -20, -2,
                            40,      41,          100,    160,     255,         256,    361, 600,
                            4096,    32767,       65536,  1 << 24, INT_MAX - 1, INT_MAX};

TestGame furnished_game() {
    return TestGame()
        .map({"@.0~~*", ".1.A.!", "..2..B"})
        .npc(0, {.movetype = NPCMoveType::Chase, .speed = 4, .textbox = 1})
        .npc(2, {.speed = 4, .vehicle = 1})
        .link({.source = 0, .dest = 0, .dest_map = 1})
        .zone(1, {"zz"})
        .map(1, {"A0"})
        .map_word(GMap::EdgeMode, EdgeMode::Wrap)
        .hero(1)
        .item(1, [](ItemData& item) { item.field_use = item.battle_attack = 2; })
        .attack(1)
        .formation(1, {0, 0})
        .formation_set(0, 50, {0, 1})
        .shop(0, {ShopService::Buy, ShopService::Sell, ShopService::Inn}, {{.name = "Item", .id = 1, .stock = 3}})
        .textbox(1, {"${H1} ${V1} ${S1}"})
        .script(1, {cmd(Cmd::Wait, 1)});
}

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
