// Small games that the hostile tests play.
#pragma once

#include "gamekit/gamebuilder.h"
#include "harness/testgame.h"

namespace zyr {

// A game of one small map whose new game saves itself in slot 1 at once.
inline GameBuilder game_that_saves_at_once() {
    return GameBuilder().map({"@."}).script(1, {zs::cmd(zs::Cmd::SaveInSlot, 1)}).word(Gen::NewGameScript, 1);
}

// A small game that has something of everything.
inline TestGame furnished_game() {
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
        .script(1, {zs::cmd(CommandId::Wait, 1)});
}

}  // namespace zyr
