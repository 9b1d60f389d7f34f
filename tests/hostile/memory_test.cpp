// Scripts and an editor that try to take all the memory, met by a player whose address space is limited.

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <stdexcept>
#include <thread>

#include "editorlink/channel.h"
#include "harness/fakeeditor.h"
#include "harness/program.h"
#include "hostile/furnishedgame.h"
#include "hostile/rounds.h"

namespace zyr {
namespace {

using namespace zs;

// Far more than the player needs, and far less than any route below would take without its limit.
constexpr rlim_t AddressSpace = rlim_t{1536} * 1024 * 1024;

struct Greed {
    const char* name;
    Block script;
    int exit_code = 0;  // 1 for an orderly end after memory ran out.
};

Node grow_string_to_the_longest() {
    return do_({cmd(Cmd::AppendAscii, 0, 65), while_(cmd(Cmd::ConcatenateStrings, 0, 0), {})});
}

const Greed Routes[] = {
    {"a string that doubles", {grow_string_to_the_longest()}},
    {"a string that expands itself",
     {cmd(Cmd::SetStringFromTable, 0, literal("${S0}${S0}")), for_(local(0), 1, 40, {cmd(Cmd::ExpandString, 0)})}},
    {"hero names", {grow_string_to_the_longest(), for_(local(0), 0, 40, {cmd(Cmd::SetHeroName, 0, local(0))})}},
    {"slices", {while_(cmd(Cmd::CreateContainer, 1, 1), {})}},
    {"ellipses", {for_(local(0), 1, 200, {cmd(Cmd::CreateEllipse, 5000, 5000, 1, 2)}), cmd(Cmd::Wait, 3)}},
    {"menus", {while_(cmd(Cmd::CreateMenu), {}), while_(cmd(Cmd::AddMenuItem, cmd(Cmd::TopMenu)), {})}},
    {"text slices that each hold the longest string",
     {grow_string_to_the_longest(), for_(local(0), 1, 2000, {cmd(Cmd::SetSliceText, cmd(Cmd::CreateText), 0)})}},
    {"menu items that each hold the longest string",
     {grow_string_to_the_longest(), cmd(Cmd::CreateMenu),
      for_(local(0), 1, 2000, {cmd(Cmd::SetMenuItemCaption, cmd(Cmd::AddMenuItem, cmd(Cmd::TopMenu)), 0)})}},
};

void require(bool holds, std::string_view what) {
    if (!holds) throw std::runtime_error(std::string(what));
}

void limit_address_space() {
    const rlimit limit{AddressSpace, AddressSpace};
    setrlimit(RLIMIT_AS, &limit);
}

// The case's process is limited too, and so is the player that it starts, which inherits the limit.
TEST(HostileMemory, AGreedyScriptEndsInAnErrorOrAnOrderlyExit) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers reserve terabytes of address space, so no limit on it can be set";
#endif
    play_cases(std::size(Routes), [](Dice&, int number) {
        const Greed& route = Routes[number % std::size(Routes)];
        fmt::print(stderr, "{}\n", route.name);
        const std::string archive = furnished_game()
                                        .word(Gen::ErrorLevel, 6)
                                        .word(Gen::NewGameScript, 9)
                                        .script(9, route.script)
                                        .write_archive();
        limit_address_space();
        const ProgramRun run = autotest(KeyRecording().idle(20).quit(), {archive});
        require(run.exit_code == route.exit_code,
                fmt::format("{} ended with {}:\n{}", route.name, run.exit_code, run.output));
        require(temporary_leftovers().empty(), "the temporary files were left behind");
    });
}

// The editor writes while the player reads, as it would, for the socket holds far less than this.
TEST(HostileMemory, AnEditorThatNeverEndsItsLineIsHeardAgainAfterIt) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers reserve terabytes of address space, so no limit on it can be set";
#endif
    constexpr int PatienceMs = 60'000;
    play_cases(1, [](Dice&, int) {
        FakeEditor editor;
        Channel channel;
        require(channel_open_client(channel, editor.socket_path()), "no channel");
        editor.accept();
        limit_address_space();
        std::jthread sender([&] {
            const std::string piece(1024 * 1024, 'x');
            for (int megabytes = 0; megabytes < 2000; ++megabytes) editor.send_bytes(piece);
            editor.send_bytes("\nping\n");
        });
        require(channel_input_line(channel, PatienceMs) == "ping", "the message after the flood was lost");
    });
}

}  // namespace
}  // namespace zyr
