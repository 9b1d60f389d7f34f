/*
 * Starts an Xvfb server, points SDL at it through environment variables, and acts on its windows
 * through xdotool. The constructor returns once the server has announced its display.
 * focus_window() then has to run before the methods that use window_, the id it stores.
 * Screenshots read the server's screen file directly, with xdotool giving only the window's place.
 * The server's output, its screen and xdotool's output all lie in folder_.
 */
#include "harness/virtualdisplay.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "foundation/file.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/workingfolder.h"
#include "foundation/parsenumber.h"
#include "foundation/util.h"
#include "graphics/backends/surface.h"
#include "graphics/bmp.h"

namespace zyr {
namespace {

using namespace std::chrono_literals;

// Sets the server's screen and also the row length by which screenshot() finds its pixels, so both
// must use this value.
constexpr XYPair ScreenSize{1400, 900};
// The screen is 24 bits deep, but each pixel takes up four bytes in the file.
constexpr int BytesPerPixel = 4;

// The value of the line "NAME=number" in the output of xdotool's --shell option.
int shell_value(const std::string& lines, const std::string& name) {
    // The newline in the search keeps a name from matching the tail of a longer one. In
    // "WINDOW=7\nX=12", "\nX=" is found at 8, and 8 + 1 + 2 = 11 is where "12" begins.
    return leading_int(lines.substr(lines.find("\n" + name + "=") + name.size() + 2));
}

// The server prints the number of the display that it has found free, on a line of its own, once it is ready.
std::string announced_display(const std::string& output) {
    // Only finished lines count: from "12" without its newline nothing is taken, as rfind() gives
    // npos and npos + 1 is 0. Otherwise a number caught half written could name another display.
    for (const std::string& line : split(output.substr(0, output.rfind('\n') + 1))) {
        if (is_int(line)) return ":" + line;
    }
    return "";
}

std::vector<std::string> server_arguments(const std::string& folder) {
    const std::string screen = std::to_string(ScreenSize.x) + "x" + std::to_string(ScreenSize.y) + "x24";
    // "-r" turns the key repeat off, and "-fbdir" keeps the screen in a file.
    return {"-displayfd", "1", "-screen", "0", screen, "-fbdir", folder, "-nocursor", "-noreset", "-r"};
}

}  // namespace

bool wait_until(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // The condition is asked before the clock, so it is asked at least once, and a yes that comes
    // during the last sleep still counts.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

void ScreenImage::save_bmp(const std::string& filename) const {
    auto copy = pixels;
    surface_export_bmp24(
        filename, {.width = size.x, .height = size.y, .format = SurfaceFormat::Sf32Bit, .prawdata = copy.data()});
}

VirtualDisplay::VirtualDisplay()
    : folder_(acquiretempdir()),
      server_(server_arguments(folder_), {.executable = "Xvfb", .output_file = folder_ + "server.txt"}) {
    // Also stops when the server has ended, so a failed start is reported at once and not after a
    // minute. The result can be ignored because the empty display below covers both failures.
    wait_until([this] { return !announced_display(server_.output()).empty() || !server_.running(); });
    const std::string display = announced_display(server_.output());
    if (display.empty()) throw std::runtime_error("Xvfb did not start; is it installed? " + server_.output());
    // The environment is changed only after the check above, since no destructor would undo it if
    // the constructor threw.
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);

    // Xlib's own leak on opening a display must not fail a sanitized player that is started on this one.
    write_file(folder_ + "leaks.txt", "leak:libX11.so\n");
    setenv("LSAN_OPTIONS", ("suppressions=" + folder_ + "leaks.txt").c_str(), 1);
}

VirtualDisplay::~VirtualDisplay() {
    // Asked to end rather than killed, it removes its socket.
    if (server_.running()) kill(server_.id(), SIGTERM);
    server_.exit_code();
    unsetenv("DISPLAY");
    unsetenv("LSAN_OPTIONS");
    // SDL's dummy driver needs no display, so later tests in this process can still open their
    // windows.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
}

void VirtualDisplay::focus_window(const std::string& title_pattern) {
    const bool found = wait_until([&] {
        // Uses try_xdotool() because a search without a match exits with an error, which here only
        // means that the window is not up yet.
        const ProgramRun search = try_xdotool({"search", "--onlyvisible", "--name", title_pattern});
        if (search.exit_code != 0) return false;
        // Several windows may match, one id on each line; the first is taken.
        window_ = split(search.output).front();
        return true;
    });
    if (!found) throw std::runtime_error("no window has the title " + title_pattern);
    xdotool({"windowfocus", "--sync", window_});
    // Puts the pointer in the window's top left corner, so that button presses reach this window.
    move_pointer({0, 0});
}

RectType VirtualDisplay::window_rect() const {
    const std::string lines = xdotool({"getwindowgeometry", "--shell", window_});
    return {shell_value(lines, "X"), shell_value(lines, "Y"), shell_value(lines, "WIDTH"),
            shell_value(lines, "HEIGHT")};
}

std::string VirtualDisplay::window_title() const {
    return rtrim(xdotool({"getwindowname", window_}), "\n");
}

ScreenImage VirtualDisplay::screenshot() const {
    const RectType area = window_rect();
    // The file ends with the pixels: rows without gaps, in the machine's byte order.
    File screen = open_file(folder_ + "Xvfb_screen0");
    // The header's length need not be known: the pixels are the last 1400 * 900 * 4 = 5,040,000
    // bytes.
    const std::int64_t first_pixel = screen.size() - std::int64_t{ScreenSize.x} * ScreenSize.y * BytesPerPixel;

    ScreenImage image{.size = area.size(), .pixels = std::vector<std::uint32_t>(area.wide * area.high)};
    for (int y = 0; y < area.high; ++y) {
        // For a window at (100, 50), row 2 starts (52 * 1400 + 100) * 4 = 291,600 bytes after the
        // first pixel. The window must lie wholly on the screen, as a row that passed the right
        // edge would continue in the next one.
        screen.seek(first_pixel + ((area.y + y) * ScreenSize.x + area.x) * BytesPerPixel);
        screen.read(std::span(reinterpret_cast<char*>(&image.pixels[y * area.wide]), area.wide * BytesPerPixel));
    }
    // Clears the byte that holds no colour, so that pixels compare equal to plain 0xRRGGBB values.
    for (std::uint32_t& pixel : image.pixels) pixel &= 0xFFFFFF;
    return image;
}

void VirtualDisplay::tap(const std::string& key) const {
    // Names no window, so the key goes to whichever has the focus that focus_window() gave.
    xdotool({"key", key});
}

void VirtualDisplay::key_down(const std::string& key) const {
    xdotool({"keydown", key});
}

void VirtualDisplay::key_up(const std::string& key) const {
    xdotool({"keyup", key});
}

void VirtualDisplay::move_pointer(XYPair position) const {
    xdotool({"mousemove", "--window", window_, std::to_string(position.x), std::to_string(position.y)});
}

void VirtualDisplay::button_down(int button) const {
    // Acts where the pointer stands, so call move_pointer() first.
    xdotool({"mousedown", std::to_string(button)});
}

void VirtualDisplay::button_up(int button) const {
    xdotool({"mouseup", std::to_string(button)});
}

std::string VirtualDisplay::xdotool(const std::vector<std::string>& words) const {
    const ProgramRun run = try_xdotool(words);
    if (run.exit_code != 0) throw std::runtime_error("xdotool " + words.front() + " failed: " + run.output);
    return run.output;
}

ProgramRun VirtualDisplay::try_xdotool(const std::vector<std::string>& words) const {
    return run_program(words, {.executable = "xdotool", .output_file = folder_ + "xdotool.txt"});
}

}  // namespace zyr
