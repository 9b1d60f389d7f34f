// The built-in back ends and the help window on a real X display, with real key and mouse events.

#include <SDL.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <future>

#include "foundation/globals.h"
#include "foundation/helpscreen.h"
#include "foundation/util.h"
#include "graphics/allmodex.h"
#include "graphics/backends/backends.h"
#include "graphics/backends/helpwindow.h"
#include "graphics/backends/procptrs.h"
#include "graphics/backends/surface.h"
#include "graphics/input/keyboard.h"
#include "graphics/input/mouse.h"
#include "graphics/pages.h"
#include "graphics/palette.h"
#include "harness/virtualdisplay.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

using testing::UnorderedElementsAreArray;

// Colours are written as 0xRRGGBB. The three parts of Orange all differ, as do those of Blue, so a
// back end that swaps two of them is found out.
constexpr std::uint32_t Black = 0;
constexpr std::uint32_t Orange = 0xFF8001;
constexpr std::uint32_t Blue = 0x0203FE;

// A back end keeps its options, and rtwin its screen, until the program ends, so each test plays in a process of its
// own; the display outlives it.
class BackendWindow : public testing::Test {
protected:
    // `options` are words such as "gfx=rtwin z=3".
    void start(const std::string& options) {
        // Options have to be set before `setmodex` opens the window. A failed assertion leaves
        // only this function, not the test that called it.
        for (const std::string& word : split(options, ' ')) {
            const auto parts = split(word, '=');
            ASSERT_TRUE(backends_setoption(parts[0], parts[1]) || gfx_setoption(parts[0], parts[1]));
        }
        setmodex();
        // The title comes first because the next call finds the window by it.
        setwindowtitle("Quest");
        display.focus_window("Quest");
    }

    // Orange, with a blue pixel in the bottom right corner of the standard screen.
    static void show_picture() {
        // Colour 1 fills the page and colour 2 is the single pixel at (319, 199). On a larger page
        // that pixel isn't in the corner any more.
        MasterPalette palette{};
        palette[1] = RGBColor::from_col(Orange);
        palette[2] = RGBColor::from_col(Blue);
        setpal(palette);
        clearpage(0, 1);
        vpages[0]->row(199)[319] = 2;
        setvispage(0);
    }

    // Reads the events anew in each round before it asks the condition, since keys and mouse don't
    // change otherwise. ProgramExit passes through here when the user asks to quit.
    static bool tick_until(const std::function<bool()>& condition) {
        return wait_until([&] {
            backend.io_pollkeyevents();
            setkeys();
            return condition();
        });
    }

    // The display shows a new picture some time after it was sent, so this takes a new screenshot
    // until the colour is right.
    bool comes_to_show(XYPair position, std::uint32_t colour) {
        return tick_until([&] { return display.screenshot().rgb(position.x, position.y) == colour; });
    }

    static std::vector<Key> held_keys() {
        std::vector<Key> keys;
        for (int code = 0; code < KeyCount; ++code) {
            if (key_held(Key{code})) keys.push_back(Key{code});
        }
        return keys;
    }

    // `expected` may not be empty, because its first key is the one whose release is awaited.
    void expect_keys(const std::string& name, const std::vector<Key>& expected) {
        SCOPED_TRACE(name);
        display.key_down(name);
        // The result is ignored because the next line makes the same comparison and prints which
        // keys differ.
        tick_until([&] { return std::ranges::is_permutation(held_keys(), expected); });
        EXPECT_THAT(held_keys(), UnorderedElementsAreArray(expected));
        display.key_up(name);
        EXPECT_TRUE(tick_until([&] { return !key_held(expected.front()); }));
    }

    bool mouse_comes_to(XYPair position) {
        return tick_until([&] {
            const MouseInfo mouse = readmouse();
            return XYPair{mouse.x, mouse.y} == position;
        });
    }

    VirtualDisplay display;
};

// `size` is the whole window, `zoom` the width of one page pixel on the display, and `top` the
// number of black rows above the picture.
struct Layout {
    const char* name;
    const char* options;
    XYPair size;
    int zoom;
    int top;
    bool true_colour;
};

class EveryLayout : public BackendWindow, public testing::WithParamInterface<Layout> {};

TEST_P(EveryLayout, ShowsThePageInItsColoursAndMapsThePointer) {
    in_own_process([&] {
        const Layout& layout = GetParam();
        start(layout.options);
        show_picture();
        const XYPair origin{0, layout.top};
        // The top left display pixel of the blue page pixel. With zoom 2 and top 20 this is (638,
        // 418), and the last one it covers is (639, 419).
        const XYPair corner = origin + XYPair{319, 199} * layout.zoom;
        ASSERT_TRUE(comes_to_show(corner + XYPair{layout.zoom - 1, layout.zoom - 1}, Blue));

        const ScreenImage image = display.screenshot();
        EXPECT_EQ(image.size, layout.size);
        EXPECT_EQ(image.rgb(0, layout.top), Orange);
        // Zoom 2 gives 63999 * 4 = 255996 orange pixels. In a window of 640 by 440 the rest is 640
        // * 40 black ones. Counting them finds stray or missing pixels anywhere in the window.
        EXPECT_EQ(std::ranges::count(image.pixels, Orange), (320 * 200 - 1) * layout.zoom * layout.zoom);
        EXPECT_EQ(std::ranges::count(image.pixels, Black), layout.size.x * (layout.size.y - 200 * layout.zoom));

        // The border must be taken off before dividing by the zoom: with zoom 2 and top 20, the
        // display position (200, 120) is (100, 50) on the page.
        display.move_pointer(origin + XYPair{100, 50} * layout.zoom);
        EXPECT_TRUE(mouse_comes_to({100, 50}));
        movemouse(7, 0);
        EXPECT_TRUE(mouse_comes_to({7, 0}));

        // A fade changes only the palette.
        fadeto(255, 0, 0);
        EXPECT_TRUE(comes_to_show(corner, 0xFF0000));

        std::uint32_t pixel = Blue;
        // A 32-bit surface carries its colours itself and so comes without a palette. Layouts
        // without true colour have to refuse it with 1.
        const Surface surface{.width = 1, .height = 1, .format = SurfaceFormat::Sf32Bit, .prawdata = &pixel};
        ASSERT_EQ(backend.gfx_present(&surface, nullptr), layout.true_colour ? 0 : 1);
        EXPECT_TRUE(!layout.true_colour || comes_to_show(origin, Blue));
    });
}

// In the small layout the 40 spare rows are split unevenly, 10 above the picture and 30 below. The
// last layout is given two zooms, and the 5 is accepted but leaves the zoom at 3, which makes 960
// by 600 with no border.
INSTANTIATE_TEST_SUITE_P(
    BackendWindow, EveryLayout,
    testing::Values(Layout{"Sdl", "w=", {640, 400}, 2, 0, true},
                    Layout{"RtwinBordered", "gfx=rtwin z=2 b=1 d=16", {640, 440}, 2, 20, false},
                    Layout{"RtwinSmallTrueColour", "gfx=rtwin z=1 d=24", {320, 240}, 1, 10, true},
                    Layout{"RtwinTooLargeForABorder", "gfx=rtwin z=3 z=5 b= d=32", {960, 600}, 3, 0, true}),
    [](const auto& test) { return test.param.name; });

class EitherBackend : public BackendWindow, public testing::WithParamInterface<const char*> {
protected:
    void start_chosen() { start(std::string("gfx=") + GetParam()); }
};

TEST_P(EitherBackend, TakesKeysAndClicks) {
    in_own_process([&] {
        start_chosen();
        expect_keys("a", {Key::A});
        expect_keys("Up", {Key::Up});
        expect_keys("Delete", {Key::Delete});
        expect_keys("F11", {Key::F11});
        // A shift key is reported twice, as the left one and as shift in general.
        expect_keys("shift+comma", {Key::Comma, Key::LeftShift, Key::Shift});

        display.tap("Caps_Lock");
        display.key_down("q");
        std::string text;
        // Keeps the text of the round that found some, so it needn't be read a second time.
        EXPECT_TRUE(tick_until([&] { return !(text = getinputtext()).empty(); }));
        EXPECT_EQ(text, "Q");

        display.button_down(3);
        EXPECT_TRUE(tick_until([] { return readmouse().clicks == MouseRight; }));
        // The button is still down, so the same press also counts as dragging.
        EXPECT_EQ(readmouse().dragging, MouseRight);
    });
}

TEST_P(EitherBackend, AltF4AndTheCloseButtonEndTheProgram) {
    in_own_process([&] {
        start_chosen();
        SDL_Event close{.type = SDL_QUIT};
        SDL_PushEvent(&close);
        // The condition can't come true, so only the exception ends the wait in the right way.
        EXPECT_THROW(tick_until([] { return false; }), ProgramExit);

        // Otherwise the request from the close button would still be there and end the second half
        // without Alt+F4.
        clearkey(Key::QuitRequest);
        display.key_down("alt+F4");
        EXPECT_THROW(tick_until([] { return false; }), ProgramExit);
    });
}

TEST_P(EitherBackend, AConfinedPointerStaysInItsRectangle) {
    in_own_process([&] {
        start_chosen();
        display.move_pointer({40, 60});
        // This window has zoom 2, so (40, 60) is (20, 30) on the page.
        ASSERT_TRUE(mouse_comes_to({20, 30}));
        // The rectangle runs from 10 to 29 across and from 20 to 39 down, both ends included.
        mouserect(10, 29, 20, 39);
        // The title shows that the pointer is held, so the move has to wait for it.
        EXPECT_TRUE(tick_until([&] { return display.window_title() == "Quest (ScrlLock to free mouse)"; }));
        display.move_pointer({630, 390});
        // Free, the pointer would be at (315, 195). It is held at the nearest corner instead.
        EXPECT_TRUE(mouse_comes_to({29, 39}));

        display.key_down("Scroll_Lock");
        EXPECT_TRUE(tick_until([&] { return display.window_title() == "Quest"; }));
        display.move_pointer({600, 380});
        EXPECT_TRUE(mouse_comes_to({300, 190}));
    });
}

INSTANTIATE_TEST_SUITE_P(BackendWindow, EitherBackend, testing::Values("sdl", "rtwin"),
                         [](const auto& test) { return test.param; });

TEST_F(BackendWindow, SdlTellsTheSidesApartAndKeepsATapBetweenTwoReads) {
    in_own_process([&] {
        // Must be set before the window opens, because it decides where the window is placed.
        running_as_slave = true;
        start("gfx=sdl");
        EXPECT_EQ(display.window_rect().top_left(), (XYPair{5, 5}));
        // Keys go to the window with the focus, so the first one mustn't be sent earlier.
        EXPECT_TRUE(tick_until([] { return backend.gfx_getwindowstate()->focused != 0; }));
        expect_keys("Control_L", {Key::LeftCtrl, Key::Ctrl});
        expect_keys("KP_Enter", {Key::KeypadEnter});
        expect_keys("Pause", {Key::Pause});

        // Events arrive in order, so the tap is over once the later key is down.
        display.tap("x");
        display.key_down("y");
        // Takes in events without calling `setkeys`, so both the press and the release of x happen
        // between two reads of the keys.
        ASSERT_TRUE(wait_until([] { return backend.io_waitprocessing(), SDL_GetKeyState(nullptr)[SDLK_y] != 0; }));
        setkeys();
        // The key counts as pressed although it is up again, but no longer as down.
        EXPECT_EQ(keyval(Key::X), KeyPressed | KeyNewlyPressed);
    });
}

TEST_F(BackendWindow, AltEnterSwitchesSdlToTheFullScreenAndTheGameSeesTheEnter) {
    in_own_process([&] {
        start("gfx=sdl");
        show_picture();
        display.tap("alt+Return");
        // The Enter comes from the same key press as the switch, so once it is seen the new mode
        // can be checked without another wait.
        EXPECT_TRUE(tick_until([] { return key_pressed(Key::Enter); }));
        EXPECT_TRUE(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    });
}

TEST_F(BackendWindow, RtwinJoinsTheSidesAndTellsTheKeypadByNumLock) {
    in_own_process([&] {
        const std::string keypad_8 = "80";  // A key code, which xdotool presses without adding modifiers of its own.
        start("gfx=rtwin");
        // This back end can't tell left from right, so one key sets both sides. The SDL test above
        // expects only the left one.
        expect_keys("Control_L", {Key::Ctrl, Key::LeftCtrl, Key::RightCtrl});
        expect_keys("Return", {Key::Enter, Key::KeypadEnter});
        expect_keys(keypad_8, {Key::Up});
        display.tap("Num_Lock");
        expect_keys(keypad_8, {Key::Keypad8});
    });
}

TEST_F(BackendWindow, RtwinClipsALargePageAndKeepsItsPictureAcrossTheFullScreen) {
    in_own_process([&] {
        start("gfx=rtwin");
        setresolution(400, 300);
        updatepagesize(0);
        show_picture();
        // The page pixel (319, 199) is still at 319 * 2 + 1 = 639 across and 399 down, so the
        // larger page is cut off and not shrunk.
        EXPECT_TRUE(comes_to_show({639, 399}, Blue));

        backend.gfx_setwindowed(0);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
        // Here -1 leads back to the window, just as 0 led to the full screen.
        backend.gfx_setwindowed(-1);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
        display.focus_window("Quest");
        // Nothing has been drawn since the switch, so the picture must come from what the back end
        // kept.
        EXPECT_TRUE(comes_to_show({639, 399}, Blue));
    });
}

TEST_F(BackendWindow, TheHelpWindowShowsItsTextUntilAKeyIsTyped) {
    in_own_process([&] {
        const std::string text = usage_text("sdl", std::string(3000, 'x'));
        // The call returns only after a key is typed, so it runs in a thread of its own while this
        // one plays the user. The long word is far wider than the window.
        auto help = std::async(std::launch::async, show_help_window, text);
        display.focus_window("ZYRKANTE");
        ScreenImage image;
        EXPECT_TRUE(
            wait_until([&] { return std::ranges::count((image = display.screenshot()).pixels, 0xC0C0C0U) > 0; }));
        EXPECT_EQ(image.size, (XYPair{640, 480}));
        display.tap("space");
        // Waits for the window's thread to end and passes on an exception from it.
        help.get();
    });
}

}  // namespace
}  // namespace zyr
