// What the two built-in back ends share: their options, their info text and their reading of SDL's input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/geometry.h"
#include "graphics/input/mouse.h"
#include "graphics/input/scancodes.h"

namespace zyr {

constexpr std::string_view ZoomOptionHelp = "-z -zoom [1|2|3|4]  Scale screen to 1,2,3 or 4x normal size (2x default)";
constexpr std::string_view SmoothOptionHelp =
    "-s -smooth          Enable smoothing filter for zoom modes (default off)";

// A command-line option that may be followed by a number, and may be shortened to its first letter.
class BackendOption {
public:
    BackendOption(std::string_view option, std::string_view argument) : option_(option), argument_(argument) {}

    bool is(std::string_view name) const { return option_ == name || option_ == name.substr(0, 1); }
    int value() const;  // -1 without a number.
    bool switched_on() const { return value() == 1 || value() == -1; }
    int words_used() const;

private:
    std::string_view option_;
    std::string_view argument_;
};

// Writes at most `info_size` characters and a terminator.
void write_backend_info(std::string_view text, char* info, int info_size);

// For the gfx_getversion and gfx_screenshot slots.
int builtin_getversion();
int builtin_screenshot(const char* fname);

// The key for an SDL key symbol, or Key::None.
Key scantrans(int symbol);

// Turns SDL's mouse button bits into ours, and drops those of the wheel.
int fix_buttons(int sdl_buttons);

// The window pixels that the limits, in game pixels, cover.
MouseLimits zoom_limits(MouseLimits limits, int zoom);
XYPair confine_pointer(MouseLimits limits, XYPair position);

std::string sdl_video_driver_name();

// Starts the joysticks too. On failure SDL_GetError() says why.
bool start_sdl_video();

struct SdlJoystickReading {
    int buttons = 0;
    double x = 0;  // Both axes run from -1 to 1.
    double y = 0;
};

// Opens the joystick on first use. Nothing when there is no such joystick.
std::optional<SdlJoystickReading> read_sdl_joystick(int joynum);

// Closes the joysticks and the window, and all of SDL unless the audio still needs it.
void stop_sdl_video();

}  // namespace zyr
