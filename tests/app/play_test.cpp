#include <gmock/gmock.h>

#include <optional>
#include <set>

#include "app/game.h"
#include "app/title.h"
#include "foundation/fileutil.h"
#include "foundation/paths.h"
#include "gamedata/tagstore.h"
#include "graphics/pacing.h"
#include "graphics/text.h"
#include "harness/testgame.h"
#include "party/inventory.h"
#include "party/roster.h"
#include "saves/savegame.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/joystick.h"
#include "state/requests.h"
#include "state/scriptvalues.h"
#include "state/sounds.h"
#include "state/tags.h"
#include "world/textbox.h"

namespace zyr {
namespace {

using namespace zs;

TEST(NewGame, StartsWhereTheGeneralDataSaysWithTheFirstHerosTagsInForce) {
    auto game = TestGame()
                    .map({"0"})
                    .npc(0, {.tag1 = 20})
                    .hero(0, [](HeroDef& hero) { hero.leader_tag = 20; })
                    .word(Gen::StartX, 3)
                    .word(Gen::StartY, 4)
                    .word(Gen::StartMoney, 50)
                    .word(Gen::StartMap, 9)
                    .start();
    EXPECT_EQ(std::tuple(leader_pos(), state::catd[0], state::gold),
              std::tuple(XYPair{60, 80}, DirectionCode::Down, 50));
    EXPECT_TRUE(state::npc[0].visible());
    EXPECT_EQ(game.screen.title(), "Test Quest");
    EXPECT_THAT(game.log(), testing::HasSubstr("there is no map 9"));
}

// A game chosen in the browser opens on a box, on which an outline would show.
TEST(NewGame, LoadingIsPrintedWithoutAnOutline) {
    TestGame().write_folder();
    std::optional<Picture> banner;
    RunningGame game("", [&](TestScreen& screen) {
        screen.leisurely().press(Key::End).press(Key::Enter);
        screen.on_show([&](const Picture& shown) {
            if (!banner && shown.find_text("Loading...")) banner = shown;
        });
    });
    ASSERT_TRUE(banner);
    const FoundText text = banner->find_text("Loading...").value();
    const int box = banner->pixel(text.position.x - 2, text.position.y);
    std::set<int> colours;
    for (int y = text.position.y - 1; y <= text.position.y + GlyphSize; ++y) {
        for (int x = text.position.x - 1; x <= text.position.x + 10 * GlyphSize; ++x)
            colours.insert(banner->pixel(x, y));
    }
    EXPECT_EQ(colours, (std::set<int>{text.colour, box}));
}

TEST(NewGame, AGameFileThatIsCutOffIsNamedAsSuch) {
    const std::string archive = TestGame().write_archive();
    make_file(archive, contents_of(archive).substr(0, file_length(archive) / 2));
    bool told = false;
    const auto open = [&] {
        const RunningGame game(archive, [&](TestScreen& screen) {
            screen.idle_until([&] { return screen.shows("An error has occurred!"); }).then([&] {
                told = screen.shows("is cut off or damaged") && !screen.shows("missing");
            });
            screen.idle().press(Key::Esc);
        });
    };
    EXPECT_THROW(open(), ProgramExit);
    EXPECT_TRUE(told);
    EXPECT_THAT(log_text(), testing::HasSubstr("cut off or damaged: " + absolute_path(archive)));
}

TEST(NewGame, NothingOfTheLastOneIsLeft) {
    auto game = TestGame().map({"@.0"}).textbox(1, {"Hello"}).start();
    game.hold(Key::Right, 2);
    addhero(1, 5);
    settag(40);
    loadsay(1);
    state::npc[0].suspend_use = true;
    state::gen[Gen::JoystickCalibrated] = 1;
    set_suspended(Suspend::Player, true);

    game.restart().wait(10);
    EXPECT_EQ(leader_pos(), XYPair{});
    EXPECT_FALSE(slot_occupied(5) || istag(40, false) || state::npc[0].suspend_use || suspended(Suspend::Player));
    EXPECT_FALSE(game.screen.shows("Hello"));
    EXPECT_EQ(state::gen[Gen::JoystickCalibrated], 1);
}

// As after a game that was picked in the browser, when the browser offers the next one.
TEST(NewGame, NothingOfAnotherGameBeforeItInTheSameRunIsLeft) {
    {
        auto first = TestGame().map({"@.0"}).textbox(1, {"Hello"}).start();
        first.hold(Key::Right, 2);
        addhero(1, 5);
        getitem(0, 3);
        settag(40);
        state::global[7] = 3;
        state::plotstr[2].s = "left over";
        loadsay(1);
        state::wtog[0] = 2;  // Half way through a step's animation.
    }
    auto second = TestGame().map({"@.0"}).start();
    EXPECT_EQ(state::wtog[0], 0);  // Or the leader would stand in a walking pose.
    second.wait(10);
    EXPECT_EQ(leader_pos(), XYPair{});
    EXPECT_FALSE(slot_occupied(5) || countitem(0) > 0 || istag(40, false));
    EXPECT_EQ(std::pair(state::global[7], state::plotstr[2].s), std::pair(0, std::string()));
    EXPECT_FALSE(second.screen.shows("Hello"));
}

TEST(Title, ShowsItsPictureUntilAKeyThatIsNoLockAndCancelEndsTheGame) {
    auto game = TestGame().option(GameOption::SkipTitle, false).word(Gen::TitleMusic, 2).start([](TestScreen& screen) {
        screen.idle(4).press(Key::CapsLock).idle().then([&] {
            EXPECT_EQ(state::presentsong, 1);
            EXPECT_NE(screen.shown().rgb(160, 20), 0U);
        });
        screen.press(Key::Q);
    });
    EXPECT_TRUE(game.screen.script_finished());
    EXPECT_EQ(state::presentsong, NoSong);

    EXPECT_TRUE(end_play());
    game.screen.leisurely().press(Key::Esc);
    EXPECT_FALSE(begin_play());
}

TEST(Title, OnlyAJoystickWhoseButtonLeftItIsListenedTo) {
    auto game = TestGame().start();
    game.screen.joystick(JoystickState{}).idle(3).press(Key::Enter);
    EXPECT_TRUE(titlescr());
    EXPECT_FALSE(state::gotj[0]);

    game.screen.joystick(JoystickState{.buttons = 1});
    EXPECT_TRUE(titlescr());
    EXPECT_TRUE(state::gotj[0]);
}

TEST(Title, WithoutOneThereIsSomethingToReturnToOnlyWhileASaveExists) {
    auto game = TestGame().option(GameOption::SkipLoadMenu, false).start();
    EXPECT_FALSE(end_play());
    begin_play();
    savegame(1);
    EXPECT_TRUE(end_play());
    state::abortg = Abort::QuitFromLoadMenu;
    EXPECT_FALSE(end_play());
}

TEST(MapScripts, EachGetsItsArguments) {
    auto game = TestGame()
                    .map({"@*"})
                    .formation_set(0, 200, {3})
                    .map_word(GMap::AutorunScript, 1)
                    .map_word(GMap::AutorunArgument, 42)
                    .map_word(GMap::EachStepScript, 2)
                    .map_word(GMap::InsteadOfBattleScript, 3)
                    .word(Gen::LoadGameScript, 4)
                    .script(1, {set(global(0), arg(0))})
                    .script(2, {set(global(1), arg(0) * 100 + arg(1) * 10 + arg(2))})
                    .script(3, {set(global(2), arg(0) * 10 + arg(1))})
                    .script(4, {set(global(3), arg(0))})
                    .start();
    game.walk(Key::Right).press(Key::F2).press(Key::F3).wait();
    EXPECT_THAT(std::span(state::global).first(4), testing::ElementsAre(42, 101, 31, -1));
}

TEST(DebugKeys, ChangeTheRunningGameUnlessTheAuthorHasSwitchedThemOff) {
    const ScopedValue frame_length(speedcontrol);  // It lasts from game to game.
    auto game = TestGame().map({"@#0"}).tag_name(2, "Door open").start();
    game.press(Key::F3).press(Key::F11).walk(Key::Right).chord({Key::Ctrl, Key::Equals});
    EXPECT_EQ(std::pair(game.leader_tile(), speedcontrol), std::pair(XYPair{1, 0}, 54));

    game.press(Key::F4).press(Key::Equals, 2).chord({Key::Ctrl, Key::Equals});
    EXPECT_TRUE(game.screen.shows("2  Door open") && istag(2, false));

    game.screen.leisurely().press(Key::F9).type("11").press(Key::Down, 2).press(Key::Digit3).press(Key::Esc);
    game.play();
    EXPECT_EQ(state::gmap[GMap::FootOffset], 8);

    set_option(GameOption::NoDebugKeys, true);
    game.press(Key::F11);
    EXPECT_TRUE(state::gam.walk_through_walls);
}

}  // namespace
}  // namespace zyr
