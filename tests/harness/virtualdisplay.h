// A real X display for one test: Xvfb, with xdotool for keys and mouse, and a view of what the screen shows.
// Nothing here waits a fixed time. Act, then use wait_until for the effect, so that a busy machine only slows a test.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/geometry.h"
#include "harness/program.h"

namespace zyr {

// Asks every few milliseconds until the answer is yes. Returns false if it still is no after a minute.
bool wait_until(const std::function<bool()>& condition);

struct ScreenImage {
    XYPair size;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB

    std::uint32_t rgb(int x, int y) const { return pixels.at(y * size.x + x); }
    void save_bmp(const std::string& filename) const;
};

// While it exists, SDL opens its windows here, in this process and in those that it starts. There is no window
// manager. Whatever goes wrong is thrown, which fails the test.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();

    // Waits for a visible window whose title matches the regular expression, and gives it the keyboard and the pointer.
    // The functions below refer to this window.
    void focus_window(const std::string& title_pattern = ".");

    RectType window_rect() const;
    std::string window_title() const;

    // The window's pixels, without the pointer.
    ScreenImage screenshot() const;

    // Keys have xdotool's names: "Return", "Up", "a", "alt+F4". A back end that polls can miss a tap, so for that one
    // keep the key down until the effect shows.
    void tap(const std::string& key) const;
    void key_down(const std::string& key) const;
    void key_up(const std::string& key) const;

    // In pixels of the window. Buttons are numbered 1 left, 2 middle, 3 right, 4 and 5 the wheel.
    void move_pointer(XYPair position) const;
    void button_down(int button) const;
    void button_up(int button) const;

    // Runs any other command and returns what it printed.
    std::string xdotool(const std::vector<std::string>& words) const;

private:
    ProgramRun try_xdotool(const std::vector<std::string>& words) const;

    std::string folder_;
    Program server_;
    std::string window_;
};

}  // namespace zyr
