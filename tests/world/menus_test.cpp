/*
 * Opens the game's menus with key presses and checks what choosing, cancelling and closing do to
 * tags, scripts, music and saved state. Menus are records built by the test, while the open ones
 * lie in state::menus with their cursors in state::mstates. topmenu gives -1 once none is open,
 * which several tests use to tell a closed menu from one left standing. The quit prompt is called
 * directly instead and reads keys queued for it beforehand.
 */
#include <gmock/gmock.h>

#include "gamedata/tagstore.h"
#include "graphics/audio/music.h"
#include "harness/testgame.h"
#include "saves/savegame.h"
#include "state/caterpillar.h"
#include "state/partytables.h"
#include "state/requests.h"
#include "state/scriptvalues.h"
#include "state/tags.h"
#include "world/gamemenus.h"
#include "world/quitprompt.h"

namespace zyr {
namespace {

MenuDefItem special(SpecialMenuType screen) {
    return {.t = MenuItemType::Special, .sub_t = to_int(screen)};
}

TEST(Menus, CancelOpensTheEscapeMenuAndAnOpenMenuKeepsItsHandle) {
    // esc_menu holds the menu's number plus one, so 5 opens menu 4 and 0 can mean none.
    auto game = TestGame()
                    .menu(0, {{.caption = "Main"}}, [](MenuDef& menu) { menu.esc_menu = 5; })
                    .menu(4, {{.caption = "Fourth"}})
                    .start();
    EXPECT_TRUE(game.press(Key::Esc).screen.shows("Main"));
    EXPECT_TRUE(game.press(Key::Esc).screen.shows("Fourth"));

    const int handle = state::menus.back().handle;
    add_menu(BlankMenuRecord);
    // Asking for a menu that is already open gives back the same one, even with a blank menu
    // opened since. Passing true forces a second copy, which needs a handle of its own.
    EXPECT_EQ(add_menu(4), handle);
    EXPECT_EQ(find_menu_handle(handle), 1);
    EXPECT_NE(add_menu(4, true), handle);
}

TEST(Menus, TheCursorLeavesAnItemThatATagHides) {
    // An item that needs its tag off and turns the same tag on when chosen, so choosing it makes
    // it vanish.
    const auto hidden_by = [](int tag) {
        return MenuDefItem{.caption = "Item", .tag1 = -tag, .settag = tag, .hide_if_disabled = true};
    };
    auto game = TestGame().menu(0, {hidden_by(10), hidden_by(11), hidden_by(12)}).start();
    // Three presses of Enter use up the three items, beginning with the second. The fourth finds
    // none left, and the cursor must then be -1 and not point at a hidden item.
    game.press(Key::Esc).press(Key::Down).press(Key::Enter, 4);
    EXPECT_TRUE(istag(10, false) && istag(11, false) && istag(12, false));
    EXPECT_EQ(state::mstates.back().pt, -1);
}

// The script multiplies its arguments, so 3 * 4 * 5 = 60 appears in global 0 only if all three
// arrive. Closing the menu runs script 2, which sets global 1, and the toggled tag 8 goes from off
// to on.
TEST(Menus, AScriptItemGetsItsNumbersAndClosingRunsTheMenusScript) {
    using namespace zs;
    auto game =
        TestGame()
            .menu(0,
                  {{.t = MenuItemType::Script, .sub_t = 1, .togtag = 8, .extra = {3, 4, 5}, .close_if_selected = true}},
                  [](MenuDef& menu) { menu.on_close = 2; })
            .script(1, {set(global(0), arg(0) * arg(1) * arg(2))})
            .script(2, {set(global(1), 1)})
            .start();
    game.press(Key::Esc).press(Key::Enter).wait();
    EXPECT_EQ(std::tuple(state::global[0], state::global[1], topmenu()), std::tuple(60, 1, -1));
    EXPECT_TRUE(istag(8, false));
}

TEST(Menus, TheVolumeMovesInSixteenthsAndNeverCountsAsUsed) {
    MenuDefItem volume = special(SpecialMenuType::Volume);
    volume.close_if_selected = true;
    auto game = TestGame().menu(0, {volume}).start();
    setupmusic();
    set_music_volume(1);
    // Right at full volume changes nothing, and two steps left give 1 - 2/16 = 0.875. Enter must
    // then leave the menu open although close_if_selected is set.
    game.press(Key::Esc).press(Key::Right).press(Key::Left, 2).press(Key::Enter);
    EXPECT_FLOAT_EQ(get_music_volume(), 0.875F);
    EXPECT_EQ(topmenu(), 0);
    closemusic();
}

TEST(Menus, LoadClosesEveryMenuWithoutItsScript) {
    MenuDefItem load = special(SpecialMenuType::Load);
    load.close_if_selected = true;
    // Script 99 does not exist, so running it on closing would put a script error in the log. That
    // is how the test notices a menu that was closed in the ordinary way.
    auto game = TestGame()
                    .menu(0, {{.t = MenuItemType::Menu, .sub_t = 1}}, [](MenuDef& menu) { menu.on_close = 99; })
                    .menu(1, {load})
                    .start();
    state::gold = 77;
    savegame(0);
    // The gold is cleared after saving, so 77 can come back only from the loaded game.
    state::gold = 0;
    game.screen.leisurely().press(Key::Esc).press(Key::Enter, 3);
    game.play().wait();
    EXPECT_EQ(std::pair(state::gold, topmenu()), std::pair(77, -1));
    EXPECT_THAT(game.log(), testing::Not(testing::HasSubstr("Scripterr")));
}

TEST(QuitPrompt, TheLeaderMustWalkFarEnoughToAnswer) {
    struct Case {
        Key arrow;
        int frames;
        Key then;
        Abort answer;
    };
    auto game = TestGame().start();
    state::herow = {};  // As with an empty party.
    // With Enter, four frames to the left are too few and five are enough. Eleven frames answer
    // without any key, and to the right the answer is No.
    for (const Case& each : {Case{Key::Left, 4, Key::Enter, Abort::No},
                             {Key::Right, 11, Key::None, Abort::No},
                             {Key::Left, 5, Key::Enter, Abort::Quit},
                             {Key::Left, 11, Key::None, Abort::Quit}}) {
        state::abortg = Abort::No;
        // The keys are queued first because verquit does not return until the prompt is over. Esc
        // is there to end a prompt that is still open after the others.
        game.screen.hold(each.arrow, each.frames).press(each.then).press(Key::Esc);
        verquit();
        EXPECT_EQ(state::abortg, each.answer) << each.frames;
        ASSERT_TRUE(game.screen.script_finished());
    }
}

}  // namespace
}  // namespace zyr
