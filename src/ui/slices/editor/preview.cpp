/*
 * Draws a slice tree onto a page and lays a moving dashed outline over the focused slice, with
 * further lines between the cells of a grid. Each outline is made of straight lines that march()
 * clips to the page and colors pixel by pixel. One phase, shared by all previews, decides where
 * the dashes fall. The lines start from the slice's screen position, and the tree is drawn before
 * them so that they end up on top.
 */
#include "ui/slices/editor/preview.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "foundation/util.h"
#include "graphics/allmodex.h"
#include "graphics/pages.h"
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "ui/slices/drawing.h"
#include "ui/slices/gridslice.h"

namespace zyr {
namespace {

enum class Dash { Gap, Light, Dark };

constexpr int HintY = 190;

int ant = 0;  // The phase of the dashes.

// Offsets along one axis from the slice's corner, both included.
struct Span {
    std::int64_t first = 0;
    std::int64_t last = 0;
};

// A size of 0 or less reaches backwards from the corner.
int far_edge(int size) {
    // A width of 10 gives offset 9 and a width of -10 gives -9, the same ends that outline_span
    // reaches.
    return size > 0 ? size - 1 : size + 1;
}

Span outline_span(int size) {
    return {std::min<std::int64_t>(0, size + 1LL), std::max<std::int64_t>(size - 1LL, 0)};
}

// Ignores the sign and covers at least three pixels: a size of -10 gives 0 to 9, and a size of 1
// gives 0 to 2.
Span cell_line_span(int size) {
    return {0, std::max<std::int64_t>(std::llabs(size) - 1, 2)};
}

// Calls plot(coordinate, colour) for the dashes that fall on the page, however long the line is.
template <typename Plot>
void march(int corner, Span span, int page_extent, Plot plot) {
    const std::int64_t last = std::min<std::int64_t>(corner + span.last, page_extent - 1);
    for (auto coordinate = std::max<std::int64_t>(corner + span.first, 0); coordinate <= last; ++coordinate) {
        // The offset counts from the slice's corner and not from the first visible pixel, so the
        // dashes stay fixed to the slice when part of the line is off the page.
        const auto dash = static_cast<Dash>(loopvar<std::int64_t>(ant, 0, to_int(Dash::Dark), coordinate - corner));
        if (dash != Dash::Gap) plot(coordinate, uilook[dash == Dash::Light ? UiColor::Text : UiColor::Background]);
    }
}

void march_down(const Slice& slice, int x, Span span, int page) {
    march(slice.screeny, span, vpages[page]->h, [&](int y, int color) { putpixel(x, y, color, page); });
}

void march_across(const Slice& slice, int y, Span span, int page) {
    march(slice.screenx, span, vpages[page]->w, [&](int x, int color) { putpixel(x, y, color, page); });
}

void draw_cell_ants(const Slice& slice, const GridSliceData& grid, int page) {
    const XYPair cell = grid_cell_size(slice);
    // The outer edges are outlined already, so four columns need three lines, the first of them
    // one cell in from the corner.
    for (int x : grid_lines_within(vpages[page]->w, slice.screenx + cell.x, cell.x, grid.cols - 1)) {
        march_down(slice, x, cell_line_span(slice.height), page);
    }
    for (int y : grid_lines_within(vpages[page]->h, slice.screeny + cell.y, cell.y, grid.rows - 1)) {
        march_across(slice, y, cell_line_span(slice.width), page);
    }
}

}  // namespace

void drawsliceants(const Slice* slice, int page) {
    if (!slice) return;
    for (int x : {0, far_edge(slice->width)}) march_down(*slice, slice->screenx + x, outline_span(slice->height), page);
    for (int y : {0, far_edge(slice->height)}) {
        march_across(*slice, slice->screeny + y, outline_span(slice->width), page);
    }
    if (const auto* grid = slice->data<GridSliceData>()) draw_cell_ants(*slice, *grid, page);
    // Moved on after all the lines are drawn, so that they share one phase. A null slice returns
    // earlier and leaves it as it was.
    ant = loopvar(ant, 0, to_int(Dash::Dark), 1);
}

void reset_slice_ants() {
    ant = 0;
}

void draw_slice_preview(Slice& root, const Slice* focus, int page) {
    clearpage(page);
    drawslice(&root, page);
    drawsliceants(focus, page);
}

void draw_slice_editor_hint(std::string_view hint, int page) {
    edgeprint(hint, 0, HintY, uilook[UiColor::Text], page);
}

void fit_preview_to_window(Slice& root) {
    updatepagesize(dpage);
    root.set_size(vpages[dpage]->size());
}

}  // namespace zyr
