/*
 * Holds text as one string and splits it into lines anew whenever it is measured or drawn. Changes
 * go through changetextslice(), which ends in updatetextslice() to fit the slice's size to the
 * lines. Drawing walks the same lines, shows those in the window set by `first_line` and
 * `line_limit`, and finds the cursor on the way. Text set by scripts is also counted against a
 * limit shared by the text slices.
 */
#include "ui/slices/textslice.h"

#include <algorithm>
#include <utility>

#include "foundation/util.h"
#include "graphics/pages.h"
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "ui/slices/reports.h"
#include "ui/slices/slicetypes.h"

namespace zyr {
namespace {

constexpr std::string_view KeepText = "\x01\xff";

// A slice too narrow for one character wraps at the right edge of the screen instead.
int characters_per_line(const Slice& slice) {
    // With glyphs 8 wide, a width of 100 gives 12 characters. A slice 4 wide at x 280 on a screen
    // 320 wide gives 40 / 8 = 5. The least of 1 covers a slice that starts beyond the right edge.
    const int pixels = slice.width >= GlyphSize ? slice.width : ScreenWidth - slice.x;
    return std::max(pixels / GlyphSize, 1);
}

bool is_in_window(const TextSliceData& data, int line) {
    return line >= data.first_line && (data.line_limit == 0 || line - data.first_line < data.line_limit);
}

void draw_cursor(const TextSliceData& data, int x, int y, int page) {
    const int size = data.outline ? GlyphSize + 1 : GlyphSize;
    rectangle(x, y, size, size, flashing_color(UiColor::Highlight, data.insert_tog), page);
}

void draw_line(const TextSliceData& data, std::string_view line, int x, int y, int page) {
    // Colour 0 stands for the text colour of the current look, which is fetched at each draw and
    // so follows a change of it.
    const int color = data.col != 0 ? data.col : uilook[UiColor::Text];
    if (data.outline) {
        edgeprint(line, x, y, color, page);
    } else {
        textcolor(color, data.bgcol);
        printstr(line, x, y, page);
    }
}

}  // namespace

Slice* newtextslice(Slice* parent, TextSliceData data) {
    // Measured first, because the string is moved away in the next statement.
    const int width = textwidth(data.s);
    Slice* slice = newslice(parent, SliceType::Text, std::move(data));
    slice->width = width;
    return slice;
}

TextSliceData* gettextslicedata(Slice* slice) {
    return logged_if_null(slice, "GetTextSliceData null ptr") ? nullptr : slice->data<TextSliceData>();
}

void changetextslice(Slice* slice, const TextChange& change) {
    auto* data = data_to_change<TextSliceData>(slice, "ChangeTextSlice null ptr", "text");
    if (!data) return;
    if (change.s && change.s != KeepText) data->s = *change.s;
    if (change.col >= 0) data->col = *change.col;
    if (change.bgcol >= 0) data->bgcol = *change.bgcol;
    change_flag(data->outline, change.outline);
    change_flag(data->wrap, change.wrap);
    // Runs even when nothing was changed, so an empty change can be used to fit the size again.
    updatetextslice(slice);
}

bool set_script_slice_text(Slice& slice, std::string_view text) {
    ScriptTextShare& share = std::get<TextSliceData>(slice.slicedata).script_share;
    // The slice's old share is taken off first, as its text is about to be replaced. With 60 MB in
    // use, 10 of them here, a text of 12 MB makes 62 and fits under 64. Reaching the limit exactly
    // is allowed.
    if (script_slice_text - share.bytes() + std::ssize(text) > MostScriptSliceText) return false;
    changetextslice(&slice, {.s = std::string(text)});
    share.set(std::ssize(text));
    return true;
}

void updatetextslice(Slice* slice) {
    const TextSliceData* data = gettextslicedata(slice);
    if (!data) return;
    // Called for the `line_count` that it sets, which the height below is made from; the lines
    // themselves are dropped.
    wraptextslice(*slice);
    const int lines = data->line_limit > 0 ? std::min(data->line_limit, data->line_count) : data->line_count;
    slice->height = TextSliceLineHeight * lines;
    // Wrapped text keeps its width, since the wrapping was worked out from it.
    if (!data->wrap) slice->width = textwidth(data->s);
}

std::vector<std::string> wraptextslice(Slice& slice) {
    auto& data = std::get<TextSliceData>(slice.slicedata);
    std::vector<std::string> lines = data.wrap ? split(wordwrap(data.s, characters_per_line(slice))) : split(data.s);
    data.line_count = std::ssize(lines);
    return lines;
}

void drawtextslice(Slice& slice, int page) {
    auto& data = std::get<TextSliceData>(slice.slicedata);
    // Wraps again here, so a width that layout has changed since the last draw counts.
    const std::vector<std::string> lines = wraptextslice(slice);
    data.insert_tog = !data.insert_tog;
    // Starts as a position in the whole text and becomes a column by losing the length of each
    // line passed. In "ab", newline, "cde", position 4 is outside the first line; 4 - 3 = 1 puts
    // the cursor on the "d".
    int cursor_column = data.insert;
    for (int index = 0; index < data.line_count; ++index) {
        const int length = std::ssize(lines[index]);
        if (is_in_window(data, index)) {
            const int y = slice.screeny + TextSliceLineHeight * (index - data.first_line);
            if (data.show_insert && in_bound(cursor_column, 0, length)) {
                // The cursor goes under the text, so it has to be drawn before the line.
                draw_cursor(data, slice.screenx + GlyphSize * cursor_column, y, page);
            }
            draw_line(data, lines[index], slice.screenx, y, page);
        }
        // Done for lines outside the window too, or the cursor would be wrong once the text is
        // scrolled.
        cursor_column -= length + 1;  // The newline or blank that ended the line counts too.
    }
}

void clonetextslice(const Slice& slice, Slice& copy) {
    const auto& data = std::get<TextSliceData>(slice.slicedata);
    // The window, the cursor and the script share are not named here and start at their defaults
    // in the copy.
    copy.slicedata =
        TextSliceData{.col = data.col, .bgcol = data.bgcol, .outline = data.outline, .s = data.s, .wrap = data.wrap};
}

void savetextslice(const Slice& slice, reload::Node* node) {
    const auto& data = std::get<TextSliceData>(slice.slicedata);
    saveprop(node, "s", data.s);
    saveprop(node, "col", data.col);
    savepropbool(node, "outline", data.outline);
    savepropbool(node, "wrap", data.wrap);
    saveprop(node, "bgcol", data.bgcol);
}

void loadtextslice(Slice& slice, reload::Node* node) {
    // Replaces the whole data, window and cursor included. The size is not fitted, and
    // `line_count` stays at its default until the text is next wrapped.
    slice.slicedata = TextSliceData{
        .col = loadprop(node, "col"),
        .bgcol = loadprop(node, "bgcol"),
        .outline = loadpropbool(node, "outline"),
        .s = loadpropstr(node, "s"),
        .wrap = loadpropbool(node, "wrap"),
    };
}

}  // namespace zyr
