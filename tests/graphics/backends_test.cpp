// The real back ends, on SDL's dummy driver. A back end keeps its options, and rtwin its screen, until the program
// ends, so each test plays in a process of its own.

#include "graphics/backends/backends.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "foundation/cmdline.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "graphics/allmodex.h"
#include "graphics/backends/helpwindow.h"
#include "graphics/backends/procptrs.h"
#include "graphics/backends/surface.h"
#include "graphics/clock.h"
#include "graphics/input/keyboard.h"
#include "graphics/input/mouse.h"
#include "graphics/input/polling.h"
#include "graphics/pages.h"
#include "graphics/palette.h"
#include "support/testfiles.h"

namespace {
// Set only inside a test's own process, so it does not carry over to other tests.
bool display_refuses_full_screen = false;
}

// Stands in front of SDL's own, to give the dummy driver a display that has true colour and can refuse a mode.
// NOLINTNEXTLINE(readability-identifier-naming)
SDL_Surface* SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags) {
    // Only full screen is refused, so that a back end can still go back to a window.
    if (display_refuses_full_screen && (flags & SDL_FULLSCREEN) != 0) return nullptr;
    const auto real = reinterpret_cast<decltype(&SDL_SetVideoMode)>(dlsym(RTLD_NEXT, "SDL_SetVideoMode"));
    // A depth of 0 asks SDL for the display's own depth, which is answered here with 32 bits.
    return real(width, height, bpp == 0 ? 32 : bpp, flags);
}

namespace zyr {
namespace {

using testing::ElementsAre;
using testing::ExitedWithCode;
using testing::HasSubstr;

constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t Red = 0xFF0000;
constexpr std::uint32_t Blue = 0x0000FF;

// Options are handed out before setmodex() starts a back end, because the window is made from
// them.
void start_with(const std::vector<const char*>& words) {
    constexpr OptionHandler Handlers[] = {backends_setoption, gfx_setoption};
    processcommandline(words, Handlers);
    setmodex();
}

XYPair window_size() {
    return {SDL_GetVideoSurface()->w, SDL_GetVideoSurface()->h};
}

bool is_full_screen() {
    return (SDL_GetVideoSurface()->flags & SDL_FULLSCREEN) != 0;
}

// Works for palette and true colour windows alike. A row is `pitch` bytes long, which can be more
// than its pixels need, and only the bytes of one pixel are copied, so the rest of the value stays
// 0.
std::uint32_t window_pixel(int x, int y) {
    const SDL_Surface& window = *SDL_GetVideoSurface();
    Uint32 pixel = 0;
    std::memcpy(&pixel, static_cast<const Uint8*>(window.pixels) + y * window.pitch + x * window.format->BytesPerPixel,
                window.format->BytesPerPixel);
    RGBColor colour;
    SDL_GetRGB(pixel, window.format, &colour.r, &colour.g, &colour.b);
    return colour.col();
}

// Every index but 0 gets the colour.
MasterPalette palette_of(std::uint32_t colour) {
    // Index 0 stays black so that the area around a picture can be told from the picture.
    MasterPalette palette;
    palette.fill(RGBColor::from_col(colour));
    palette[0] = {};
    return palette;
}

void show_red_page() {
    setpal(palette_of(Red));
    // Fills page 0 with colour index 1, which the palette above makes red.
    clearpage(0, 1);
    setvispage(0);
}

// Does what SDL's own driver does with a key: both its table and its queue hear of it.
void send_key(SDLKey symbol, bool down, SDLMod modifiers = KMOD_NONE) {
    // A back end may have a thread of its own polling SDL, so the table and the queue are changed
    // under the lock that guards the keyboard.
    const std::lock_guard lock(keybdmutex);
    SDL_GetKeyState(nullptr)[symbol] = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_Event event{
        .key = {.type = Uint8(down ? SDL_KEYDOWN : SDL_KEYUP), .keysym = {.sym = symbol, .mod = modifiers}}};
    SDL_PushEvent(&event);
}

void send_event(SDL_Event event) {
    const std::lock_guard lock(keybdmutex);
    SDL_PushEvent(&event);
}

void tick() {
    // Events have to be collected first, since setkeys() works out the key state of this tick from
    // them. A closed window comes out of here as a ProgramExit.
    backend.io_pollkeyevents();
    setkeys();
}

// The polling thread goes by real time.
bool is_soon_pressed(Key key) {
    // Ticks every 5 ms for up to 20 seconds. Each tick replaces the "newly pressed" state, so the
    // key is checked after every one.
    for (const double deadline = timer() + 20; timer() < deadline; sleep_ms(5)) {
        tick();
        if (key_newly_pressed(key)) return true;
    }
    return false;
}

TEST(SdlBackend, IsTheDefaultAndItsWindowFollowsThePage) {
    in_own_process([] {
        start_with({});
        EXPECT_THAT(log_text(), HasSubstr("Initialising gfx_sdl...\n"));
        EXPECT_THAT(gfxbackendinfo,
                    testing::MatchesRegex(R"(gfx_sdl "SDL 1\.2\.[0-9]+ \([0-9]+ joysticks\) Driver:dummy")"));
        EXPECT_FALSE(wantpollingthread);
        EXPECT_EQ(window_size(), (XYPair{640, 400}));

        setresolution(330, 210);
        show_red_page();
        // The zoom is 2 by default, so 330x210 gives 660x420.
        EXPECT_EQ(window_size(), (XYPair{660, 420}));
        // The page is still 320x200 and covers 640x400 of the window, so (639, 399) is its last
        // pixel and column 640 is already outside it.
        EXPECT_EQ(window_pixel(639, 399), Red);
        EXPECT_EQ(window_pixel(640, 399), Black);

        // A new palette alone must recolour the window, without the page being shown again.
        backend.gfx_setpal(palette_of(Blue).data());
        EXPECT_EQ(window_pixel(639, 399), Blue);
    });
}

TEST(SdlBackend, OptionsTakeOnlyNumbersAndWaitForTheStart) {
    in_own_process([] {
        // "-f" is followed by another option and "-smooth" by a file name, so neither takes a
        // value. The file name and the unknown "-b" are left over as arguments.
        start_with({"-f", "-zoom", "3", "-z", "5", "-smooth", "quest.rpg", "-b"});
        EXPECT_THAT(cmdline_args, ElementsAre("", "quest.rpg", "-b"));
        // Three times 320x200: "-zoom 3" sets the size, and "-z 5" does not change it.
        EXPECT_EQ(window_size(), (XYPair{960, 600}));
        EXPECT_TRUE(is_full_screen());
        EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0);
        EXPECT_EQ(readjoy(8), std::nullopt);
    });
}

TEST(SdlBackend, TakesOverWhenAChoiceThatCannotLoadComesAfterAnotherOption) {
    in_own_process([] {
        // Options stand on both sides of the failed choice, and both must reach the back end that
        // takes over: "-f" gives full screen and "-zoom 3" gives 960 = 3 * 320.
        start_with({"-f", "-gfx", "directx", "-zoom", "3"});
        EXPECT_THAT(gfx_choices, ElementsAre(&directx_stuff, &sdl_stuff, &rtwin_stuff));
        EXPECT_EQ(gfxbackend, "sdl");
        EXPECT_EQ(window_size(), (XYPair{960, 600}));
        EXPECT_TRUE(is_full_screen());
    });
}

TEST(SdlBackend, ReportsHeldKeysTapsClicksAndAClosedWindow) {
    in_own_process([] {
        start_with({});
        send_key(SDLK_RCTRL, true);
        // Pressed and released before the tick, so the key table no longer shows it and only the
        // queue can tell of the tap.
        send_key(SDLK_KP8, true);
        send_key(SDLK_KP8, false);
        // The wheel and a button number far out of range must not turn up among the clicks, which
        // hold the right button alone.
        for (const Uint8 button : {SDL_BUTTON_RIGHT, SDL_BUTTON_WHEELUP, 200}) {
            send_event({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = button}});
        }
        tick();
        // A key reads 7 on the tick it goes down and 1 while it is merely held. The tap reads 6,
        // which lacks the held bit, and 0 one tick later.
        EXPECT_EQ(keyval(Key::RightCtrl), 7);
        EXPECT_EQ(keyval(Key::Ctrl), 7);
        EXPECT_EQ(keyval(Key::Keypad8), 6);
        EXPECT_EQ(readmouse().clicks, MouseRight);

        tick();
        EXPECT_EQ(keyval(Key::Ctrl), 1);
        EXPECT_EQ(keyval(Key::Keypad8), 0);
        EXPECT_EQ(readmouse().buttons, 0);

        send_event({.type = SDL_QUIT});
        EXPECT_THROW(tick(), ProgramExit);
    });
}

TEST(SdlBackend, AltEnterTogglesFullScreenUnlessTheDisplayRefuses) {
    in_own_process([] {
        start_with({});
        const auto alt_enter = [] {
            send_key(SDLK_RETURN, true, KMOD_LALT);
            tick();
            return is_full_screen();
        };
        EXPECT_TRUE(alt_enter());
        // The key that toggles full screen still counts as Enter for the game.
        EXPECT_TRUE(key_pressed(Key::Enter));
        EXPECT_FALSE(alt_enter());

        display_refuses_full_screen = true;
        // The window is already back to normal size, so this press asks for full screen again and
        // is turned down. Showing a page below proves that the back end still has a window to draw
        // in.
        EXPECT_FALSE(alt_enter());
        EXPECT_THAT(log_text(), HasSubstr("Failed to open display: "));
        show_red_page();
        EXPECT_EQ(window_pixel(0, 0), Red);
    });
}

TEST(SdlBackend, AConfinedPointerMovesWithinItsLimitsWhileTheRealOneStaysCentred) {
    in_own_process([] {
        start_with({});
        // At zoom 2 this is (50, 50) on the page, where the confined pointer starts.
        SDL_WarpMouse(100, 100);
        mouserect(10, 99, 20, 59);
        const auto move_by = [](int x, int y) {
            // Moves are made from the window's centre, (320, 200), which works only if the back
            // end puts the real pointer back there after each reading.
            SDL_WarpMouse(320 + x, 200 + y);
            const MouseInfo mouse = readmouse();
            return XYPair{mouse.x, mouse.y};
        };
        // 90 window pixels are 45 on the page: 50 + 45 = 95, and 50 - 30 = 20. The next move would
        // reach (140, 95) and is held at (99, 59), and the last stops at the left limit of 10.
        EXPECT_EQ(move_by(90, -60), (XYPair{95, 20}));
        EXPECT_EQ(move_by(90, 150), (XYPair{99, 59}));
        EXPECT_EQ(move_by(-300, 0), (XYPair{10, 59}));
    });
}

TEST(SdlBackend, ReportsAResizeOnceAndOnlyWhenItIsAllowed) {
    in_own_process([] {
        start_with({});
        const auto resize_and_follow = [] {
            send_event({.resize = {SDL_VIDEORESIZE, 701, 503}});
            tick();
            return updatepagesize(0);
        };
        // Resizing has not been allowed yet, so the event must be dropped.
        EXPECT_FALSE(resize_and_follow());

        backend.gfx_setresizable(1);
        EXPECT_TRUE(resize_and_follow());
        // Half of 701x503 is 350.5 by 251.5, and both halves round to the even number: 350 and
        // 252.
        EXPECT_EQ(get_windowsize(), (XYPair{350, 252}));
        XYPair size;
        // The size was already handed over by updatepagesize(), so there is nothing more to
        // report.
        EXPECT_FALSE(backend.gfx_getresize(&size));
    });
}

TEST(SdlBackend, PresentsTrueColour) {
    in_own_process([] {
        start_with({});
        std::vector<std::uint32_t> pixels{Black, 0x123456};
        const Surface surface{.width = 2, .height = 1, .format = SurfaceFormat::Sf32Bit, .prawdata = pixels.data()};
        EXPECT_EQ(backend.gfx_present(&surface, nullptr), 0);
        // At zoom 2 the second pixel covers columns 2 and 3 of rows 0 and 1, so this is its far
        // corner.
        EXPECT_EQ(window_pixel(3, 1), 0x123456);
    });
}

TEST(RtwinBackend, LetterboxesThePictureAndCutsALargerPage) {
    in_own_process([] {
        start_with({"-gfx", "rtwin", "-z", "2", "-b", "1"});
        EXPECT_THAT(gfx_choices, ElementsAre(&rtwin_stuff, &directx_stuff, &sdl_stuff));
        EXPECT_EQ(gfxbackendinfo, "gfx_rtwin \"8bpp, dummy driver\"");
        // The zoom cannot be changed once the back end runs, and the window below is still sized
        // for zoom 2.
        EXPECT_EQ(gfx_setoption("z", "3"), 0);

        setresolution(400, 300);
        updatepagesize(0);
        show_red_page();
        // The page is now 400x300, but the window stays as it was. It shows 320x200 of the page as
        // 640x400, with (440 - 400) / 2 = 20 black rows above and below.
        EXPECT_EQ(window_size(), (XYPair{640, 440}));
        const std::vector column{window_pixel(639, 19), window_pixel(639, 20), window_pixel(639, 419),
                                 window_pixel(639, 420)};
        EXPECT_THAT(column, ElementsAre(Black, Red, Red, Black));

        backend.gfx_setwindowed(0);
        EXPECT_TRUE(is_full_screen());
        // Going to full screen must draw the picture again without a new page.
        EXPECT_EQ(window_pixel(0, 20), Red);
    });
}

TEST(RtwinBackend, Depth24MeansTrueColourAndStillShowsFades) {
    in_own_process([] {
        start_with({"-gfx", "rtwin", "-z", "1", "-d", "24"});
        EXPECT_THAT(gfxbackendinfo, HasSubstr("32bpp"));
        show_red_page();
        EXPECT_EQ(window_size(), (XYPair{320, 240}));
        EXPECT_EQ(window_pixel(0, 9), Black);
        EXPECT_EQ(window_pixel(0, 10), Red);

        // A true colour window has no palette to change, so the last picture has to be converted
        // again with the new colours.
        backend.gfx_setpal(palette_of(Blue).data());
        EXPECT_EQ(window_pixel(0, 10), Blue);
    });
}

TEST(RtwinBackend, ItsInputComesThroughThePollingThread) {
    in_own_process([] {
        start_with({"-gfx", "rtwin", "-b"});
        // With Num Lock on, the keypad's 8 is a digit and must not count as the arrow key too.
        send_key(SDLK_KP8, true, KMOD_NUM);
        EXPECT_TRUE(is_soon_pressed(Key::Keypad8));
        EXPECT_FALSE(key_held(Key::Up));
        send_key(SDLK_UP, true);
        EXPECT_TRUE(is_soon_pressed(Key::Up));
        send_key(SDLK_RALT, true);
        EXPECT_TRUE(is_soon_pressed(Key::Alt));
        // Either Alt key sets all three: the common one, the left and the right.
        EXPECT_TRUE(key_held(Key::LeftAlt) && key_held(Key::RightAlt));

        movemouse(0, 0);
        EXPECT_EQ(readmouse().y, 0);
        // The limits are columns 5 to 319 and rows 7 to 199. The pointer is at the top left, so it
        // is moved at once to the nearest allowed place, (5, 7).
        mouserect(5, 319, 7, 199);
        EXPECT_THAT(readmouse(), testing::FieldsAre(5, 7, 0, 0, 0, 0, XYPair{}));

        send_event({.type = SDL_QUIT});
        EXPECT_THROW(is_soon_pressed(Key::Esc), ProgramExit);
    });
}

TEST(LibraryBackend, OneWithoutEventsIsPolledAndNoTapIsLost) {
    in_own_process([] {
        // Has to be set before the start, which is when the library is loaded.
        directx_stuff.libname = "gfx_polled";
        start_with({});
        EXPECT_EQ(gfxbackendinfo, "gfx_directx \"no window at all\"");
        EXPECT_TRUE(wantpollingthread);
        EXPECT_TRUE(is_soon_pressed(Key::Enter));
        EXPECT_THAT(readmouse(), testing::FieldsAre(12, 34, MouseRight, MouseRight, 0, 0, XYPair{12, 34}));
        // The click was reported by the reading above, and that used it up.
        EXPECT_EQ(readmouse().buttons, 0);
    });
}

TEST(LibraryBackend, AnUnfitOneIsPassedOverForTheNextChoice) {
    in_own_process([] {
        const std::pair<const char*, const char*> cases[] = {
            {"gfx_future", "gfx_version: does not support v1--reports v2\n"},
            {"gfx_incomplete", "gfx_incomplete.so does not export: gfx_init gfx_close "},
        };
        for (const auto& [library, reason] : cases) {
            directx_stuff.libname = library;
            start_with({});
            // Takes the log away as it reads it, so the second case cannot pass on the first one's
            // messages.
            EXPECT_THAT(take_log(), HasSubstr(reason));
            EXPECT_EQ(gfxbackend, "sdl");
            EXPECT_EQ(directx_stuff.dylib, nullptr);
            // Shuts down the back end that took over, so that the next round can start afresh.
            restoremode();
        }
    });
}

TEST(BackendsDeathTest, WithoutABackEndTheProgramSaysWhyTidiesUpAndFails) {
    const auto expect_failure = [](const std::vector<const char*>& words, const std::string& message,
                                   const char* video_driver = "dummy") {
        // The folder is made here and deleted by the child process as it fails. That it is gone
        // afterwards shows that the program tidied up.
        tmpdir = "scratch/";
        makedir(tmpdir);
        const auto start = [&] {
            setenv("SDL_VIDEODRIVER", video_driver, 1);
            // EXPECT_EXIT looks only at the error stream, so what the program prints normally is
            // sent there too.
            dup2(STDERR_FILENO, STDOUT_FILENO);
            start_with(words);
        };
        EXPECT_EXIT(start(), ExitedWithCode(1), HasSubstr(message));
        EXPECT_FALSE(isdir(tmpdir)) << message;
    };
    expect_failure({"-gfx", "directx"}, "gfx_directx could not be loaded!");
    expect_failure({"-gfx", "allegro"}, "gfx_allegro support is not enabled in this build");
    expect_failure({"-gfx", "foo"}, "\"foo\" is not a valid graphics backend");
    // With a video driver that does not exist both remaining choices fail, and the log must show
    // that each was tried.
    expect_failure({}, "No working graphic backend!", "none");
    EXPECT_THAT(log_text(), HasSubstr("Can't start SDL (video): "));
    EXPECT_THAT(log_text(), HasSubstr("Initialising gfx_rtwin...\nFailed to open display: "));
}

TEST(HelpWindowDeathTest, WithoutADisplayItWaitsForNoKey) {
    const auto show_with_time_limit = [](bool on_a_terminal) {
        // If the help window did wait for a key, the alarm would kill the process after 20 seconds
        // and the test would fail instead of hanging.
        alarm(20);
        if (on_a_terminal) {
            // Without this setting SDL looks for a real display by itself, as it would for someone
            // at a terminal.
            unsetenv("SDL_VIDEODRIVER");
            setenv("TERM", "xterm", 1);
        }
        show_help_window("Usage");
        std::exit(EXIT_SUCCESS);
    };
    EXPECT_EXIT(show_with_time_limit(false), ExitedWithCode(0), "");
    EXPECT_EXIT(show_with_time_limit(true), ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zyr
