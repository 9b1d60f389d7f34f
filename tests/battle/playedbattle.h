// A whole battle inside a running game, played by scripted keys.
#pragma once

#include <gmock/gmock.h>

#include <optional>

#include "battle/battle.h"
#include "battle/battlestate.h"
#include "harness/testgame.h"
#include "state/requests.h"

namespace zyr {

class PlayedBattle : public testing::Test {
protected:
    static constexpr int Foe = EnemySlots.first;

    // The enemies have no attack unless a test gives them one.
    PlayedBattle() {
        built.option(GameOption::ReadyMetersStartEmpty).enemy(0, [](EnemyDef& enemy) { enemy.regular_ai = {}; });
    }

    // Starts the game. The script then stands where the battle's first frame has been shown.
    TestScreen& start() {
        game.emplace(built.write_folder());
        return open_battle();
    }
    TestScreen& open_battle() { return screen().idle(3); }

    TestScreen& await_menu() {
        return screen().idle_until([this] { return bat.hero_turn != Nobody; });
    }
    TestScreen& await_attack_end() {
        return screen().idle_until([this] { return bat.atk.id != NoAttack; }).idle_until([this] {
            return bat.atk.id == NoAttack;
        });
    }
    TestScreen& attack() { return await_menu().press(Key::Enter, 2); }

    bool fight() { return battle(0, bat); }

    // Plays the script, and then leaves by the debugging key.
    void play() {
        screen().press(Key::F4);
        EXPECT_FALSE(fight());
        EXPECT_TRUE(screen().script_finished());
    }

    TestScreen& screen() { return game->screen; }
    TestScreen& expect_text(const std::string& text) {
        return screen().then([this, text] { EXPECT_TRUE(screen().shows(text)) << text; });
    }

    TestGame built;
    std::optional<RunningGame> game;
    BattleState bat;
};

}  // namespace zyr
