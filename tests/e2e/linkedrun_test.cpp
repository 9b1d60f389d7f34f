// The real program, started by an editor.

#include <gmock/gmock.h>

#include "gamekit/gamebuilder.h"
#include "harness/fakeeditor.h"
#include "harness/program.h"

namespace zyr {
namespace {

using testing::HasSubstr;

// The greeting's last two fields come back in reverse: "5,100,abc" is reported as "abc r100", and
// with no fields at all the version is "<unknown>". The last two cases get past the V line: one
// sends W before any G, the other sends G first but names a folder that does not exist.
TEST(LinkedRun, ABadHandshakeIsFatal) {
    const std::pair<const char*, const char*> cases[] = {
        {"V ZYRKANTE,5,100,abc\n", "Dravik is version abc r100"},
        {"V ZYRKANTE\n", "Dravik is version <unknown>"},
        {"Hello\n", "Could not communicate with Dravik"},
        {"V ZYRKANTE,4,100,abc\nW folder\n", "Unexpected command from Dravik"},
        {"V ZYRKANTE,4,100,abc\nG a.rpg\nW nowhere\n", "does not exist"},
    };
    KeyRecording().press(Key::Space, 5).write("keys");
    for (const auto& [lines, complaint] : cases) {
        FakeEditor editor;
        // The editor is created first because the player needs its socket path, and accept()
        // follows once the player has been started.
        Program player({"-autotest", "-replayinput", "keys", "-slave", editor.socket_path()});
        editor.accept();
        editor.send_bytes(lines);
        EXPECT_EQ(player.exit_code(), 1);
        EXPECT_THAT(player.output(), HasSubstr(complaint));
    }
    EXPECT_EQ(run_program({"-slave", "nobody-listens"}).exit_code, 1);
}

TEST(LinkedRun, LeavesTheEditorsFolderAsItWas) {
    using namespace zs;
    const std::string folder =
        GameBuilder()
            .map_word(GMap::TileStateSaving, StateSaving::Remember)
            .script(
                1, {cmd(Cmd::WriteMapBlock, 1, 1, 5), cmd(Cmd::WalkHero, 0, DirectionCode::Right, 2),
                    cmd(Cmd::WaitForHero, 0), cmd(Cmd::FightFormation, 0), cmd(Cmd::SaveInSlot, 1), cmd(Cmd::GameOver)})
            .word(Gen::NewGameScript, 1)
            .write_folder();
    // This file is made before the listing below, so losing it would count as a change even though
    // its name ends in .tmp.
    make_file(folder + "/editors-own.tmp");
    const auto before = files_below(folder);

    FakeEditor editor;
    KeyRecording().press(Key::Enter, 500).quit().write("keys");
    Program player({"-autotest", "-replayinput", "keys", "-slave", editor.socket_path()});
    editor.accept();
    editor.greet(folder);
    EXPECT_EQ(player.exit_code(), 0) << player.output();
    // The single save shows that the script got as far as SaveInSlot, so the unchanged folder is
    // not merely the result of nothing having been played.
    EXPECT_EQ(folder_entries("quest.saves").size(), 1U);
    EXPECT_TRUE(files_below(folder) == before);
    EXPECT_THAT(temporary_leftovers(), testing::IsEmpty());
}

}  // namespace
}  // namespace zyr
