#include "graphics/backends/helpwindow.h"

#include <cstdint>
#include <string>

#include "foundation/buildinfo.h"
#include "foundation/defaultfont.h"
#include "graphics/backends/rtwindow.h"
#include "graphics/clock.h"
#include "graphics/text.h"

namespace zyr {
namespace {

constexpr XYPair WindowSize{640, 480};
constexpr XYPair CellSize{GlyphSize, 2 * GlyphSize};  // Each row of a glyph is drawn twice, as on a text console.
constexpr std::uint32_t PaperAndInk[] = {0x000000, 0xC0C0C0};
constexpr int KeyWaitSliceMs = 20;

void draw_character(std::uint8_t* screen, XYPair corner, unsigned char character) {
    for (int x = 0; x < CellSize.x; ++x) {
        const int column = font_data[(character * GlyphSize + x) / 2] >> (x % 2 * GlyphSize);
        for (int y = 0; y < CellSize.y; ++y)
            screen[(corner.y + y) * WindowSize.x + corner.x + x] = column >> (y / 2) & 1;
    }
}

// Long lines run on in the next one; what does not fit below is left out.
void draw_text(std::uint8_t* screen, std::string_view text) {
    XYPair pen;
    for (const char character : text) {
        if (character == '\r') continue;
        if (character == '\n' || pen.x == WindowSize.x) pen = {0, pen.y + CellSize.y};
        if (pen.y == WindowSize.y) return;
        if (character == '\n') continue;
        draw_character(screen, pen, character);
        pen.x += CellSize.x;
    }
}

void wait_for_typed_key() {
    while (!rtwindow::next_typed_code()) {
        if (!rtwindow::next_event()) sleep_ms(KeyWaitSliceMs);
    }
}

}  // namespace

void show_help_window(std::string_view text) {
    rtwindow::set_title(std::string(build::Product));
    const auto failure = rtwindow::open_screen(WindowSize, 8, false);
    // Nobody sees the dummy driver's window, and no key would ever arrive in it.
    if (!failure && rtwindow::driver_name() != "dummy") {
        rtwindow::set_palette(PaperAndInk);
        rtwindow::draw_and_flip([&](void* screen) { draw_text(static_cast<std::uint8_t*>(screen), text); });
        wait_for_typed_key();
    }
    rtwindow::close_screen();
}

}  // namespace zyr
