/*
 * Keeps one SDL screen with an off-screen copy of its image, and turns SDL's events into key and
 * focus events, typed codes and a wheel count. Drawing goes into the off-screen memory, and flip
 * copies that to the display. next_event drains SDL's queue and updates the state that key_down,
 * next_typed_code and read_pointer then report. The public functions each take `sdl_mutex`, which
 * is not recursive, so they must not call one another; the helpers that use `window` rely on the
 * lock being held.
 */
#include "graphics/backends/rtwindow.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "graphics/backends/sdlsurface.h"
#include "graphics/rgbcolor.h"

namespace zyr::rtwindow {
namespace {

// The keys that share a PC scancode with another, and the character of those on the keypad.
struct SharedScancode {
    Key key;
    Key scancode;
    char keypad_character = 0;
};

// A key that is not listed is its own scancode. A row without a character leaves the choice to
// SDL's unicode value in character_of.
constexpr SharedScancode SharedScancodes[] = {
    {Key::LeftCtrl, Key::Ctrl},
    {Key::RightCtrl, Key::Ctrl},
    {Key::LeftAlt, Key::Alt},
    {Key::RightAlt, Key::Alt},
    {Key::KeypadSlash, Key::Slash},
    {Key::KeypadEnter, Key::Enter},
    {Key::PrintScreen, Key::KeypadAsterisk},
    {Key::Pause, Key::NumLock},
    {Key::Keypad7, Key::Home, '7'},
    {Key::Keypad8, Key::Up, '8'},
    {Key::Keypad9, Key::PageUp, '9'},
    {Key::Keypad4, Key::Left, '4'},
    {Key::Keypad5, Key::Center, '5'},
    {Key::Keypad6, Key::Right, '6'},
    {Key::Keypad1, Key::End, '1'},
    {Key::Keypad2, Key::Down, '2'},
    {Key::Keypad3, Key::PageDown, '3'},
    {Key::Keypad0, Key::Insert, '0'},
    {Key::KeypadPeriod, Key::Delete, '.'},
};

constexpr std::size_t TypedBufferSize = 16;
// Also the low byte of the typed code of a key that gives no character.
constexpr int LastCharacter = 255;

// SDL holds NumLock down for as long as the lock is on. As it shares its scancode with Pause, that would keep a game
// paused, so each change of the lock counts as a tap of this length instead.
constexpr Uint32 NumLockTapMs = 60;

struct Window {
    SDL_Surface* display = nullptr;  // SDL owns it.
    SdlSurfacePtr memory;
    std::deque<int> typed;
    std::array<int, SDLK_LAST> pressed_characters{};  // So that a release carries the character of its press.
    Uint32 num_lock_tap_end = 0;
    int wheel = 0;
};

// SDL is not made for threads, so this is held round every call of it.
std::mutex sdl_mutex;
// Empty while no screen is open. Typed codes, wheel count and stored characters live inside, so
// each newly opened screen starts without them.
std::optional<Window> window;
std::string window_title;

SharedScancode describe_symbol(int symbol) {
    const Key key = scantrans(symbol);
    const auto* shared = std::ranges::find(SharedScancodes, key, &SharedScancode::key);
    return shared == std::end(SharedScancodes) ? SharedScancode{key, key} : *shared;
}

// A keypad digit depends on NumLock: Keypad7 gives '7' with it on and 0 with it off. Other keys
// give SDL's unicode value, except that Delete and anything above 255 give 0; the euro sign, 8364,
// is such a case.
int character_of(const SDL_keysym& symbol) {
    if (const char digit = describe_symbol(symbol.sym).keypad_character) return symbol.mod & KMOD_NUM ? digit : 0;
    return symbol.sym == SDLK_DELETE || symbol.unicode > LastCharacter ? 0 : symbol.unicode;
}

// When the buffer is full the oldest code makes room: after 17 codes without a read, the first is
// lost.
void add_typed_code(int code) {
    if (window->typed.size() == TypedBufferSize) window->typed.pop_front();
    window->typed.push_back(code);
}

std::optional<Event> translate_key(const SDL_KeyboardEvent& event) {
    const SDLKey symbol = event.keysym.sym;
    const Key scancode = describe_symbol(symbol).scancode;
    if (scancode == Key::None) return std::nullopt;
    // Runs for press and release alike, since SDL sends one when the lock goes on and the other
    // when it goes off. A change at 5000 ms makes key_down report the key until 5060.
    if (symbol == SDLK_NUMLOCK) window->num_lock_tap_end = SDL_GetTicks() + NumLockTapMs;

    int& character = window->pressed_characters[symbol];
    // SDL supplies the unicode value only with a press, so a release must return before the stored
    // character is overwritten.
    if (event.type == SDL_KEYUP) return Event{EventType::KeyRelease, scancode, character};

    character = character_of(event.keysym);
    // SDL numbers its locks and modifiers in one run from NumLock to Compose. They still produce
    // events, but no typed code.
    const bool is_modifier = symbol >= SDLK_NUMLOCK && symbol <= SDLK_COMPOSE;
    // The shift binds before the OR, so a key with scancode 59 and no character is stored as 59 *
    // 256 + 255 = 15359.
    if (!is_modifier) add_typed_code(character != 0 ? character : to_int(scancode) << 8 | LastCharacter);
    return Event{EventType::KeyPress, scancode, character};
}

// The blit converts the memory to the display's format, for 8 bits through the memory's palette.
// Needs an open window.
void flip() {
    SDL_BlitSurface(window->memory.get(), nullptr, window->display, nullptr);
    SDL_Flip(window->display);
}

std::optional<Event> translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: return translate_key(event.key);
        case SDL_ACTIVEEVENT:
            // SDL also sends this event for mouse focus and minimising, which are passed over.
            if ((event.active.state & SDL_APPINPUTFOCUS) == 0) break;
            return Event{event.active.gain ? EventType::FocusGained : EventType::FocusLost};
        case SDL_MOUSEBUTTONDOWN:
            // SDL reports each wheel notch as a button press and release; counting presses alone
            // counts it once. Reading the pointer does not reset the sum.
            if (event.button.button == SDL_BUTTON_WHEELUP) ++window->wheel;
            if (event.button.button == SDL_BUTTON_WHEELDOWN) --window->wheel;
            break;
        case SDL_VIDEOEXPOSE: flip(); break;
        // Closing comes out of next_typed_code, not as an Event. Its code, 107 * 256 + 255, has
        // the form of a key without a character.
        case SDL_QUIT: add_typed_code(CloseButtonCode); break;
        default: break;
    }
    return std::nullopt;
}

// Our screen widths are multiples of 4, so SDL leaves no gaps between the rows.
SdlSurfacePtr make_screen_memory(XYPair size, int depth) {
    if (depth == 8) return SdlSurfacePtr(SDL_CreateRGBSurface(SDL_SWSURFACE, size.x, size.y, depth, 0, 0, 0, 0));
    // These masks match 0xAARRGGBB pixels. The alpha mask is 0, so the blit ignores the top byte.
    return SdlSurfacePtr(SDL_CreateRGBSurface(SDL_SWSURFACE, size.x, size.y, depth, 0xFF0000, 0xFF00, 0xFF, 0));
}

// Left in full screen, the desktop would keep the game's resolution.
void close_screen_at_exit() {
    // A static is initialised once, so reopening the screen does not register the handler again.
    static const int registered = std::atexit(close_screen);
    static_cast<void>(registered);
}

}  // namespace

std::optional<std::string> open_screen(XYPair size, int depth, bool fullscreen) {
    const std::lock_guard lock(sdl_mutex);
    // The old screen goes first, so after any failure below no window is left and the other
    // functions stay idle.
    window.reset();
    if (!start_sdl_video()) return SDL_GetError();

    // A depth of 0 takes the desktop's own, whatever `depth` the game's memory has.
    SDL_Surface* display = SDL_SetVideoMode(size.x, size.y, 0, fullscreen ? SDL_FULLSCREEN : 0);
    SdlSurfacePtr memory = display ? make_screen_memory(size, depth) : nullptr;
    if (!memory) return SDL_GetError();

    window = Window{.display = display, .memory = std::move(memory)};
    // Without this SDL leaves the unicode values at 0, and only keypad digits would give
    // characters.
    SDL_EnableUNICODE(1);
    SDL_WM_SetCaption(window_title.c_str(), window_title.c_str());
    close_screen_at_exit();
    return std::nullopt;
}

void close_screen() {
    const std::lock_guard lock(sdl_mutex);
    // The memory must be freed while SDL's video is still running.
    window.reset();
    stop_sdl_video();
}

int screen_depth() {
    const std::lock_guard lock(sdl_mutex);
    return window ? window->memory->format->BitsPerPixel : 0;
}

std::string driver_name() {
    const std::lock_guard lock(sdl_mutex);
    return sdl_video_driver_name();
}

void draw_and_flip(const std::function<void(void* pixels)>& draw) {
    const std::lock_guard lock(sdl_mutex);
    if (!window) return;
    // Runs under the lock, so `draw` must not call any function of this namespace that takes it.
    draw(window->memory->pixels);
    flip();
}

void set_palette(std::span<const std::uint32_t> colours) {
    std::vector<SDL_Color> entries;
    entries.reserve(colours.size());
    for (const std::uint32_t col : colours) {
        const RGBColor colour = RGBColor::from_col(col);
        entries.push_back({colour.r, colour.g, colour.b, 0});
    }
    const std::lock_guard lock(sdl_mutex);
    if (!window) return;
    SDL_SetColors(window->memory.get(), entries.data(), 0, static_cast<int>(entries.size()));
    flip();
}

void set_title(const std::string& title) {
    const std::lock_guard lock(sdl_mutex);
    window_title = title;
    if (window) SDL_WM_SetCaption(title.c_str(), title.c_str());
}

std::optional<Event> next_event() {
    const std::lock_guard lock(sdl_mutex);
    // One call may consume several SDL events, as those that only change the wheel, the typed
    // codes or the picture yield nothing to return.
    for (SDL_Event event; window && SDL_PollEvent(&event);) {
        if (const auto translated = translate(event)) return translated;
    }
    return std::nullopt;
}

bool key_down(Key scancode) {
    const std::lock_guard lock(sdl_mutex);
    if (!window || scancode == Key::None) return false;
    if (scancode == Key::NumLock && SDL_GetTicks() < window->num_lock_tap_end) return true;

    int symbol_count = 0;
    const Uint8* symbol_down = SDL_GetKeyState(&symbol_count);
    for (int symbol = 0; symbol < symbol_count; ++symbol) {
        // Goes through all symbols because several can share a scancode: either Ctrl key answers
        // for Key::Ctrl. NumLock itself is left out, as SDL holds it down while the lock is on,
        // but Pause still counts for Key::NumLock.
        if (symbol_down[symbol] && symbol != SDLK_NUMLOCK && describe_symbol(symbol).scancode == scancode) return true;
    }
    return false;
}

std::optional<int> next_typed_code() {
    const std::lock_guard lock(sdl_mutex);
    if (!window || window->typed.empty()) return std::nullopt;
    const int code = window->typed.front();
    window->typed.pop_front();
    return code;
}

std::optional<Pointer> read_pointer() {
    const std::lock_guard lock(sdl_mutex);
    if (!window || (SDL_GetAppState() & SDL_APPMOUSEFOCUS) == 0) return std::nullopt;
    Pointer pointer{.wheel = window->wheel};
    pointer.buttons = fix_buttons(SDL_GetMouseState(&pointer.position.x, &pointer.position.y));
    return pointer;
}

void move_pointer(XYPair position) {
    const std::lock_guard lock(sdl_mutex);
    if (window) SDL_WarpMouse(position.x, position.y);
}

void show_pointer(bool visible) {
    const std::lock_guard lock(sdl_mutex);
    if (window) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void confine_pointer_to_window(bool confined) {
    const std::lock_guard lock(sdl_mutex);
    if (window) SDL_WM_GrabInput(confined ? SDL_GRAB_ON : SDL_GRAB_OFF);
}

std::optional<SdlJoystickReading> read_joystick(int joynum) {
    const std::lock_guard lock(sdl_mutex);
    return window ? read_sdl_joystick(joynum) : std::nullopt;
}

}  // namespace zyr::rtwindow
