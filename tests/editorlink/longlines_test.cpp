// An editor that sends a line without end must not take the player's memory, nor stop it hearing the next message.

#include <gmock/gmock.h>

#include <thread>

#include "editorlink/channel.h"
#include "harness/fakeeditor.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

using testing::HasSubstr;

constexpr int PatienceMs = 60'000;  // Only a broken channel waits that long.
constexpr std::size_t LongestLine = 64 * 1024;

struct Flooded : testing::Test {
    void SetUp() override {
        ASSERT_TRUE(channel_open_client(channel, editor.socket_path()));
        editor.accept();
    }

    // The editor writes while the player reads, as it would, for the socket holds far less than this.
    void send_while_reading(std::string bytes) {
        sender = std::jthread([this, bytes = std::move(bytes)] { editor.send_bytes(bytes); });
    }

    FakeEditor editor;
    Channel channel;
    std::jthread sender;
};

TEST_F(Flooded, AnOverlongLineIsDroppedAndTheNextOneIsAnswered) {
    const std::string longest(LongestLine, 'k');
    send_while_reading(std::string(3'000'000, 'x') + "\nping\n" + longest + '\n' + std::string(LongestLine + 1, 'y') +
                       "\nlast\n");
    EXPECT_EQ(channel_input_line(channel, PatienceMs), "ping");
    EXPECT_EQ(channel_input_line(channel, PatienceMs), longest);
    EXPECT_EQ(channel_input_line(channel, PatienceMs), "last");
    ASSERT_TRUE(channel);

    const std::string log = take_log();
    const std::string dropped = "Dropped a message from Dravik longer than 65536 bytes";
    EXPECT_THAT(log, HasSubstr(dropped));
    EXPECT_NE(log.find(dropped, log.find(dropped) + 1), std::string::npos) << "both long lines are reported";
}

// Each piece is sent whole, and taken in whole, before the next: the socket holds all of it.
TEST_F(Flooded, TheEndOfADroppedLineMayOpenARead) {
    constexpr int NoWait = 0;
    editor.send_bytes(std::string(LongestLine + 10, 'x'));
    EXPECT_EQ(channel_input_line(channel, NoWait), std::nullopt);
    editor.send_bytes("\nok\nunfinished");
    EXPECT_EQ(channel_input_line(channel, NoWait), "ok");
    EXPECT_EQ(channel_input_line(channel, NoWait), std::nullopt);
    editor.hang_up();
    EXPECT_EQ(channel_input_line(channel, PatienceMs), std::nullopt);
    EXPECT_FALSE(channel) << "an unfinished line is not a message";
}

}  // namespace
}  // namespace zyr
