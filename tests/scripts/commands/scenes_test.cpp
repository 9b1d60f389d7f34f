// The commands that wait, and those whose work is done after the frame's scripts have run.

#include <gmock/gmock.h>

#include "harness/commandsteps.h"
#include "saves/savegame.h"
#include "scripts/runscript.h"
#include "scripts/scriptstate.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/gamestate.h"
#include "state/partytables.h"
#include "state/requests.h"
#include "world/textbox.h"

namespace zyr {
namespace {

using namespace zs;

// Below zero, so that it cannot be taken for a count of frames.
constexpr int Never = -1;

// How many frames it takes until a script has got past the command.
int frames_to_pass(RunningGame& game, const Node& command) {
    constexpr int Patience = 100;
    state::global[0] = 0;
    // The flag is set by the statement after the command, so it stays 0 for as long as the command
    // holds the script up.
    run_script_now({{command, set(global(0), 1)}});
    // The flag is checked before a frame passes, so a command that does not wait gives 0.
    for (int frames = 0; frames < Patience; ++frames, game.wait()) {
        if (state::global[0] != 0) return frames;
    }
    return Never;
}

TEST(WaitCommands, SomeDoNotWaitAtAll) {
    auto game = TestGame().map({"@0"}).start();
    // Waits of no length, and requests for a hero, NPC, map or saved game that is not there, must
    // let the script go on at once instead of holding it for ever.
    for (const Node& command :
         {cmd(Cmd::Wait, 0), cmd(Cmd::Wait, -5), cmd(Cmd::WaitForHero, 4), cmd(Cmd::WaitForNpc, -301),
          cmd(Cmd::WaitForNpc, 1), cmd(Cmd::UseNpc, 1), cmd(Cmd::TeleportToMap, 1, 0, 0), cmd(Cmd::LoadFromSlot, 1)}) {
        EXPECT_EQ(frames_to_pass(game, command), 0) << "command " << command.value;
    }
    EXPECT_EQ(frames_to_pass(game, cmd(Cmd::Wait, 3)), 3);
    expect_steps({{cmd(Cmd::FightFormation, 1), -1}});
}

TEST(WaitCommands, EndInTheFrameAfterTheWalkersOrTheCameraStop) {
    auto game = TestGame().map({"@", "0"}).map_size({40, 30}).npc(0, {.speed = 5}).start();
    // Two tiles are 40 pixels, at four a frame 10 frames, and the script goes on in the one after:
    // 11.
    call_command(Cmd::WalkHero, 0, DirectionCode::Right, 2);
    EXPECT_EQ(frames_to_pass(game, cmd(Cmd::WaitForHero, 0)), 11);
    EXPECT_EQ(game.leader_tile(), (XYPair{2, 0}));

    // 40 pixels at five a frame take 8 frames, and one more makes 9. The NPC starts in row 1, at
    // 20, and ends at 20 + 40 = 60.
    call_command(Cmd::WalkNpc, 0, DirectionCode::Down, 2);
    EXPECT_EQ(frames_to_pass(game, cmd(Cmd::WaitForNpc, 0)), 9);
    EXPECT_EQ(state::npc[0].pos(), (XYPair{0, 60}));

    // Three tiles are 60 pixels. Steps of 7 do not divide them, so the ninth goes past, to 63, and
    // the script goes on in the tenth frame.
    call_command(Cmd::PanCamera, DirectionCode::Right, 3, 7);
    EXPECT_EQ(frames_to_pass(game, cmd(Cmd::WaitForCamera)), 10);
    EXPECT_EQ(state::mapx, 9 * 7);

    // The middle of tile 20,15 is at 410,310. Less half of a screen of 320 by 200, that puts the
    // camera at 250,210.
    call_command(Cmd::FocusCamera, 20, 15, -10);
    EXPECT_NE(frames_to_pass(game, cmd(Cmd::WaitForAll)), Never);
    EXPECT_EQ((XYPair{state::mapx, state::mapy}), (XYPair{250, 210}));
}

TEST(WaitCommands, AnNpcThatIsRemovedIsNoLongerAwaited) {
    auto game = TestGame().map({"@0"}).npc(0, {.speed = 1}).start();
    // Eight tiles at one pixel a frame need at least 160 frames, more than the 100 that
    // frames_to_pass waits.
    call_command(Cmd::WalkNpc, -1, DirectionCode::Down, 8);
    EXPECT_EQ(frames_to_pass(game, cmd(Cmd::WaitForNpc, -1)), Never);
    // The script from the line above is still waiting, and the loss of its NPC is what lets it
    // end.
    call_command(Cmd::DestroyNpc, -1);
    game.wait();
    EXPECT_FALSE(script_running());
}

TEST(WaitCommands, OnlyTheAwaitedKeyEndsTheWait) {
    auto game = TestGame().start();
    call_command(Cmd::WaitForScancode, Key::A);
    game.press(Key::B);
    EXPECT_TRUE(script_running());
    game.press(Key::A);
    EXPECT_FALSE(script_running());
    // No key has this number, so the wait does not end.
    EXPECT_EQ(frames_to_pass(game, cmd(Cmd::WaitForScancode, 5000)), Never);
}

TEST(Requests, TheLastBoxOfAFrameIsShownAndAwaited) {
    auto game = TestGame().textbox(1, {"First"}).textbox(2, {"Second"}).start();
    // A box is only asked for here and opens after the frame's scripts, so none is current yet,
    // and the second request replaces the first.
    expect_steps({{cmd(Cmd::ShowTextBox, 1)}, {cmd(Cmd::ShowTextBox, 2)}, {cmd(Cmd::CurrentTextBox), -1}});
    game.wait();
    expect_steps({{cmd(Cmd::CurrentTextBox), 2}});
    // The box stays open, so this leaves its script waiting until the box is dismissed below.
    EXPECT_EQ(frames_to_pass(game, cmd(Cmd::WaitForTextBox)), Never);
    game.dismiss_box().wait();
    EXPECT_FALSE(script_running());
}

TEST(Requests, AScriptGoesOnInTheFrameAfterItsDoorOrTeleport) {
    // Packs map, x and y into one number: map 1 at 3,0 gives 130, and map 0 at 5,6 gives 56.
    const Node place = cmd(Cmd::CurrentMap) * 100 + cmd(Cmd::HeroX, 0) * 10 + cmd(Cmd::HeroY, 0);
    auto game = TestGame()
                    .map({"@.A"})
                    .link({.source = 0, .dest = 1, .dest_map = 1})
                    .map(1, {"...B"})
                    .script(1, {cmd(Cmd::UseDoor, 0), set(global(1), place), cmd(Cmd::TeleportToMap, 0, 5, 6),
                                set(global(1), place), cmd(Cmd::UseDoor, 9999), set(global(1), place + 1000)})
                    .start();
    start_script(1, triggers::Npc);
    // The first frame ends at the door, so nothing is noted yet. Each later frame notes the place
    // reached and stops at the next request. The door 9999 leads nowhere and leaves the hero at
    // 5,6, but the script still goes on only in the next frame: 56 + 1000.
    for (const int expected : {0, 130, 56, 1056}) {
        game.wait();
        EXPECT_EQ(state::global[1], expected);
    }
}

TEST(Requests, AUsedNpcsScriptRunsBeforeTheOneThatUsedItGoesOn) {
    // Adds a digit at the end, so the number shows the order in which the scripts ran.
    const auto note = [](int digit) { return set(global(1), global(1) * 10 + digit); };
    auto game = TestGame()
                    .map({"@.0"})
                    .npc(0, {.script = 2})
                    .script(1, {cmd(Cmd::UseNpc, 0), note(1), cmd(Cmd::UseNpc, -200), note(3)})
                    .script(2, {note(2)})
                    .start();
    start_script(1, triggers::Npc);
    // The first frame asks for the NPC to be used. In the second, its script notes 2 before the
    // waiting one notes 1.
    game.wait(2);
    EXPECT_EQ(state::global[1], 21);
    game.wait();
    EXPECT_EQ(state::global[1], 213) << "an empty slot is nobody to use";
}

TEST(Requests, AnNpcsScriptLearnsHowItsBattleEnded) {
    auto game = TestGame()
                    .map({"@0"})
                    .npc(0, {.script = 1})
                    .formation(0, {0})
                    .enemy(1, [](EnemyDef& enemy) { enemy.reward.gold = 25; })
                    .script(1, {set(global(1), -1), set(global(1), cmd(Cmd::FightFormation, 0))})
                    .start();
    // This enemy alone is worth 25 gold, so the gold shows that the battle used the changed
    // formation.
    call_command(Cmd::AddEnemyToFormation, 0, 1, 100, 100, -1);
    game.walk(Key::Right).screen.leisurely().press(Key::Enter, 300);
    while (state::lastformation != 0 && !game.screen.script_finished()) game.wait();
    EXPECT_EQ(state::gold, 25) << "from the enemy that was added";
    EXPECT_EQ(state::global[1], -1) << "the script waits until the frame after the battle";
    game.wait();
    // A battle that was won gives 1.
    EXPECT_EQ(state::global[1], 1);
}

TEST(Requests, ALostBattleGivesZeroUnderAGameOverScript) {
    auto game = TestGame()
                    .hero(0, [](HeroDef& hero) { hero.lev0[Stat::Hp] = 1; })
                    .formation(0, {0})
                    .script(1, {set(global(1), cmd(Cmd::FightFormation, 0) + 10)})
                    .script(2, {set(global(2), 1)})
                    .start();
    call_command(Cmd::SetDeathScript, 2);
    start_script(1, triggers::Npc);
    game.wait(2);
    // With a script set for death, the game goes on: that script runs, and the one that started
    // the battle gets its result too.
    EXPECT_EQ(std::pair(state::global[1], state::global[2]), std::pair(10, 1));
}

TEST(Requests, LoadingASlotEndsTheScriptAndBringsBackTheSavedGame) {
    auto game = TestGame().script(1, {cmd(Cmd::SetMoney, 9), cmd(Cmd::LoadFromSlot, 2), cmd(Cmd::SetMoney, 1)}).start();
    // Slot 33 is no valid slot, so one save is counted.
    expect_steps({{cmd(Cmd::SetMoney, 5)}, {cmd(Cmd::SaveInSlot, 2)}, {cmd(Cmd::SaveInSlot, 33)}});
    EXPECT_EQ(count_used_save_slots(), 1);
    start_script(1, triggers::Npc);
    EXPECT_THAT(game.wait(3).log(), testing::Not(testing::HasSubstr("Scripterr")));
    // The 9 set before loading is undone by the saved 5, and the SetMoney after it does not run,
    // or there would be 1.
    EXPECT_EQ(state::gold, 5);
}

TEST(Requests, TheSaveMenuSavesOnlyWhenAskedTo) {
    auto game = TestGame().start();
    for (const int really_save : {0, 1}) {
        // The menu runs within the command, so its keys must be queued before the call.
        game.screen.leisurely().press(Key::Down).press(Key::Enter);
        // A slot is chosen and given back in both passes, but a file is written only in the
        // second.
        EXPECT_GT(call_command(Cmd::SaveMenu, really_save), 0);
        EXPECT_EQ(count_used_save_slots(), really_save);
    }
}

TEST(Requests, LeavingTheLoadMenuQuitsOnlyWhenItWasToLoad) {
    auto game = TestGame().start();
    call_command(Cmd::SaveInSlot, 1);
    // The pass that quits comes last, because it leaves the game marked as ending.
    for (const int really_load : {0, 1}) {
        game.screen.leisurely().press(Key::Esc);
        EXPECT_EQ(call_command(Cmd::LoadMenu, really_load), really_load ? 0 : -1)
            << "one that quits never gets a result";
        EXPECT_EQ(state::abortg, really_load ? Abort::QuitFromLoadMenu : Abort::No);
    }
}

TEST(Requests, GameOverAndResetEndTheGameInTheSameFrame) {
    auto game = TestGame().start();
    for (const Cmd ending : {Cmd::GameOver, Cmd::ResetGame}) {
        // The statement after the ending would set the variable if the script went on in that
        // frame.
        run_script_now({{cmd(ending), set(global(1), 1)}});
        EXPECT_TRUE(game.wait().over());
        EXPECT_EQ(state::global[1], 0);
        // The game is started again for the second ending, and the script that ended the last one
        // must not live on in it.
        EXPECT_FALSE(game.restart().over() || script_running());
    }
}

}  // namespace
}  // namespace zyr
