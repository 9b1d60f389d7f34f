/*
 * Gives back ends what they share: translating SDL's keys and mouse buttons, scaling and limiting
 * pointer positions, and running SDL's video and joysticks. Keys go through a table worked out at
 * compile time from SymbolKeys. start_sdl_video starts both subsystems; read_sdl_joystick opens a
 * joystick when it is first read and keeps the handle in joystickhandles; stop_sdl_video closes
 * the handles before it shuts the subsystems down.
 */
#include "graphics/backends/builtin.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/util.h"
#include "graphics/backends/procptrs.h"

namespace zyr {
namespace {

// A symbol typed with Shift on some layouts stands for the key that carries it on the US layout.
// clang-format off
constexpr std::pair<SDLKey, Key> SymbolKeys[] = {
    {SDLK_BACKSPACE, Key::Backspace}, {SDLK_TAB, Key::Tab}, {SDLK_RETURN, Key::Enter}, {SDLK_ESCAPE, Key::Esc},
    {SDLK_SPACE, Key::Space}, {SDLK_DELETE, Key::Delete}, {SDLK_PAUSE, Key::Pause}, {SDLK_BREAK, Key::Pause},

    {SDLK_1, Key::Digit1}, {SDLK_2, Key::Digit2}, {SDLK_3, Key::Digit3}, {SDLK_4, Key::Digit4}, {SDLK_5, Key::Digit5},
    {SDLK_6, Key::Digit6}, {SDLK_7, Key::Digit7}, {SDLK_8, Key::Digit8}, {SDLK_9, Key::Digit9}, {SDLK_0, Key::Digit0},
    {SDLK_EXCLAIM, Key::Digit1}, {SDLK_AT, Key::Digit2}, {SDLK_HASH, Key::Digit3}, {SDLK_DOLLAR, Key::Digit4},
    {SDLK_CARET, Key::Digit6}, {SDLK_AMPERSAND, Key::Digit7}, {SDLK_ASTERISK, Key::Digit8},
    {SDLK_LEFTPAREN, Key::Digit9}, {SDLK_RIGHTPAREN, Key::Digit0},

    {SDLK_a, Key::A}, {SDLK_b, Key::B}, {SDLK_c, Key::C}, {SDLK_d, Key::D}, {SDLK_e, Key::E}, {SDLK_f, Key::F},
    {SDLK_g, Key::G}, {SDLK_h, Key::H}, {SDLK_i, Key::I}, {SDLK_j, Key::J}, {SDLK_k, Key::K}, {SDLK_l, Key::L},
    {SDLK_m, Key::M}, {SDLK_n, Key::N}, {SDLK_o, Key::O}, {SDLK_p, Key::P}, {SDLK_q, Key::Q}, {SDLK_r, Key::R},
    {SDLK_s, Key::S}, {SDLK_t, Key::T}, {SDLK_u, Key::U}, {SDLK_v, Key::V}, {SDLK_w, Key::W}, {SDLK_x, Key::X},
    {SDLK_y, Key::Y}, {SDLK_z, Key::Z},

    {SDLK_MINUS, Key::Minus}, {SDLK_UNDERSCORE, Key::Minus},
    {SDLK_EQUALS, Key::Equals}, {SDLK_PLUS, Key::Equals}, {SDLK_KP_EQUALS, Key::Equals},
    {SDLK_LEFTBRACKET, Key::LeftBracket}, {SDLK_RIGHTBRACKET, Key::RightBracket},
    {SDLK_BACKSLASH, Key::Backslash}, {SDLK_BACKQUOTE, Key::Backquote},
    {SDLK_SEMICOLON, Key::Semicolon}, {SDLK_COLON, Key::Semicolon},
    {SDLK_QUOTE, Key::Apostrophe}, {SDLK_QUOTEDBL, Key::Apostrophe},
    {SDLK_COMMA, Key::Comma}, {SDLK_LESS, Key::Comma}, {SDLK_PERIOD, Key::Period}, {SDLK_GREATER, Key::Period},
    {SDLK_SLASH, Key::Slash}, {SDLK_QUESTION, Key::Slash},

    {SDLK_F1, Key::F1}, {SDLK_F2, Key::F2}, {SDLK_F3, Key::F3}, {SDLK_F4, Key::F4}, {SDLK_F5, Key::F5},
    {SDLK_F6, Key::F6}, {SDLK_F7, Key::F7}, {SDLK_F8, Key::F8}, {SDLK_F9, Key::F9}, {SDLK_F10, Key::F10},
    {SDLK_F11, Key::F11}, {SDLK_F12, Key::F12}, {SDLK_F13, Key::F13}, {SDLK_F14, Key::F14}, {SDLK_F15, Key::F15},

    {SDLK_UP, Key::Up}, {SDLK_DOWN, Key::Down}, {SDLK_LEFT, Key::Left}, {SDLK_RIGHT, Key::Right},
    {SDLK_INSERT, Key::Insert}, {SDLK_HOME, Key::Home}, {SDLK_END, Key::End},
    {SDLK_PAGEUP, Key::PageUp}, {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_NUMLOCK, Key::NumLock}, {SDLK_CAPSLOCK, Key::CapsLock}, {SDLK_SCROLLOCK, Key::ScrollLock},
    {SDLK_LSHIFT, Key::LeftShift}, {SDLK_RSHIFT, Key::RightShift}, {SDLK_LCTRL, Key::LeftCtrl},
    {SDLK_RCTRL, Key::RightCtrl}, {SDLK_LALT, Key::LeftAlt}, {SDLK_RALT, Key::RightAlt},
    {SDLK_LMETA, Key::LeftWindows}, {SDLK_LSUPER, Key::LeftWindows},
    {SDLK_RMETA, Key::RightWindows}, {SDLK_RSUPER, Key::RightWindows}, {SDLK_MENU, Key::ContextMenu},
    {SDLK_PRINT, Key::PrintScreen}, {SDLK_SYSREQ, Key::PrintScreen},

    {SDLK_KP0, Key::Keypad0}, {SDLK_KP1, Key::Keypad1}, {SDLK_KP2, Key::Keypad2}, {SDLK_KP3, Key::Keypad3},
    {SDLK_KP4, Key::Keypad4}, {SDLK_KP5, Key::Keypad5}, {SDLK_KP6, Key::Keypad6}, {SDLK_KP7, Key::Keypad7},
    {SDLK_KP8, Key::Keypad8}, {SDLK_KP9, Key::Keypad9}, {SDLK_KP_PERIOD, Key::KeypadPeriod},
    {SDLK_KP_DIVIDE, Key::KeypadSlash}, {SDLK_KP_MULTIPLY, Key::KeypadAsterisk}, {SDLK_KP_MINUS, Key::KeypadMinus},
    {SDLK_KP_PLUS, Key::KeypadPlus}, {SDLK_KP_ENTER, Key::KeypadEnter},
};
// clang-format on

constexpr auto KeyOfSymbol = [] {
    // One entry for each symbol number below SDLK_LAST, so a lookup is a plain index. Several
    // symbols may give one key: SDLK_1 and SDLK_EXCLAIM both give Key::Digit1. Symbols that are
    // not listed keep Key's zero value.
    std::array<Key, SDLK_LAST> keys{};
    for (const auto& entry : SymbolKeys) keys[entry.first] = entry.second;
    return keys;
}();

constexpr int MaxJoystickButtons = 32;  // As many as fit into the result.
// SDL's axes run from -32768 to 32767, so a reading runs from -1.0 to just under 1.0.
constexpr double JoystickAxisRange = 32768;

std::array<SDL_Joystick*, 8> joystickhandles{};

}  // namespace

int BackendOption::value() const {
    return str2int(argument_, -1);
}

int BackendOption::words_used() const {
    // A whole number after the option belongs to it and is taken too. Anything else is left to be
    // read as the next option.
    return is_int(argument_) ? 2 : 1;
}

void write_backend_info(std::string_view text, char* info, int info_size) {
    // copy gives the number of characters copied, which is where the end mark goes. "hello" with
    // an info_size of 3 becomes "hel" and '\0', so the buffer needs info_size + 1 bytes; even a
    // size of 0 or less writes that one mark.
    info[text.copy(info, std::max(info_size, 0))] = '\0';
}

int builtin_getversion() {
    return BackendInterfaceV1;
}

int builtin_screenshot(const char* /*fname*/) {
    return 0;
}

Key scantrans(int symbol) {
    return has_index(KeyOfSymbol, symbol) ? KeyOfSymbol[symbol] : Key::None;
}

int fix_buttons(int sdl_buttons) {
    // Left and right held together give MouseLeft | MouseRight. SDL's bits for other buttons are
    // dropped.
    return (sdl_buttons & SDL_BUTTON_LMASK ? MouseLeft : 0) | (sdl_buttons & SDL_BUTTON_RMASK ? MouseRight : 0) |
           (sdl_buttons & SDL_BUTTON_MMASK ? MouseMiddle : 0);
}

MouseLimits zoom_limits(MouseLimits limits, int zoom) {
    // Limits are inclusive, so the far edge must cover the whole of the last enlarged pixel: xmax
    // 319 at zoom 2 gives (319 + 1) * 2 - 1 = 639, where 319 * 2 would stop at 638.
    return {limits.xmin * zoom, (limits.xmax + 1) * zoom - 1, limits.ymin * zoom, (limits.ymax + 1) * zoom - 1};
}

XYPair confine_pointer(MouseLimits limits, XYPair position) {
    return {bound(position.x, limits.xmin, limits.xmax), bound(position.y, limits.ymin, limits.ymax)};
}

std::string sdl_video_driver_name() {
    std::array<char, 64> name{};
    // SDL writes nothing when no video driver runs; the zero-filled array then gives "".
    SDL_VideoDriverName(name.data(), name.size());
    return name.data();
}

bool start_sdl_video() {
    // Left to choose without a display, SDL would draw into the terminal as text art, in which nothing can be read.
    setenv("SDL_VIDEODRIVER", "x11", 0);
    // SDL reads the variable here, so it has to be set before. The 0 passed to setenv lets a value
    // that the user has set stand.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);  // If it fails there are simply no joysticks.
    return true;
}

std::optional<SdlJoystickReading> read_sdl_joystick(int joynum) {
    // Both limits count: the array has room for 8, and SDL may know of fewer or more.
    if (!has_index(joystickhandles, joynum) || joynum >= SDL_NumJoysticks()) return std::nullopt;
    SDL_Joystick*& joystick = joystickhandles[joynum];
    if (!joystick) joystick = SDL_JoystickOpen(joynum);
    if (!joystick) {
        debug("Couldn't open joystick {}: {}", joynum, SDL_GetError());
        return std::nullopt;
    }

    SDL_JoystickUpdate();
    SdlJoystickReading reading{.x = SDL_JoystickGetAxis(joystick, 0) / JoystickAxisRange,
                               .y = SDL_JoystickGetAxis(joystick, 1) / JoystickAxisRange};
    const int button_count = std::min(SDL_JoystickNumButtons(joystick), MaxJoystickButtons);
    for (int button = 0; button < button_count; ++button) {
        // Button 0 is bit 0, so buttons 0 and 3 together give 1 + 8 = 9.
        if (SDL_JoystickGetButton(joystick, button)) reading.buttons |= 1 << button;
    }
    return reading;
}

void stop_sdl_video() {
    for (SDL_Joystick*& joystick : joystickhandles) {
        // Handles are closed while the joystick subsystem still runs, and set to null so that a
        // reading after a new start opens them again.
        if (joystick) SDL_JoystickClose(std::exchange(joystick, nullptr));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
    // The mixer's audio may still be running, and then SDL stays; quit_sdl_audio makes a like
    // check, so whichever ends last calls SDL_Quit.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace zyr
