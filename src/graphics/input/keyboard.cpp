/*
 * Turns the back end's raw key bits into key states per tick, with auto-repeat, typed text, key
 * waits and quit requests on top. setkeys() fills keybd and keysteps for a tick; keyval() then
 * answers from these two arrays, working out repeats as it is asked, and the text and wait
 * functions go through it. A quit request comes from the window, the key chord or setquitflag(),
 * and is acted on in setkeys() or end_program_on_quit_request().
 */
#include "graphics/input/keyboard.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <optional>
#include <string_view>
#include <utility>

#include "foundation/errors.h"
#include "graphics/allmodex.h"
#include "graphics/backends/procptrs.h"
#include "graphics/clock.h"
#include "graphics/input/mouse.h"
#include "graphics/input/polling.h"
#include "graphics/input/replay.h"
#include "graphics/pacing.h"
#include "graphics/screenshot.h"

namespace zyr {
namespace {

using namespace std::string_view_literals;

// The character on each key code from 0 to Key::Slash.
// clang-format off
constexpr auto PlainKeyText = "\0\0" "1234567890-=" "\0\0" "qwertyuiop[]" "\0\0" "asdfghjkl;'`" "\0" "\\zxcvbnm,./"sv;
constexpr auto ShiftKeyText = "\0\0" "!@#$%^&*()_+" "\0\0" "QWERTYUIOP{}" "\0\0" "ASDFGHJKL:\"~" "\0" "|ZXCVBNM<>?"sv;
// clang-format on

// With Alt the same keys, in order, give two runs of the font's symbols.
constexpr int FirstAltSymbol = 130;
// 47 keys have a character, so the run without Shift takes 130 to 176 and this one 177 to 223.
constexpr int FirstAltShiftSymbol = 177;

constexpr int AnyKeyTickMs = 100;
constexpr int GetKeyTickMs = 50;
constexpr int GetKeyPauseMs = 25;
constexpr int GetKeyTicksWithoutJoystick = 3;  // So that a button still held from before does not end the wait.
constexpr unsigned GetKeyJoystickButtons = 0xFFFF;

KeyStates keybd{};
KeyStates keysteps{};  // For how many ticks each key has been down, counting the one of its press.
int keyrepeatwait = DefaultKeyRepeatWait;
int keyrepeatrate = DefaultKeyRepeatRate;
std::optional<bool> diagonalhack;  // Whether the arrow keys repeat in this tick, once one of them has decided.

bool quit_requested = false;
std::atomic<bool> closerequest = false;

// Presses read between ticks by end_program_on_quit_request(), which the next tick adds to its own.
KeyStates presses_held_over{};

bool is_arrow(Key key) {
    return key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right;
}

bool is_lock(Key key) {
    return key == Key::CapsLock || key == Key::NumLock || key == Key::ScrollLock;
}

bool is_modifier(Key key) {
    return key == Key::Ctrl || key == Key::Alt || key == Key::LeftShift || key == Key::RightShift ||
           (key >= Key::Shift && key <= Key::RightCtrl);
}

bool is_letter(Key key) {
    const char character = key2text(key, false, false);
    return character >= 'a' && character <= 'z';
}

void read_raw_keys() {
    if (replaying_input()) {
        replay_input_tick(keybd);
        return;
    }
    {
        const std::lock_guard lock(keybdmutex);
        backend.io_keybits(keybd.data());
    }
    // Merged before recording, so that a replay gets these presses too; the exchange hands each
    // one over once.
    for (int key = 0; key < KeyCount; ++key) keybd[key] |= std::exchange(presses_held_over[key], 0);
    if (recording_input()) record_input_tick(keybd);
}

void mark_new_presses_and_count_steps() {
    for (int key = 0; key < KeyCount; ++key) {
        const bool down = (keybd[key] & KeyDown) != 0;
        const bool pressed = (keybd[key] & KeyPressed) != 0;
        keybd[key] = (down ? KeyDown : 0) | (pressed ? KeyPressed | KeyNewlyPressed : 0);
        // A key released and pressed again between two ticks starts over, at 0 here and 1 below. A
        // tap that is already over keeps its press bit but stays at 0.
        if (pressed || !down) keysteps[key] = 0;
        if (down) ++keysteps[key];
    }
}

bool quit_chord_pressed(const KeyStates& keys) {
    return keys[Key::PageUp] > 0 && keys[Key::PageDown] > 0 && keys[Key::Esc] > KeyDown;
}

// One tick of a key wait: the pressed key with the lowest code.
std::optional<Key> read_pressed_key(bool modkeys) {
    backend.io_pollkeyevents();
    setkeys();
    for (int code = to_int(Key::Esc); code < KeyCount; ++code) {
        const Key key{code};
        if ((modkeys || !is_modifier(key)) && key_pressed(key)) return key;
    }
    return std::nullopt;
}

std::optional<Key> lowest_joystick_button() {
    const unsigned buttons = readjoy(0).value_or(JoystickState{}).buttons & GetKeyJoystickButtons;
    if (buttons == 0) return std::nullopt;
    return Key{to_int(Key::JoystickButton1) + std::countr_zero(buttons)};
}

}  // namespace

void setkeys() {
    read_raw_keys();
    // Combined before the steps are counted, so that Shift gets a press bit and a step count of
    // its own.
    keybd[Key::Shift] = keybd[Key::LeftShift] | keybd[Key::RightShift];
    mark_new_presses_and_count_steps();

    if (closerequest.exchange(false) || quit_chord_pressed(keybd)) quit_requested = true;
    if (quit_requested) exitprogram(false, 0);

    snapshot_check();
    diagonalhack.reset();
    if (key_held(Key::Ctrl) && key_newly_pressed(Key::Backquote)) showfps = !showfps;
    resize_window_on_hot_keys();
    free_mouse_on_scroll_lock();
}

int keyval(Key key, int repeat_wait, int repeat_rate) {
    if (key == Key::QuitRequest) return quit_requested ? 1 : 0;
    if (!has_index(keybd, to_int(key))) return 0;

    int state = keybd[key];
    // Another arrow has decided for this tick, and its choice replaces this key's own press bit.
    // With Up held and Right added a few ticks later, both then repeat together, as a diagonal.
    // The test of `state` keeps an arrow that is up from repeating.
    if (is_arrow(key) && diagonalhack) return (state & ~KeyPressed) | (*diagonalhack && state > 0 ? KeyPressed : 0);

    const int wait = repeat_wait > 0 ? repeat_wait : keyrepeatwait;
    const int rate = repeat_rate > 0 ? repeat_rate : keyrepeatrate;
    if (keysteps[key] < wait) return state;

    // With a wait of 8 and a rate of 3 the repeats fall on steps 9, 12 and 15; with a rate of 1
    // they start at step 8, since -1 % 1 is 0 too. Lock keys get no repeats.
    if (!is_lock(key) && (keysteps[key] - wait - 1) % rate == 0) state |= KeyPressed;
    if (is_arrow(key)) diagonalhack = (state & KeyPressed) != 0;
    return state;
}

void clearkey(Key key) {
    if (key == Key::QuitRequest) quit_requested = false;
    if (!has_index(keybd, to_int(key))) return;
    keybd[key] = 0;
    // Not 0: a key that stays down counts 2 in the next tick and has to wait out the delay again.
    keysteps[key] = 1;
}

void setkeyrepeat(int repeat_wait, int repeat_rate) {
    // At least 1, because keyval() divides by the rate.
    keyrepeatwait = std::max(repeat_wait, 1);
    keyrepeatrate = std::max(repeat_rate, 1);
}

char key2text(Key key, bool shift, bool alt) {
    const int code = to_int(key);
    if (!has_index(PlainKeyText, code) || PlainKeyText[code] == '\0') return '\0';
    if (!alt) return shift ? ShiftKeyText[code] : PlainKeyText[code];

    // The rank of the key among those with a character. Q has code 16 and four empty places before
    // it, so Alt gives 130 + 12 = 142, and with Shift 189.
    const auto earlier_keys = code - std::count(PlainKeyText.begin(), PlainKeyText.begin() + code, '\0');
    return static_cast<char>((shift ? FirstAltShiftSymbol : FirstAltSymbol) + earlier_keys);
}

std::string getinputtext() {
    if (key_held(Key::Ctrl)) return {};
    const bool shift = key_held(Key::RightShift) || key_held(Key::LeftShift);
    const bool alt = key_held(Key::Alt);
    const bool caps_lock = !alt && key_held(Key::CapsLock);

    std::string text;
    for (int code = 0; has_index(PlainKeyText, code); ++code) {
        const Key key{code};
        if (!key_pressed(key)) continue;
        const bool inverted = caps_lock && is_letter(key);
        if (const char character = key2text(key, shift != inverted, alt)) text += character;
    }
    if (key_pressed(Key::Space)) text += ' ';
    return text;
}

Key waitforanykey(bool modkeys) {
    // Uses up the presses made before the wait, so that they do not end it at once. A key held
    // long enough can still end it by its repeat.
    setkeys();
    while (true) {
        setwait(AnyKeyTickMs);
        if (const auto key = read_pressed_key(modkeys)) return *key;
        dowait();
    }
}

Key getkey() {
    setkeys();
    std::optional<Key> result;
    for (int tick = 0; !result; ++tick) {
        setwait(GetKeyTickMs);
        result = read_pressed_key(true);
        if (tick >= GetKeyTicksWithoutJoystick) {
            if (const auto button = lowest_joystick_button()) result = button;
        }
        dowait();
    }
    sleep_ms(GetKeyPauseMs);
    return *result;
}

void end_program_on_quit_request() {
    backend.io_pollkeyevents();
    KeyStates keys{};
    if (!replaying_input()) {
        const std::lock_guard lock(keybdmutex);
        backend.io_keybits(keys.data());
    }
    // Reading the keys can use up their press bits, so they are stored for read_raw_keys(). During
    // a replay `keys` stays zero, and the player's keys neither quit nor get stored.
    for (int key = 0; key < KeyCount; ++key) presses_held_over[key] |= keys[key] & KeyPressed;
    if (closerequest.exchange(false) || quit_chord_pressed(keys)) quit_requested = true;
    if (quit_requested) exitprogram(false, 0);
}

void setquitflag() {
    quit_requested = true;
}

void post_terminate_signal() {
    closerequest = true;
}

// closerequest survives this, so a window closed meanwhile still ends the program at the next
// setkeys().
void reset_keyboard() {
    keybd = {};
    keysteps = {};
    presses_held_over = {};
    diagonalhack.reset();
    quit_requested = false;
}

void forget_keyboard() {
    reset_keyboard();
    closerequest = false;
}

}  // namespace zyr
