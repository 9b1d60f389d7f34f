/*
 * Puts a back end in memory, a hand-driven clock and a throwing exit slot in place of the real
 * ones, so that a test can play a user and look at the screen. The test queues steps through
 * TestScreen; each time the program asks for the keyboard, play_tick() runs the actions that are
 * due and hands out one tick's keys. Pages and palettes that the program shows are copied into a
 * picture, and the observer is told. One global stage holds all this and the saved originals, so
 * only one TestScreen may live at a time.
 */
#include "support/testscreen.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <utility>

#include "foundation/defaultfont.h"
#include "foundation/errors.h"
#include "graphics/allmodex.h"
#include "graphics/backends/backends.h"
#include "graphics/backends/procptrs.h"
#include "graphics/bmp.h"
#include "graphics/clock.h"
#include "graphics/input/polling.h"
#include "graphics/palette.h"
#include "graphics/text.h"

namespace zyr {
namespace {

// One entry of the script: an action that takes no tick, idle ticks until a condition holds, or a run of ticks.
struct Step {
    std::function<void()> action;
    std::function<bool()> until;
    std::vector<Key> keys;
    // Counts down as the step plays. Above zero it marks a run of ticks; actions and conditions
    // leave it at zero.
    int ticks = 0;
    // Set after the first tick, so that the keys count as newly pressed just once in a run.
    bool begun = false;
};

// The back end's slots are plain functions, so what they work on is global.
struct Stage {
    std::deque<Step> script;
    int gap = 0;
    // How many ticks in a row may pass with an empty script or an unmet condition before
    // ScriptRanOut is thrown.
    int patience = 1000;
    int ticks_played = 0;
    int ticks_waited = 0;

    MouseInfo mouse;
    bool pointer_visible = true;
    std::optional<RectType> confinement;
    std::optional<JoystickState> joystick;

    Picture shown;
    int pages_shown = 0;
    std::function<void(const Picture&)> observer;
    std::string title;
    std::optional<XYPair> resize;

    // What the constructor replaced, kept for the destructor to put back.
    Clock real_clock{};
    decltype(gfx_choices) real_choices{};
    decltype(slots::exitprogram) real_exit = nullptr;
};

Stage stage;

// It goes back only between tests, with the deadlines of the frame pacing, which outlive a TestScreen.
double fake_time = TestScreen::FirstReading;

// The back end is called under the input mutex, which a test's own code may need.
class InputUnlocked {
public:
    // The reverse of a lock guard: the mutex must be held on entry, and it is locked again even
    // when an action throws, so the caller's own unlock still matches.
    InputUnlocked() { keybdmutex.unlock(); }
    ~InputUnlocked() { keybdmutex.lock(); }
};

// Keeps the general and the sided modifiers in step. Key::Shift also sets both LeftShift and
// RightShift, while LeftShift sets Shift but leaves RightShift alone.
void set_key(int* keybd, Key key, int state) {
    struct Sides {
        Key either, left, right;
    };
    constexpr Sides Modifiers[] = {{Key::Shift, Key::LeftShift, Key::RightShift},
                                   {Key::Ctrl, Key::LeftCtrl, Key::RightCtrl},
                                   {Key::Alt, Key::LeftAlt, Key::RightAlt}};
    keybd[to_int(key)] = state;
    for (const Sides& sides : Modifiers) {
        if (key == sides.either) keybd[to_int(sides.left)] = state;
        if (key == sides.left || key == sides.right) keybd[to_int(sides.either)] = state;
    }
}

// Runs what takes no tick, up to the step that gives this tick its keys.
void run_due_actions() {
    const InputUnlocked unlocked;
    while (!stage.script.empty()) {
        const Step& step = stage.script.front();
        if (step.ticks > 0 || (step.until && !step.until())) return;
        // Copied because the pop destroys the step. Popping before the call means that an action
        // may add steps, and that one that throws is not run again.
        const auto action = step.action;
        stage.script.pop_front();
        stage.ticks_waited = 0;
        if (action) action();
    }
}

void play_tick(int* keybd) {
    // Each tick starts with all keys up, so a key is let go simply by not being named in the next
    // step.
    std::fill_n(keybd, KeyCount, 0);
    if (std::uncaught_exceptions() > 0) return;  // A screen that reads the keys as it closes must not throw again.
    run_due_actions();
    ++stage.ticks_played;
    // Once the due actions have run, the front is a run of ticks, a condition not yet met, or
    // nothing. The last two give a tick without keys.
    if (stage.script.empty() || stage.script.front().until) {
        // With a patience of 1000, the 1001st such tick in a row throws.
        if (++stage.ticks_waited > stage.patience) throw ScriptRanOut();
        return;
    }
    stage.ticks_waited = 0;
    Step& step = stage.script.front();
    // A key held for three ticks reads as down and pressed in the first, and as down alone in the
    // other two.
    for (const Key key : step.keys) set_key(keybd, key, step.begun ? KeyDown : KeyDown | KeyPressed);
    step.begun = true;
    // The step goes as its last tick is handed out, so the script may be finished while the
    // program is still acting on those keys.
    if (--step.ticks == 0) stage.script.pop_front();
}

void show_page(const std::uint8_t* raw, int w, int h) {
    stage.shown.size = {w, h};
    // Copied, since the page belongs to the caller and may be drawn over. The rows must follow
    // each other without gaps.
    stage.shown.pixels.assign(raw, raw + w * h);
    ++stage.pages_shown;
    if (stage.observer) stage.observer(stage.shown);
}

void show_palette(const RGBColor* pal) {
    for (int i = 0; i < MasterPaletteSize; ++i) stage.shown.palette[i] = pal[i].col() & 0xFFFFFF;
    // A new palette changes the picture without a new page, so the observer is told, but
    // pages_shown does not count it.
    if (stage.observer) stage.observer(stage.shown);
}

// Reports each requested size once: the exchange clears it, and later calls return 0 and leave the
// size untouched.
int report_resize(XYPair* size) {
    if (!stage.resize) return 0;
    *size = *std::exchange(stage.resize, std::nullopt);
    return -1;
}

void read_mouse(int* mx, int* my, int* /*mwheel*/, int* mbuttons, int* mclicks) {
    *mx = stage.mouse.x;
    *my = stage.mouse.y;
    *mclicks = std::exchange(stage.mouse.clicks, 0);
    *mbuttons = stage.mouse.buttons | *mclicks;
}

void move_mouse(int x, int y) {
    stage.mouse.x = x;
    stage.mouse.y = y;
}

// Both limits are inclusive, so 0 to 319 makes a width of 320. NoMouseLimit as the first one lifts
// the confinement.
void confine_mouse(int xmin, int xmax, int ymin, int ymax) {
    stage.confinement.reset();
    if (xmin != NoMouseLimit) stage.confinement = RectType{xmin, ymin, xmax - xmin + 1, ymax - ymin + 1};
}

// Only joystick 0 can be present. For any other, or when none is set, the outputs are left as they
// were.
int read_joystick(int joynum, int* button, int* x, int* y) {
    if (joynum != 0 || !stage.joystick) return 0;
    *button = stage.joystick->buttons;
    *x = stage.joystick->x;
    *y = stage.joystick->y;
    return 1;
}

int load_memory_backend() {
    backend = {
        .gfx_init = [](void (*)(), const char*, char*, int) { return 1; },
        .gfx_close = [] {},
        .gfx_getversion = [] { return BackendInterfaceV1; },
        .gfx_showpage = show_page,
        .gfx_setpal = show_palette,
        .gfx_screenshot = [](const char*) { return 0; },
        .gfx_setwindowed = [](int) {},
        .gfx_windowtitle = [](const char* title) { stage.title = title; },
        .gfx_getresize = report_resize,
        .gfx_setoption = [](const char*, const char*) { return 0; },
        .gfx_describe_options = [] { return ""; },
        .io_init = [] {},
        .io_keybits = play_tick,
        .io_mousebits = read_mouse,
        .io_setmouse = move_mouse,
        .io_setmousevisibility = [](int visible) { stage.pointer_visible = visible != 0; },
        .io_mouserect = confine_mouse,
        .io_readjoysane = read_joystick,
    };
    return 1;
}

GfxBackendStuff memory_stuff{.name = "memory", .load = load_memory_backend};

// Searches the keyboard layout backwards, from a character to the keys that type it. For each key
// the plain meaning is tried before Shift, Alt and both, and the first match wins.
std::vector<Key> keys_for(char character) {
    if (character == ' ') return {Key::Space};
    for (int code = 0; code < KeyCount && character != '\0'; ++code) {
        const Key key{code};
        if (key2text(key, false, false) == character) return {key};
        if (key2text(key, true, false) == character) return {Key::Shift, key};
        if (key2text(key, false, true) == character) return {Key::Alt, key};
        if (key2text(key, true, true) == character) return {Key::Alt, Key::Shift, key};
    }
    throw std::invalid_argument("no key types character " + std::to_string(character));
}

// Where the text has ink and where it has none, as offsets from its corner in a picture of the given width.
struct Lettering {
    std::vector<int> ink;
    std::vector<int> paper;
};

Lettering lay_out(std::string_view text, int picture_width) {
    Lettering lettering;
    for (int x = 0; x < std::ssize(text) * GlyphSize; ++x) {
        // The cast keeps characters above 127 from becoming negative indexes. Each entry of
        // font_data holds two columns of a glyph, the odd one in the higher bits, and bit y of a
        // column is its row y.
        const int font_column = static_cast<unsigned char>(text[x / GlyphSize]) * GlyphSize + x % GlyphSize;
        const int bits = font_data[font_column / 2] >> (font_column % 2 * GlyphSize);
        for (int y = 0; y < GlyphSize; ++y)
            (bits >> y & 1 ? lettering.ink : lettering.paper).push_back(y * picture_width + x);
    }
    return lettering;
}

// Matches text in any one colour: the first ink pixel sets it, all other ink must equal it and no
// paper pixel may. The background may be of several colours. There must be some ink, which
// find_text() checks.
bool stands_at(const Lettering& lettering, const std::uint8_t* corner) {
    const int colour = corner[lettering.ink.front()];
    // Paper first: on a plain background that fails at once.
    for (const int offset : lettering.paper) {
        if (corner[offset] == colour) return false;
    }
    return std::ranges::all_of(lettering.ink, [&](int offset) { return corner[offset] == colour; });
}

}  // namespace

std::optional<FoundText> Picture::find_text(std::string_view text) const {
    const Lettering lettering = lay_out(text, size.x);
    if (lettering.ink.empty()) return std::nullopt;
    // The last corner at which the text still fits. If the picture is too small a coordinate is
    // negative and nothing is searched, which also covers a picture that no page has filled yet.
    const XYPair last = size - XYPair{static_cast<int>(text.size()) * GlyphSize, GlyphSize};
    for (int y = 0; y <= last.y; ++y) {
        for (int x = 0; x <= last.x; ++x) {
            const std::uint8_t* corner = &pixels[y * size.x + x];
            if (stands_at(lettering, corner)) return FoundText{{x, y}, corner[lettering.ink.front()]};
        }
    }
    return std::nullopt;
}

void Picture::save_bmp(const std::string& filename) const {
    const FrameRef frame = frame_new(size.x, size.y);
    for (int y = 0; y < size.y; ++y) std::copy_n(&pixels[y * size.x], size.x, frame->row(y));
    MasterPalette colours;
    std::ranges::transform(palette, colours.begin(), RGBColor::from_col);
    frame_export_bmp8(filename, *frame, colours);
}

TestScreen::TestScreen() {
    // Must come first, because the originals are saved into the stage below.
    stage = {};
    // Time moves only when the program waits or a test passes it: a wait of 50 ms returns at once
    // and adds 0.05 seconds.
    stage.real_clock = replace_clock({[] { return fake_time; }, [](int ms) { fake_time += ms / 1000.0; }});
    stage.real_exit = std::exchange(slots::exitprogram, [](bool, int code) { throw ProgramExit(code); });
    stage.real_choices = gfx_choices;
    gfx_choices.front() = &memory_stuff;
    setmodex();

    // find_text() knows only the letter shapes in font_data, so text drawn in another font would
    // not be found.
    std::array<int, FontWords> font{};
    getdefaultfont(font);
    setfont(font);
}

TestScreen::~TestScreen() {
    resetresolution();
    restoremode();
    unload_current_backend();
    gfx_choices = stage.real_choices;
    slots::exitprogram = stage.real_exit;
    replace_clock(stage.real_clock);
    stage = {};
}

TestScreen& TestScreen::press(Key key, int times) {
    // Each press is a step of its own, so the key counts as newly pressed every time, even with no
    // idle tick between.
    for (int i = 0; i < times; ++i) hold(key, 1);
    return *this;
}

TestScreen& TestScreen::chord(const std::vector<Key>& keys) {
    return hold(keys, 1);
}

TestScreen& TestScreen::hold(Key key, int ticks) {
    return hold(std::vector{key}, ticks);
}

TestScreen& TestScreen::hold(const std::vector<Key>& keys, int ticks) {
    idle(stage.gap);
    stage.script.push_back({.keys = keys, .ticks = ticks});
    return *this;
}

TestScreen& TestScreen::type(std::string_view text) {
    for (const char character : text) chord(keys_for(character));
    return *this;
}

TestScreen& TestScreen::click(XYPair position, int button) {
    // Press and release are both actions and run before the same tick. The click is not lost,
    // because the stage remembers it until the mouse is read.
    return idle(stage.gap).mouse(position, button).mouse(position).idle();
}

TestScreen& TestScreen::idle(int ticks) {
    if (ticks > 0) stage.script.push_back({.ticks = ticks});
    return *this;
}

TestScreen& TestScreen::idle_until(std::function<bool()> done) {
    // The condition is first checked when the script reaches it; if it holds by then, no tick is
    // spent.
    stage.script.push_back({.until = std::move(done)});
    return *this;
}

TestScreen& TestScreen::then(std::function<void()> action) {
    // Runs at the next keyboard read after the steps before it, just ahead of that tick's keys.
    // Actions in a row share one read.
    stage.script.push_back({.action = std::move(action)});
    return *this;
}

TestScreen& TestScreen::mouse(XYPair position, int buttons_down) {
    return then([=] {
        move_mouse(position.x, position.y);
        // Only buttons that were up count as clicked, so this must come before the new state is
        // stored: going from 1 to 3 adds a click of 2.
        stage.mouse.clicks |= buttons_down & ~stage.mouse.buttons;
        stage.mouse.buttons = buttons_down;
    });
}

TestScreen& TestScreen::joystick(std::optional<JoystickState> state) {
    return then([=] { stage.joystick = state; });
}

TestScreen& TestScreen::leisurely(int gap) {
    // Read when steps are queued, so it affects only later calls, whereas the patience applies at
    // once to the whole script.
    stage.gap = gap;
    return *this;
}

TestScreen& TestScreen::set_patience(int ticks) {
    stage.patience = ticks;
    return *this;
}

void TestScreen::tick(const std::vector<Key>& keys) {
    // Joins the end of the script, so steps still waiting there are played first.
    stage.script.push_back({.keys = keys, .ticks = 1});
    setkeys();
}

bool TestScreen::script_finished() const {
    return stage.script.empty();
}

int TestScreen::ticks_played() const {
    return stage.ticks_played;
}

const Picture& TestScreen::shown() const {
    // A reference to the live picture, which the next page or palette changes; copy it to compare
    // two moments.
    return stage.shown;
}

int TestScreen::pages_shown() const {
    return stage.pages_shown;
}

void TestScreen::on_show(std::function<void(const Picture&)> observer) {
    stage.observer = std::move(observer);
}

const std::string& TestScreen::title() const {
    return stage.title;
}

bool TestScreen::pointer_visible() const {
    return stage.pointer_visible;
}

std::optional<RectType> TestScreen::pointer_confinement() const {
    return stage.confinement;
}

void TestScreen::resize_window(XYPair size) {
    stage.resize = size;
}

void TestScreen::pass_time(double seconds) {
    fake_time += seconds;
}

void reset_test_screens() {
    // Not for use while a TestScreen lives: it would drop the saved originals that the destructor
    // needs.
    stage = {};
    fake_time = TestScreen::FirstReading;
}

}  // namespace zyr
