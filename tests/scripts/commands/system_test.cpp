// The commands for timers, clocks, input, sound, save slots and calls by id.

#include <gmock/gmock.h>

#include "graphics/audio/music.h"
#include "graphics/clock.h"
#include "harness/commandsteps.h"
#include "state/scriptvalues.h"
#include "support/sounds.h"

namespace zyr {
namespace {

using namespace zs;
using state::timers;

// The arguments after the timer's number are its count, speed, trigger, string and flags. A speed
// never set becomes 18, and 75 seconds show in string 3 as 1: 15. An expired timer has a negative
// speed: -6 is turned back into 5. String 3 is stored as 4 in st.
TEST(TimerCommands, MinusOneKeepsAFieldAndRestartsAnExpiredTimer) {
    auto game = TestGame().start();
    expect_steps({{cmd(Cmd::SetTimer, 0, 75, -1, -1, 3, -1)}});
    EXPECT_EQ(timers[0].speed, 18);
    EXPECT_EQ(state::plotstr[3].s, " 1: 15");

    timers[0].speed = -6;
    expect_steps({{cmd(Cmd::SetTimer, 0, -1, -1, -1, -1, -1)}, {cmd(Cmd::ReadTimer, 0), 75}});
    EXPECT_EQ(timers[0].speed, 5);
    EXPECT_EQ(timers[0].st, 4);
}

// Timer 16 is refused until the table grows to 20, which keeps the count of timer 0. Asking for 0
// timers still leaves one, with its count cleared.
TEST(TimerCommands, TheirNumberCanChange) {
    auto game = TestGame().start();
    expect_steps({
        {cmd(Cmd::SetTimer, 0, 7, 1, -1, -1, -1)},
        {cmd(Cmd::StopTimer, 16), 0, "(4): stoptimer: invalid timer ID 16"},
        {cmd(Cmd::SetTimerCount, 20)},
        {cmd(Cmd::SuspendTimers)},
        {cmd(Cmd::ReadTimer, 0), 7},
    });
    EXPECT_TRUE(timers.at(19).pause);
    expect_steps({{cmd(Cmd::SetTimerCount, 0)}, {cmd(Cmd::ReadTimer, 0), 0}});
    EXPECT_EQ(timers.size(), 1);
}

// 2147483.648 seconds are 2^31 milliseconds, one more than a signed 32-bit integer holds.
TEST(TimerCommands, MillisecondsWrapAround) {
    auto game = TestGame().start();
    game.screen.pass_time(2147483.648 - timer());
    EXPECT_EQ(call_command(Cmd::Milliseconds), INT32_MIN);
}

// Without a joystick an axis reads 0. At scale 10, the y of -55 is -5.5 and comes back as -6.
TEST(KeyCommands, ReadTheKeyboardAndAJoystick) {
    auto game = TestGame().start();
    expect_steps({{cmd(Cmd::JoystickAxis, 0, 100, 0), 0}});
    game.screen.joystick(JoystickState{.buttons = 0b101, .x = 29, .y = -55});
    game.hold(Key::A, 1);
    expect_steps({
        {cmd(Cmd::KeyIsPressed, Key::A, 0), 1},
        {cmd(Cmd::KeyIsPressed, 130, 0), 1},
        {cmd(Cmd::KeyIsPressed, 130, 1), 0},
        {cmd(Cmd::KeyIsPressed, 145, 0), 0},
        {cmd(Cmd::KeyIsPressed, 146, 0), 1},
        {cmd(Cmd::KeyIsPressed, 160, 0), 0},
        {cmd(Cmd::JoystickButton, 0, 0), 1},
        {cmd(Cmd::JoystickButton, 2, 0), 0},
        {cmd(Cmd::JoystickAxis, 0, 100, 0), 29},
        {cmd(Cmd::JoystickAxis, 5, 10, 0), -6},
    });
}

// PlaySound 2 plays effect 1, because slot 2 holds it. StopSound takes the effect's own number, so
// 2 stops nothing and 1 ends it.
TEST(AudioCommands, OnlyPlayingGoesThroughTheOldSlots) {
    auto game = TestGame().effect(1, wav_beep()).start();
    setupmusic();
    expect_steps({
        {cmd(Cmd::PlaySound, 2, 1, 0), 0},
        {cmd(Cmd::SoundSlotCount), 0},
        {cmd(Cmd::LoadSoundSlot, 2, 1)},
        {cmd(Cmd::SoundSlotCount), 8},
        {cmd(Cmd::PlaySound, 2, 1, 0), -1},
        {cmd(Cmd::StopSound, 2), 0},
        {cmd(Cmd::SoundIsPlaying, 2), -1},
        {cmd(Cmd::StopSound, 1), -1},
        {cmd(Cmd::SoundIsPlaying, 2), 0},
        {cmd(Cmd::SetMusicVolume, 300)},
        {cmd(Cmd::GetMusicVolume), 255},
    });
    closemusic();
}

// Exported globals alone don't mark a slot as used. An end of -1 only returns the saved 5, leaving
// the live value at 6, whereas a start of -1 loads them all.
TEST(SaveSlotCommands, ASavedGlobalCanBeReadWithoutLoadingIt) {
    auto game = TestGame().start();
    state::global[10] = 5;
    call_command(Cmd::ExportGlobals, 3, 0, 20);
    state::global[10] = 6;
    expect_steps({
        {cmd(Cmd::SaveSlotUsed, 3), 0},
        {cmd(Cmd::ImportGlobals, 3, 10, -1), 5},
        {cmd(Cmd::ImportGlobals, 3, 10, GlobalCount)},
        {global(10), 6},
        {cmd(Cmd::ImportGlobals, 3, -1, -1)},
        {global(10), 5},
        {cmd(Cmd::DeleteSave, 3)},
        {set(global(10), 0), 0},
        {cmd(Cmd::ImportGlobals, 3, 10, -1), 0},
    });
}

// The script gets 10 and 3 and returns 7; the surplus 99 does no harm. A missing script gives -1.
TEST(RunScriptById, PassesItsArgumentsAndGivesTheScriptsResult) {
    auto game = TestGame().script(7, {return_(arg(0) - arg(1))}).start();
    expect_steps({
        {cmd(Cmd::RunScriptById, 7, 10, 3, 99), 7},
        {cmd(Cmd::RunScriptById, 8), -1, "(6): run script by id failed loading 8"},
    });
}

}  // namespace
}  // namespace zyr
