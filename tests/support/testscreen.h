// Runs screens without a window: the graphics start on a back end in memory, with the built-in font and a clock that
// never really sleeps, and the keys come from a script.
//
//     TestScreen screen;
//     screen.leisurely().press(Key::Down).then([&] { EXPECT_TRUE(screen.shows("No")); }).press(Key::Enter);
//     EXPECT_FALSE(ask_yes_or_no());
//
// Each setkeys plays one tick of the script. That includes the setkeys with which many screens discard old keys as
// they open or close: give those an idle tick, or use leisurely.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/geometry.h"
#include "graphics/clock.h"
#include "graphics/input/keyboard.h"
#include "graphics/input/mouse.h"
#include "support/testfiles.h"

namespace zyr {

// Thrown, and so the test fails, when a screen goes on waiting for keys long after the script has run out.
struct ScriptRanOut : std::exception {
    const char* what() const noexcept override { return "the key script ran out, but the screen did not close"; }
};

struct FoundText {
    XYPair position;  // The top-left corner of the first character's 8 x 8 cell.
    int colour = 0;
};

// What the window shows.
struct Picture {
    XYPair size;
    std::vector<std::uint8_t> pixels;
    std::array<std::uint32_t, 256> palette{};  // 0xRRGGBB

    int pixel(int x, int y) const { return pixels.at(y * size.x + x); }
    std::uint32_t rgb(int x, int y) const { return palette.at(pixel(x, y)); }

    // The topmost place where one line of text stands in one colour in the built-in font, with or without an outline.
    std::optional<FoundText> find_text(std::string_view text) const;
    void save_bmp(const std::string& filename) const;
};

// The clock is `replacement` until the end of the scope, however the scope ends.
class ReplacedClock {
public:
    explicit ReplacedClock(Clock replacement) : before_(replace_clock(replacement)) {}
    ReplacedClock(const ReplacedClock&) = delete;
    ReplacedClock& operator=(const ReplacedClock&) = delete;
    ~ReplacedClock() { replace_clock(before_); }

private:
    Clock before_;
};

// Only one may exist at a time.
class TestScreen {
public:
    static constexpr double FirstReading = 1000;  // What the clock reads as each test begins.

    TestScreen();
    ~TestScreen();
    TestScreen(const TestScreen&) = delete;
    TestScreen& operator=(const TestScreen&) = delete;

    // These add ticks to the script. A key is up again in the tick after its step.
    // Key::Shift, Key::Ctrl and Key::Alt press the left one, and either side also reads as that code.
    TestScreen& press(Key key, int times = 1);        // One tick per press.
    TestScreen& chord(const std::vector<Key>& keys);  // One tick in which all go down.
    TestScreen& hold(Key key, int ticks);             // Pressed in the first tick, held in the others.
    TestScreen& hold(const std::vector<Key>& keys, int ticks);
    TestScreen& type(std::string_view text);  // One tick per character, with Shift or Alt where it is needed.
    TestScreen& click(XYPair position, int button = MouseLeft);  // One tick.
    TestScreen& idle(int ticks = 1);
    TestScreen& idle_until(std::function<bool()> done);  // Asked before each tick; gives up as set_patience says.

    // These take no tick: they happen as the next setkeys begins, when the frame before it has been shown.
    TestScreen& then(std::function<void()> action);
    TestScreen& mouse(XYPair position, int buttons_down = 0);
    TestScreen& joystick(std::optional<JoystickState> state);  // The first one; at the start there is none.

    // Puts `gap` idle ticks before every press, chord, hold, character and click that is added from now on.
    TestScreen& leisurely(int gap = 2);

    // How many ticks in a row may pass beyond the end of the script before ScriptRanOut is thrown; at first 1000.
    TestScreen& set_patience(int ticks);

    // For code that has no loop of its own: adds one tick in which the keys go down, and calls setkeys.
    void tick(const std::vector<Key>& keys = {});

    bool script_finished() const;
    int ticks_played() const;

    const Picture& shown() const;
    int pixel(int x, int y) const { return shown().pixel(x, y); }
    bool shows(std::string_view text) const { return shown().find_text(text).has_value(); }
    void save_bmp(const std::string& filename) const { shown().save_bmp(filename); }
    int pages_shown() const;

    // Called whenever a page is shown or the palette changes, as in each step of a fade. It must not show pages itself.
    void on_show(std::function<void(const Picture&)> observer);

    const std::string& title() const;
    bool pointer_visible() const;
    std::optional<RectType> pointer_confinement() const;

    // Reports the size as a resize by the user.
    void resize_window(XYPair size);

    // Moves the clock on, as slow work would. Otherwise only sleeping moves it.
    void pass_time(double seconds);
};

// Forgets every script and sets the clock back to its first reading, while no TestScreen exists. A new test does this.
void reset_test_screens();

}  // namespace zyr
