// Hours of play must cost no more memory and no more open files than the first minutes, and a script that works for
// hours must still let the player go.

#include <gmock/gmock.h>
#include <malloc.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "foundation/file.h"
#include "harness/evaluate.h"
#include "harness/program.h"
#include "harness/testgame.h"
#include "party/shops/inn.h"
#include "scripts/scriptstate.h"
#include "state/gamestate.h"
#include "support/testfiles.h"
#include "world/gamemenus.h"

#ifdef __SANITIZE_ADDRESS__
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace zyr {
namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr int Frames = 10'000;

std::size_t heap_in_use() {
    return __sanitizer_get_current_allocated_bytes();
}
#else
constexpr int Frames = 100'000;

std::size_t heap_in_use() {
    return mallinfo2().uordblks + mallinfo2().hblkhd;
}
#endif

void press_enter_while_a_script_runs(TestScreen& screen) {
    if (script_running()) screen.press(Key::Enter).idle().then([&screen] { press_enter_while_a_script_runs(screen); });
}

// Through a door, a word with an NPC who starts a battle, the items screen, and back.
void play_a_lap(RunningGame& game) {
    game.walk(Key::Right, 2).wait(2).walk(Key::Right).walk(Key::Up).press(Key::Enter);
    ASSERT_EQ(state::gam.map.id, 1);
    press_enter_while_a_script_runs(game.screen);
    game.play().wait(4);
    ASSERT_TRUE(std::exchange(state::gam.wonbattle, false));
    innrestore();

    game.screen.idle().press(Key::Esc).idle().press(Key::Enter).idle(3).press(Key::Esc).idle(3).press(Key::Esc);
    game.play().walk(Key::Left).wait(2).walk(Key::Left, 2);
    ASSERT_EQ(std::tuple(state::gam.map.id, game.leader_tile(), topmenu()), std::tuple(0, XYPair{0, 0}, -1));
}

TEST(LongRun, HeapAndOpenFilesStayAsTheyWere) {
    using namespace zs;
    auto game = TestGame()
                    .map({"@.A", "####", "0..0"})
                    .npc(0, {.movetype = NPCMoveType::Wander, .speed = 4, .defaultzone = 1})
                    .zone(1, {"", "", "zzzz"})
                    .link({.source = 0, .dest = 0, .dest_map = 1})
                    .map(1, {".0", "A."})
                    .map_word(GMap::NpcStateSaving, StateSaving::Remember)
                    .npc(0, {.script = 1})
                    .link({.source = 0, .dest = 0, .dest_map = 0})
                    .textbox(1, {"Have at you, ${H0}!"})
                    .script(1, {set(local(0), cmd(Cmd::CreateRect, 9, 9, 0)), cmd(Cmd::ShowTextBox, 1),
                                cmd(Cmd::WaitForTextBox), cmd(Cmd::FightFormation, 0), cmd(Cmd::FreeSlice, local(0))})
                    .start();
    const auto use_after = [&](int frames) {
        while (game.screen.ticks_played() < frames && !testing::Test::HasFatalFailure()) play_a_lap(game);
        return std::pair(heap_in_use(), folder_entries("/proc/self/fd").size());
    };
    const auto [early_heap, early_files] = use_after(Frames / 10);
    const auto [late_heap, late_files] = use_after(Frames);

    constexpr double AllocatorSlack = 4096;
    EXPECT_NEAR(late_heap, early_heap, AllocatorSlack);
    EXPECT_EQ(late_files, early_files);
    EXPECT_EQ(game.log(), "");
}

// From the moment that its script says it has begun.
std::chrono::duration<double> time_to_end_on_sigterm(const zs::Block& script) {
    using namespace zs;
    const std::string archive = GameBuilder().script(1, script).word(Gen::NewGameScript, 1).write_archive();
    take_log();
    Program player({archive});
    while (player.running() && log_text().find("TRACE: begun") == std::string::npos) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto sent = std::chrono::steady_clock::now();
    kill(player.id(), SIGTERM);
    EXPECT_EQ(player.exit_code(), 0) << player.output() << log_text();
    return std::chrono::steady_clock::now() - sent;
}

// Each search of a megabyte of one letter for half as much of it and another letter, which a plain search does in
// seconds, is one command of the loop, and the player still ends within a second. A machine so slow that the player
// takes two thirds of a second or more to end when its script merely waits is given half as long again as that, since
// the two times are then alike and either may be the longer.
TEST(LongRun, AScriptThatSearchesLongStringsEndsOnSigterm) {
    using namespace zs;
    const Node i = local(0);
    const Block begin{cmd(Cmd::AppendAscii, 2, 'b'), cmd(Cmd::AppendAscii, 2, 'e'), cmd(Cmd::AppendAscii, 2, 'g'),
                      cmd(Cmd::AppendAscii, 2, 'u'), cmd(Cmd::AppendAscii, 2, 'n'), cmd(Cmd::Trace, 2)};
    Block searching{cmd(Cmd::AppendAscii, 0, 'a'),
                    cmd(Cmd::AppendAscii, 1, 'a'),
                    for_(i, 1, 20, {cmd(Cmd::ConcatenateStrings, 0, 0)}),
                    for_(i, 1, 19, {cmd(Cmd::ConcatenateStrings, 1, 1)}),
                    cmd(Cmd::DeleteChar, 1, 1),
                    cmd(Cmd::AppendAscii, 1, 'b')};
    searching.insert(searching.end(), begin.begin(), begin.end());
    searching.push_back(while_(1, {set(global(0), cmd(Cmd::SearchString, 0, 1, 1))}));
    Block waiting = begin;
    waiting.push_back(while_(1, {cmd(Cmd::Wait, 1)}));

    const auto ending = time_to_end_on_sigterm(waiting);
    EXPECT_LT(time_to_end_on_sigterm(searching),
              std::max<std::chrono::duration<double>>(1.5 * ending, std::chrono::seconds(1)))
        << "It takes " << ending.count() << " s to end when it waits";
}

}  // namespace
}  // namespace zyr
