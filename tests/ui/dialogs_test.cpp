// The modal screens: choices, prompts, pop-ups, help and errors.

#include <gmock/gmock.h>
#include <sys/stat.h>

#include "foundation/buildinfo.h"
#include "foundation/errors.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/ownfiles/locations.h"
#include "gamekit/gamebuilder.h"
#include "graphics/allmodex.h"
#include "graphics/palette.h"
#include "support/testfiles.h"
#include "support/testscreen.h"
#include "ui/errorscreen.h"
#include "ui/helpfiles.h"
#include "ui/popups.h"
#include "ui/prompts.h"

namespace zyr {
namespace {

// While a panel opens it ignores keys for this many ticks. Scripts fill them with idle ticks, as
// the first real key would otherwise be lost.
constexpr int PanelOpeningTicks = 26;
constexpr int PanelClosingTicks = 11;

class Dialogs : public testing::Test {
protected:
    Dialogs() {
        GameBuilder().install();
        setpal(master);
        homedir = "docs";
        // The line ends are CR LF on purpose: a file that has been saved again shows plain LF, and
        // an untouched one still has both.
        make_file("docs/zyrhelp/topic.txt", "First\r\nSecond\r\n");
        screen.leisurely();
    }

    // Queues the check for two ticks later and returns the screen, so that the script can go on in
    // the same chain. The lambda copies the text, since it runs long after this call has returned
    // and a temporary argument is gone.
    TestScreen& expect_text(const std::string& text, bool shown = true) {
        return screen.idle(2).then([=, this] { EXPECT_EQ(screen.shows(text), shown) << text; });
    }

    static std::string numbered_lines(int count) {
        std::string text;
        for (int line = 1; line <= count; ++line) text += "Line " + std::to_string(line) + ".\n";
        return text;
    }

    TestScreen screen;
};

TEST_F(Dialogs, AChoiceIsMadeWithTheCursorOrEsc) {
    screen.idle();
    expect_text("Which way?").press(Key::Down).press(Key::Space);
    EXPECT_EQ(multichoice("Which way?", std::vector<std::string>{"North", "East", "South"}, 1), 2);
    // The key that made the choice must not reach the next screen as well.
    EXPECT_FALSE(key_held(Key::Space));

    // One key for each call below. Enter takes the answer the cursor starts on, which the second
    // argument sets, and Esc gives the third argument, false unless stated.
    screen.press(Key::Enter).press(Key::Enter).press(Key::Esc).press(Key::Esc);
    EXPECT_TRUE(yesno("Sure?"));
    EXPECT_FALSE(yesno("Sure?", false));
    EXPECT_FALSE(yesno("Sure?"));
    EXPECT_TRUE(yesno("Sure?", false, true));
}

TEST_F(Dialogs, AFileNameIsCleanedAndNeverOverwritesUnasked) {
    make_file("docs/old.slice");
    // Added to the "o" already there this makes "ol/d ", which is cleaned to "old". That file
    // exists, so Esc returns to the name, and a second Enter asks again before the last one
    // agrees.
    screen.type("l/d ").press(Key::Enter);
    expect_text("File already exists").press(Key::Esc).press(Key::Enter).press(Key::Enter);
    EXPECT_EQ(inputfilename("Export as?", ".slice", "docs", "topic", "o"), "docs/old");

    // With false as the last argument there is no question, only a notice. Space closes it, "er"
    // turns the name into "older", and the final Esc is for the third call.
    screen.press(Key::Enter);
    expect_text("old.slice already exists").press(Key::Space).type("er").press(Key::Enter).press(Key::Esc);
    EXPECT_EQ(inputfilename("Export as?", ".slice", "docs", "topic", "old", false), "docs/older");
    EXPECT_EQ(inputfilename("Export as?", ".slice", "", "topic", "new"), "");
}

TEST_F(Dialogs, TheColourCursorWrapsOnEachAxis) {
    // The result fits a start in the last cell, row 15 and column 15: Right wraps to column 0, and
    // Up leads to row 14, so 14 * 16 + 0 = 224. In the second call Esc gives -1 in spite of the
    // move.
    screen.press(Key::Right).press(Key::Up).press(Key::Enter).press(Key::Down).press(Key::Esc);
    EXPECT_EQ(color_browser_256(-1), 14 * 16);
    EXPECT_EQ(color_browser_256(-1), -1);
}

TEST_F(Dialogs, AWarningIgnoresEarlyKeysThenScrollsAndSlidesAway) {
    // With no gap there is an Esc in each opening tick. Had one of them closed the panel, the rest
    // of the script would be left over and script_finished() would be false.
    screen.leisurely(0).press(Key::Esc, PanelOpeningTicks).press(Key::Down);
    expect_text("Line 1.", false);
    expect_text("Line 16.").press(Key::Enter);
    pop_warning(numbered_lines(30));
    EXPECT_TRUE(screen.script_finished());
    EXPECT_FALSE(screen.shows("Line"));
}

// A screen that a script faded out to a colour comes back to that colour after the notice.
TEST_F(Dialogs, ANoticeIsSeenOnAFadedScreenThatStaysFadedAfterwards) {
    fadeout(255, 255, 255);
    const MasterPalette white = intpal;
    bool shown_in_colour = false;
    // Looks at the palette while the notice is waiting, which is the only time the game's colours
    // should be back.
    screen.idle().then([&] { shown_in_colour = intpal == master; }).press(Key::Enter);
    notification("Saved");
    EXPECT_TRUE(shown_in_colour);
    EXPECT_FALSE(fadestate);
    EXPECT_TRUE(intpal == white);

    fadein();
    screen.press(Key::Enter);
    notification("Saved");
    EXPECT_TRUE(fadestate);
    EXPECT_TRUE(intpal == master);
}

TEST_F(Dialogs, HelpScrollsAndHasHelpOfItsOwn) {
    make_file("docs/zyrhelp/long.txt", numbered_lines(50));
    make_file("docs/zyrhelp/helphelp.txt", "On help");
    screen.idle(PanelOpeningTicks).press(Key::End);
    // The second F1 is pressed in the help on help and must open nothing: the script has one Esc
    // for each of two panels. After the first Esc the long text is still where PageUp left it.
    expect_text("Line 50.").press(Key::PageUp).press(Key::F1).idle(PanelOpeningTicks).press(Key::F1);
    expect_text("On help").press(Key::Esc).idle(PanelClosingTicks + 1);
    expect_text("Line 17.").press(Key::Esc);
    show_help("long");
}

TEST_F(Dialogs, HelpIsEditedAndSavedOnlyWhenTheReaderSaysSo) {
    // E starts editing, and Esc asks whether to save. Esc at that question goes back to the text
    // with the cursor in place, so "2" lands right after "The ".
    screen.idle(PanelOpeningTicks).press(Key::E).press(Key::Down).type("The ").press(Key::Esc);
    expect_text("Save changes to help for \"topic\"?").press(Key::Esc).type("2").press(Key::Esc).press(Key::Enter);
    show_help("topic");
    EXPECT_EQ(contents_of("docs/zyrhelp/topic.txt"), "First\nThe 2Second\n");

    screen.idle(PanelOpeningTicks).press(Key::E);
    // Down moves from saving to discarding, so the "x" is dropped and no file is made.
    expect_text("No help found for \"missing\"").type("x").press(Key::Esc).press(Key::Down).press(Key::Enter);
    show_help("missing");
    EXPECT_FALSE(isfile("docs/zyrhelp/missing.txt"));
}

TEST_F(Dialogs, HelpThatCannotBeWrittenSaysSo) {
    // A folder stands where the file should be, so it cannot be opened for writing whatever the
    // permissions are.
    make_file("docs/zyrhelp/blocked.txt/inside");
    screen.idle(PanelOpeningTicks).press(Key::E).idle(PanelOpeningTicks);
    expect_text("Your \"docs/zyrhelp\"").press(Key::Esc).idle(PanelClosingTicks).press(Key::Esc);
    show_help("blocked");

    screen.idle(3).press(Key::Space);
    save_help_file("blocked", "Text");
    EXPECT_THAT(log_text(), testing::HasSubstr("help file \"docs/zyrhelp/blocked.txt\" is not writeable."));
}

// In a help folder that others may write, another user may have put a file of the user's under a help file's name, so
// nothing is made, written or removed there. Elsewhere the probe leaves nothing behind.
// Another folder put under the help folder's name after it was checked gets nothing: the file is written in the folder
// that was checked.
TEST_F(Dialogs, AHelpFileIsWrittenInTheFolderThatWasChecked) {
    // The hook runs as the file is opened, after the folder was checked, and swaps the folders at
    // that moment. Returning false lets the opening go on. Once topic.txt is in docs/checked, a
    // further rename onto it fails, so the swap happens once.
    const ScopedValue exchange(
        slots::open_hook, +[](std::string_view name, bool) {
            if (name == "docs/zyrhelp/topic.txt" && rename("docs/zyrhelp", "docs/checked") == 0) {
                mkdir("docs/zyrhelp", 0755);
            }
            return false;
        });
    save_help_file("topic", "New");
    EXPECT_EQ(contents_of("docs/checked/topic.txt"), "New\n");
    EXPECT_EQ(folder_entries("docs/zyrhelp"), std::vector<std::string>{});
}

TEST_F(Dialogs, NoHelpFileIsMadeOrWrittenInAFolderThatOthersMayWrite) {
    chmod("docs/zyrhelp", 0777);
    EXPECT_FALSE(help_file_is_writeable("new"));
    // Refusing to save puts up a message, and Space closes it.
    screen.idle(3).press(Key::Space);
    save_help_file("topic", "Text");
    EXPECT_EQ(contents_of("docs/zyrhelp/topic.txt"), "First\r\nSecond\r\n");
    chmod("docs/zyrhelp", 0755);
    EXPECT_TRUE(help_file_is_writeable("new"));
    EXPECT_EQ(folder_entries("docs/zyrhelp"), std::vector<std::string>{"topic.txt"});
}

TEST_F(Dialogs, TheTextEditorKeepsOrDiscardsItsChanges) {
    // The cursor starts before the "b". After Esc, Enter alone keeps the changes, while Down and
    // Enter discard them.
    screen.type("a").press(Key::Enter).press(Key::Esc).press(Key::Enter);
    EXPECT_EQ(multiline_string_editor("b"), "a\nb");
    screen.type("a").press(Key::Esc).press(Key::Down).press(Key::Enter);
    EXPECT_EQ(multiline_string_editor("b"), "b");
}

class ErrorScreen : public Dialogs {
protected:
    // An error that ends the program does so by throwing ProgramExit. -1 means that showerror
    // returned and the program would go on.
    int exit_code_of(bool isfatal) {
        try {
            showerror("The bridge is out", isfatal);
        } catch (const ProgramExit& exit) {
            return exit.code;
        }
        return -1;
    }

    // Puts the real error screen in the slot for the length of the test, then restores what was
    // there.
    ScopedValue<void (*)(std::string_view, bool)> handler{slots::showerror, show_error_screen};
};

TEST_F(ErrorScreen, ShowsInTheBuiltInColoursAndThenRestoresTheGames) {
    // Colour 0 differs from the built-in black, so the corner pixel tells which palette is in use:
    // 0 during the error, and blue 3 again afterwards.
    GameBuilder()
        .master_palette(0, [](GamePalette& palette) { palette.colors[0] = RGBColor::rgb(1, 2, 3); })
        .install("odd.rpgdir");
    screen.idle().then([&] {
        EXPECT_TRUE(screen.shows("The bridge is out"));
        EXPECT_TRUE(screen.shows("An error has occurred! Press ESC to"));
        // The sentence is there only when the build was given an address to write to.
        EXPECT_EQ(screen.shows("If this error is unexpected"), !build::ErrorReportAddress.empty());
        EXPECT_EQ(screen.shown().rgb(0, 0), 0U);
    });
    screen.press(Key::Space);
    EXPECT_EQ(exit_code_of(false), -1);
    EXPECT_EQ(intpal[0].b, 3);
}

TEST_F(ErrorScreen, EndsTheProgramOnEscOrWhenFatal) {
    // The first three calls use up Esc, Space and the closing of the window in turn. The fourth
    // has no video mode to show a screen in, so it needs no key.
    screen.press(Key::Esc).press(Key::Space).idle().then(setquitflag);
    EXPECT_EQ(exit_code_of(false), 1);
    EXPECT_EQ(exit_code_of(true), 1);
    EXPECT_EQ(exit_code_of(true), 1) << "closing the window";
    restoremode();
    EXPECT_EQ(exit_code_of(true), 1) << "without a video mode";
}

}  // namespace
}  // namespace zyr
