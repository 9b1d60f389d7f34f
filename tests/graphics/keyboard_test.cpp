/*
 * Pins down how raw key states from the back end become the values, typed text and waits that
 * callers see. Keys come from TestScreen's script or, where exact bits matter, straight from
 * tick_with; setkeys reads them and keyval is asked afterwards. The values are sums of bits: 1 for
 * down, 2 for a press or repeat to act on, 4 for a new press. Held times and repeat settings
 * outlast a tick, so the order of calls matters.
 */
#include "graphics/input/keyboard.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>

#include "graphics/backends/procptrs.h"
#include "support/testscreen.h"

namespace zyr {
namespace {

using testing::ElementsAre;

constexpr int WentDown = KeyDown | KeyPressed;

// One tick in which the back end reports exactly these states.
void tick_with(std::map<Key, int> states) {
    // Being static, it can be used by the lambda without a capture. Keys missing from the map read
    // as up, because the buffer is zeroed first.
    static std::map<Key, int> reported;
    reported = std::move(states);
    const ScopedValue source(backend.io_keybits, [](int* keybd) {
        std::fill_n(keybd, KeyCount, 0);
        for (const auto& entry : reported) keybd[to_int(entry.first)] = entry.second;
    });
    setkeys();
}

struct Keyboard : testing::Test {
    TestScreen screen;

    ~Keyboard() override { setkeyrepeat(); }  // As every caller does.

    std::vector<int> states_while_held(Key key, int ticks) {
        screen.hold(key, ticks);
        std::vector<int> states;
        for (int tick = 0; tick < ticks; ++tick) {
            setkeys();
            states.push_back(keyval(key));
        }
        return states;
    }
};

TEST_F(Keyboard, AHeldKeyRepeatsAfterItsDelayButALockNever) {
    EXPECT_THAT(states_while_held(Key::A, 10), ElementsAre(7, 1, 1, 1, 1, 1, 1, 3, 3, 3));
    EXPECT_THAT(states_while_held(Key::CapsLock, 10), ElementsAre(7, 1, 1, 1, 1, 1, 1, 1, 1, 1));

    // The first repeat now comes three ticks after the press and then every second tick. With 0 as
    // the second number, every tick from the third on repeats.
    setkeyrepeat(3, 2);
    EXPECT_THAT(states_while_held(Key::A, 7), ElementsAre(7, 1, 1, 3, 1, 3, 1));
    setkeyrepeat(3, 0);
    EXPECT_THAT(states_while_held(Key::A, 4), ElementsAre(7, 1, 3, 3));
}

TEST_F(Keyboard, ATapBetweenTwoReadsIsPressedButNotDown) {
    tick_with({{Key::A, KeyPressed}});
    EXPECT_EQ(keyval(Key::A), 6);
}

TEST_F(Keyboard, TheFirstLongHeldArrowAskedAboutDecidesForAllFour) {
    setkeyrepeat(2, 2);
    tick_with({{Key::Right, WentDown}});
    tick_with({{Key::Right, KeyDown}, {Key::Down, WentDown}});
    // The order of these questions matters. Down is new and gives 7 until Right, held longer, is
    // asked about; from then on Right sets the pace, and Down loses the repeat bit: 7 - 2 = 5.
    EXPECT_EQ(keyval(Key::Down), 7);
    EXPECT_EQ(keyval(Key::Right), 1);
    EXPECT_EQ(keyval(Key::Down), 5);

    // On its own, Down would give 1 in its second tick. It gives 3 because it repeats together
    // with Right, while Up stays 0 as it is not held.
    tick_with({{Key::Right, KeyDown}, {Key::Down, KeyDown}});
    EXPECT_EQ(keyval(Key::Right), 3);
    EXPECT_EQ(keyval(Key::Down), 3);
    EXPECT_EQ(keyval(Key::Up), 0);
}

TEST_F(Keyboard, ClearingAKeyHidesItAndRestartsItsDelay) {
    states_while_held(Key::A, 9);
    clearkey(Key::A);
    EXPECT_EQ(keyval(Key::A), 0);
    // After nine ticks the key was already repeating, so 1 instead of 3 shows that its delay began
    // anew.
    tick_with({{Key::A, KeyDown}});
    EXPECT_EQ(keyval(Key::A), 1);

    for (const int code : {-2, KeyCount, 1 << 30}) {
        clearkey(Key{code});
        EXPECT_EQ(keyval(Key{code}), 0);
    }
}

TEST_F(Keyboard, EveryQuitRequestEndsTheProgramAtTheNextRead) {
    screen.tick({Key::PageUp, Key::Esc});
    EXPECT_THROW(screen.tick({Key::PageUp, Key::PageDown, Key::Esc}), ProgramExit);

    for (const auto request : {setquitflag, post_terminate_signal}) {
        // Drops the request left by the round before, so that the quiet tick passes and only the
        // new request can throw.
        clearkey(Key::QuitRequest);
        screen.tick();
        request();
        EXPECT_THROW(screen.tick(), ProgramExit);
    }
}

TEST_F(Keyboard, KeysTypeTextInTheOrderOfTheirCodes) {
    const std::pair<std::vector<Key>, std::string> cases[] = {
        {{Key::Space, Key::Slash, Key::A, Key::Digit2, Key::Enter}, "2a/ "},
        {{Key::RightShift, Key::Digit2, Key::Apostrophe, Key::Backslash, Key::Z}, "@\"|Z"},
        {{Key::CapsLock, Key::Digit2, Key::Q, Key::Semicolon}, "2Q;"},
        {{Key::CapsLock, Key::Shift, Key::Digit2, Key::Q}, "@q"},
        {{Key::Alt, Key::CapsLock, Key::Digit1, Key::Q, Key::Slash}, "\x82\x8E\xB0"},
        {{Key::Alt, Key::Shift, Key::Digit1, Key::Slash}, "\xB1\xDF"},
        {{Key::Ctrl, Key::A, Key::Space}, ""},
    };
    for (const auto& [keys, text] : cases) {
        screen.tick(keys);
        EXPECT_EQ(getinputtext(), text);
    }
}

TEST_F(Keyboard, ALoneModifierEndsAKeyWaitOnlyOnRequest) {
    screen.leisurely().press(Key::Shift).press(Key::RightCtrl).press(Key::Alt).press(Key::X);
    EXPECT_EQ(waitforanykey(), Key::X);

    screen.press(Key::Shift);
    EXPECT_EQ(waitforanykey(true), Key::LeftShift);
}

TEST_F(Keyboard, AJoystickButtonEndsGetkeyFromTheFourthTick) {
    screen.joystick(JoystickState{.buttons = 0b110});
    EXPECT_EQ(getkey(), Key{129});
    EXPECT_EQ(screen.ticks_played(), 1 + 4);  // The first read only discards old keys.
}

}  // namespace
}  // namespace zyr
