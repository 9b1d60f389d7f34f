#include <cstdlib>

#include "editorlink/linkedgame.h"
#include "editorlink/lumpreload.h"
#include "graphics/audio/music.h"
#include "saves/savegame.h"
#include "state/sounds.h"

namespace zyr {
namespace {

using testing::HasSubstr;

class Link : public LinkedGame {
protected:
    // Starts a game on its title screen, where the editor hangs up and the player saves in the first slot. The
    // program ends there, which the test sees as ProgramExit.
    void lose_the_link_on_the_title_screen() {
        folder = draft.option(GameOption::SkipTitle, false).write_folder();
        editor.greet(folder);
        running.emplace(folder, [&](TestScreen& screen) {
            screen.idle(5).then([&] { editor.hang_up(); });
            screen.leisurely().press(Key::Enter).press(Key::Down).press(Key::Enter).idle(5);
        });
    }
};

TEST_F(Link, AnEditorOfAnotherBuildIsWarnedOf) {
    folder = draft.write_folder();
    editor.send_bytes("V ZYRKANTE,4,100,abc\nG quest.rpg\nW quest.rpgdir\n");
    bool warned = false;
    running.emplace(folder, [&](TestScreen& screen) {
        screen.idle(30).then([&] { warned = screen.shows("Warning: This"); }).press(Key::Esc);
    });
    EXPECT_TRUE(warned);
    EXPECT_EQ(dravik_version, "abc r100");
    EXPECT_EQ(workingdir, folder);
    EXPECT_EQ(running->screen.title(), "Testing Test Quest");
}

TEST_F(Link, SongAndLumpMessagesAreCheckedAndAnswered) {
    auto& game = start();
    wrappedsong(3);
    editor.send_bytes("CM 3\nCM four\nM a.xyz\nM a.xyz\nM ../up\nM \nP ping\nHello\n");
    receive_file_updates();
    EXPECT_EQ(editor.receive(), "CM 3");
    EXPECT_EQ(editor.receive(), "CM four");
    EXPECT_EQ(state::presentsong, 3);
    EXPECT_THAT(modified_lumps, testing::ElementsAre("a.xyz"));

    const std::string log = game.wait().log();
    for (const char* line : {"M ../up", "M \n", "Hello"}) {
        EXPECT_THAT(log, HasSubstr(std::string("Did not understand message from Dravik: ") + line));
    }
    EXPECT_THAT(log, HasSubstr("did not reload a.xyz"));
    EXPECT_THAT(log, testing::Not(HasSubstr("understand message from Dravik: P")));
}

TEST_F(Link, QuitIsAnsweredAndTheGameCanBeSavedWithoutTouchingTheEditorsFolder) {
    draft.map({"@.A"}).link({.source = 0, .dest = 0}).map_word(GMap::TileStateSaving, StateSaving::Remember);
    auto& game = start();
    const auto before = files_below(folder);
    game.walk(Key::Right, 2).wait(3);

    // The program ends, so that happens in a child process. Its exit code also tells whether it asked to save.
    const auto quit = [&] {
        constexpr int DidNotAsk = 2;
        constexpr int WentOn = 3;
        bool asked = false;
        editor.send("Quit");
        game.screen.idle(4).then([&] { asked = game.screen.shows("Lost connection"); });
        game.screen.leisurely().press(Key::Enter).press(Key::Down).press(Key::Enter).idle(5);
        try {
            game.play();
        } catch (const ProgramExit& exit) {
            std::_Exit(asked ? exit.code : DidNotAsk);
        }
        std::_Exit(WentOn);
    };
    EXPECT_EXIT(quit(), testing::ExitedWithCode(EXIT_SUCCESS), "");
    EXPECT_EQ(editor.receive(), "Q ");
    EXPECT_EQ(count_used_save_slots(), 1);
    EXPECT_EQ(files_below(folder), before);
}

TEST_F(Link, ALinkLostOnTheTitleScreenStillOffersToSave) {
    // The program ends, so the game is played in a child process.
    const auto play = [&] {
        try {
            lose_the_link_on_the_title_screen();
        } catch (const ProgramExit& exit) {
            std::_Exit(exit.code);
        }
        std::_Exit(EXIT_FAILURE);
    };
    EXPECT_EXIT(play(), testing::ExitedWithCode(EXIT_SUCCESS), "");
    EXPECT_EQ(folder_entries("quest.saves").size(), 1U);
}

// The exit after a lost link comes back here as an exception, which must leave the channel heard by the tests after
// this one in the same process: the editor calls again, and is heard.
TEST_F(Link, AGameThatEndedOnALostLinkLeavesTheLinkHeardAfterIt) {
    EXPECT_THROW(lose_the_link_on_the_title_screen(), ProgramExit);

    ASSERT_TRUE(channel_open_client(master_channel, editor.socket_path()));
    editor.accept();
    editor.send("M a.xyz");
    receive_file_updates();
    EXPECT_THAT(modified_lumps, testing::ElementsAre("a.xyz"));
}

}  // namespace
}  // namespace zyr
