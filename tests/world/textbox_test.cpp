/*
 * Shows text boxes and checks their timing, the codes in their text, and the actions that follow
 * when one closes. A box comes up through an NPC or through loadsay, and its progress is kept in
 * state::txt. Advancing it carries out its tagged actions and may bring up the next box. The tests
 * therefore wait until the text is fully shown before they press a key.
 */
#include "world/textbox.h"

#include <gmock/gmock.h>

#include "gamedata/tagstore.h"
#include "harness/testgame.h"
#include "party/inventory.h"
#include "party/roster.h"
#include "state/currentmap.h"
#include "state/requests.h"
#include "state/scriptvalues.h"
#include "state/sounds.h"
#include "world/embedtext.h"

namespace zyr {
namespace {

using state::txt;

TEST(TextBox, IsFullyShownOnItsSeventhFrameAndTheSpeakerTurnsBack) {
    auto game = TestGame()
                    .map({"@0"})
                    .npc(0, {.textbox = 1, .facetype = NPCFaceType::FaceLeaderAndTurnBack})
                    .textbox(1, {"First", "", "", "", "", "", "", "Last"})
                    .start();
    // One frame held and five waited make six, one short of full. The eighth line is drawn a frame
    // after fully_shown turns true, hence the further wait.
    game.walk(Key::Right).hold(Key::Enter, 1).wait(5);
    EXPECT_FALSE(txt.fully_shown);
    EXPECT_TRUE(game.screen.shows("First"));
    game.wait();
    EXPECT_TRUE(txt.fully_shown);
    EXPECT_FALSE(game.screen.shows("Last"));
    EXPECT_TRUE(game.wait().screen.shows("Last"));

    game.press(Key::Enter);
    EXPECT_FALSE(txt.showing || game.screen.shows("First"));
    EXPECT_EQ(state::npc[0].dir, DirectionCode::Down);
}

// Codes with a valid form but nothing to name, such as an absent hero or global 4096, turn into
// nothing. Unknown letters and numbers that are not allowed stay as written. The plot string holds
// a code itself, and that must come out unexpanded.
TEST(TextBox, CodesExpandOnceAndOthersStayAsWritten) {
    auto game = TestGame().hero(1).start();
    addhero(2, 2);
    state::global[12] = -5;
    state::plotstr[2].s = "${V12}";
    const std::pair<std::string, std::string_view> cases[] = {
        {"${H1} and ${h0}", "Hero1 and Hero"},
        {"${P2}${C1}|${P1}|${H9}", "Hero1Hero1||"},
        {"${V012}${V4096}", "-5"},
        {"${S2}", "${V12}"},
        {"${P40}${Q1}${V-1}", "${P40}${Q1}${V-1}"},
        {"${V} ${V12} ${V12}", "${V} ${V12} -5"},
        {"${", "${"},
    };
    // The pair is copied on purpose, as embedtext changes its argument in place.
    for (auto [text, expanded] : cases) {
        embedtext(text);
        EXPECT_EQ(text, expanded);
    }
    std::string long_line = "${H1} is here";
    // The limit applies to the expanded text: Hero1 is here is cut after 7 characters.
    embedtext(long_line, 7);
    EXPECT_EQ(long_line, "Hero1 i");
}

TEST(TextBox, TheChoiceSetsItsTagAndTheActionsThatDependOnItFollow) {
    const auto offer = [](TextBox& box) {
        box.choice_enabled = true;
        box.choice = {"Leave", "Take"};
        box.choice_tag = {4, 5};
        // Everything hangs on tag 5, which is set by choosing Take. The actions can thus run only
        // if the choice is applied before the tags are tested.
        box.money_tag = box.item_tag = box.shop_tag = box.hero_tag = box.door_tag = box.after_tag = 5;
        box.money = -70;
        box.item = box.hero_addrem = box.after = 2;
        box.music = 4;
        box.restore_music = true;
        box.portrait_type = PortraitType::HeroByRank;
    };
    auto game = TestGame()
                    .map({"@.A.B"})
                    .link({.source = 0, .dest = 1})
                    .word(Gen::StartMoney, 50)
                    .hero(1)
                    .item(1)
                    .textbox(1, {"Well?"}, offer)
                    .textbox(2, {"${H1} joins."})
                    .start();
    state::gam.hero[0].stat.cur[Stat::Hp] = 1;
    loadsay(1);
    EXPECT_EQ(state::presentsong, 3);
    // Eight frames are enough for the box to be fully shown, and Down then moves from Leave to
    // Take.
    game.wait(8).press(Key::Down).dismiss_box().wait(3);

    EXPECT_TRUE(istag(5, false) && istag(-4, false));
    // Paying 70 out of 50 leaves 0 and not -20. No song was playing before the box, so restoring
    // the music means silence again.
    EXPECT_EQ(std::tuple(state::gold, countitem(2), state::presentsong), std::tuple(0, 1, NoSong));
    EXPECT_EQ(state::gam.hero[0].stat.cur[Stat::Hp], 100);
    EXPECT_EQ(game.leader_tile(), (XYPair{4, 0}));
    // The code in the next box gives the hero's name, and the party already stands at door 1 when
    // it is shown.
    EXPECT_TRUE(game.screen.shows("Hero1 joins."));
}

// Box 1 gives way to 2, 2 to 3, and 3 to 2 again. Box 2 is the first to come up twice, so the
// search stops there and does not go round for ever. The style and colour of 999 must not keep it
// from being drawn.
TEST(TextBox, ACycleOfInsteadsShowsTheFirstBoxMetTwiceInAnyStyle) {
    const auto instead = [](int other) {
        return [=](TextBox& box) {
            box.instead_tag = AlwaysTag;
            box.instead = other;
            box.boxstyle = box.textcolor = 999;
        };
    };
    auto game =
        TestGame().textbox(1, {"One"}, instead(2)).textbox(2, {"Two"}, instead(3)).textbox(3, {}, instead(2)).start();
    loadsay(1);
    EXPECT_EQ(txt.id, 2);
    EXPECT_TRUE(game.wait(2).screen.shows("Two"));
}

TEST(TextBox, DeathTakesItOffTheScreenUnderTheGameOverScript) {
    auto game = TestGame()
                    .textbox(1, {"Last words"})
                    .script(1, {zs::set(zs::global(0), 1)})
                    .word(Gen::GameOverScript, 1)
                    .start();
    loadsay(1);
    game.wait(3);
    // With a game-over script set, death does not end the game. The script runs instead, and the
    // box must no longer cover the screen.
    state::fatal = true;
    game.wait(2);
    EXPECT_FALSE(game.over() || game.screen.shows("Last words"));
    EXPECT_EQ(state::global[0], 1);
}

}  // namespace
}  // namespace zyr
