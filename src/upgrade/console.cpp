/*
 * Keeps one cursor and one band of rows for the whole program. reset_console chooses the band and
 * puts the cursor at its top left; show_message breaks the line if needed, then leaves the
 * wrapping, scrolling and drawing to append_message.
 */
#include "upgrade/console.h"

#include "foundation/util.h"
#include "graphics/allmodex.h"
#include "graphics/pages.h"
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "graphics/uilook.h"

namespace zyr {
namespace {

struct ConsoleData {
    int x = 0;
    int y = 0;
    int top = 0;
    int h = ScreenHeight;
    int c = 0;
};

ConsoleData console;

void new_line() {
    console.x = 0;
    console.y += GlyphSize;
}

void scroll_two_lines() {
    constexpr int Rows = 2 * GlyphSize;
    Frame& page = *vpages[vpage];
    const FrameRef kept_lines = frame_new_view(page, 0, console.top + Rows, page.w, console.h - Rows);
    // The rows must be copied before the rectangle below wipes them from the page.
    const FrameRef copy = frame_duplicate(kept_lines.get());
    rectangle(0, console.top + Rows, page.w, console.h - Rows, console.c, vpage);
    frame_draw(copy.get(), nullptr, 0, console.top, 1, false, vpage);
    console.y -= Rows;
}

}  // namespace

void reset_console(int top, int h, int c) {
    console = {.y = top, .top = top, .h = h, .c = c == BackgroundColor ? uilook[UiColor::Background] : c};
    rectangle(0, top, vpages[vpage]->w, h, console.c, vpage);
}

void show_message(std::string_view text) {
    if (console.x > 0) new_line();
    append_message(text);
}

void append_message(std::string_view text) {
    const int width = GlyphSize * static_cast<int>(text.size());
    const bool overflows = console.x > 0 && console.x + width > vpages[vpage]->w;
    if (overflows) new_line();
    // Tested after any line break, since only that moves the cursor down.
    if (console.y >= console.top + console.h - GlyphSize) scroll_two_lines();

    printstr(text, console.x, console.y, vpage);
    console.x += width;
    // Spaces after the comma do not count. A text that wrapped is shown even if it ends in one.
    if (overflows || !trim(text).ends_with(',')) setvispage(vpage);
}

}  // namespace zyr
