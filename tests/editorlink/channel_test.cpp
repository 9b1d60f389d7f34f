/*
 * Connects a channel to a fake editor over a local socket and checks how bytes become lines, what
 * a closed end does to the channel, and which file writes are reported through it. The Connected
 * fixture lets the client connect first and the editor accept afterwards, on one thread. The file
 * hook and the working folder are globals, so the tests that need them set them before touching
 * any file. The last test calls the hook's filter directly, without a channel.
 */
#include "editorlink/channel.h"

#include <gmock/gmock.h>

#include "editorlink/filelayer.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "harness/fakeeditor.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

using testing::HasSubstr;

struct Connected : testing::Test {
    void SetUp() override {
        ASSERT_TRUE(channel_open_client(channel, editor.socket_path()));
        editor.accept();
    }
    // The hook is global and may hold a pointer to this fixture's channel, so it must go before
    // the channel does.
    void TearDown() override { clear_open_hook(); }

    FakeEditor editor;
    Channel channel;
};

TEST_F(Connected, LinesComeWholeAndSinglyHoweverTheyWereWritten) {
    const std::string long_line(1200, 'x');
    // The final "hal" has no line end yet: it is kept back as nullopt until the rest arrives,
    // while an empty line is returned as "".
    editor.send_bytes(long_line + "\nsecond\r\n\nhal");
    EXPECT_EQ(channel_input_line(channel), long_line);
    EXPECT_EQ(channel_input_line(channel), "second\r");
    EXPECT_EQ(channel_input_line(channel), "");
    EXPECT_EQ(channel_input_line(channel), std::nullopt);
    editor.send("f");
    EXPECT_EQ(channel_input_line(channel), "half");
}

TEST_F(Connected, TheLastLineIsNotLostWhenTheOtherEndCloses) {
    editor.send("Q");
    editor.hang_up();
    EXPECT_EQ(channel_input_line(channel), "Q");
    // The buffered line is handed out first; only the read after it finds the end and resets the
    // channel.
    EXPECT_EQ(channel_input_line(channel), std::nullopt);
    EXPECT_EQ(channel, nullptr);
}

TEST_F(Connected, WritingToAClosedEndFailsWithoutASignal) {
    editor.hang_up();
    // By default, writing to a closed socket raises SIGPIPE, which would end the whole test
    // process here.
    EXPECT_FALSE(channel_write_line(channel, "CM 3"));
    EXPECT_EQ(channel, nullptr);
}

TEST_F(Connected, WrittenLumpsAreReportedAndOthersAreNot) {
    workingdir = "games/quest";
    make_file("games/quest/quest.gen", "words");
    set_open_hook(inworkingdir, true, &channel);
    read_file("games/quest/quest.gen");
    write_file("games/quest/scratch.tmp", "x");
    write_file("games/quest/quest.t00", "x");
    copyfile("games/quest/quest.gen", "games/quest/copy.gen");
    // The first message is already quest.t00, which proves that neither the read nor the .tmp file
    // sent one.
    EXPECT_EQ(editor.receive(), "M quest.t00");
    EXPECT_EQ(editor.receive(), "M copy.gen");
}

TEST(Channel, APathThatCannotBeOpenedIsRefused) {
    Channel channel;
    EXPECT_FALSE(channel_open_client(channel, "nobody-listens"));
    EXPECT_FALSE(channel_open_client(channel, std::string(200, 'x')));
}

TEST(Guard, OnlyAWriteToALumpOfTheWorkingFolderIsFatal) {
    const auto exits = throw_on_exit();
    const ScopedValue linked(running_as_slave, true);
    workingdir = "games/quest/";
    EXPECT_TRUE(inworkingdir("games/quest/quest.gen", false));
    // The first name shares only the leading text of the folder's name; the other two lie in the
    // folder but do not count as lumps.
    for (const char* name : {"games/quest2/x", "games/quest/a.tmp", "games/quest/g_debug.txt"}) {
        EXPECT_FALSE(inworkingdir(name, true)) << name;
    }
    EXPECT_THROW(inworkingdir("games/quest/quest.gen", true), ProgramExit);
    EXPECT_THAT(log_text(), HasSubstr("Engine bug: Illegally tried to write to games/quest/quest.gen"));
}

}  // namespace
}  // namespace zyr
