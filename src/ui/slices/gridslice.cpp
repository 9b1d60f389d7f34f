/*
 * Lays children out in equal cells, draws the grid lines and decides which children show. Placing
 * and clipping both go through the same cell computation, so a child's clip area matches the cell
 * it was put in. Cell sizes come from the grid's current size each time and are not stored, so a
 * resized grid needs no update of its own. Row and column counts below 1 are treated as 1 wherever
 * they divide.
 */
#include "ui/slices/gridslice.h"

#include <algorithm>
#include <cstdint>

#include "graphics/pages.h"
#include "graphics/primitives.h"
#include "graphics/uilook.h"
#include "ui/slices/layout.h"
#include "ui/slices/reports.h"
#include "ui/slices/slicetypes.h"

namespace zyr {
namespace {

// Children beyond the last cell go on in further rows below the grid.
SliceCell cell_of_child(const Slice& grid, int index) {
    // With 3 columns and cells of 20 by 10, child 5 lands in column 2 of row 1, at 40, 10.
    const int cols = std::max(std::get<GridSliceData>(grid.slicedata).cols, 1);
    const XYPair size = grid_cell_size(grid);
    return {size.x * (index % cols), size.y * (index / cols), size.x, size.y};
}

}  // namespace

Slice* newgridslice(Slice* parent, GridSliceData data) {
    return newslice(parent, SliceType::Grid, GridSliceData{.show = data.show});
}

GridSliceData* getgridslicedata(Slice* slice) {
    return logged_if_null(slice, "GetGridSliceData null ptr") ? nullptr : slice->data<GridSliceData>();
}

void changegridslice(Slice* slice, const GridChange& change) {
    auto* data = data_to_change<GridSliceData>(slice, "ChangeGridSlice null ptr", "a grid");
    if (!data) return;
    // An empty optional compares less than any number, so this one test skips both an absent count
    // and one below 1.
    if (change.rows >= 1) data->rows = *change.rows;
    if (change.cols >= 1) data->cols = *change.cols;
}

XYPair grid_cell_size(const Slice& grid) {
    const auto& data = std::get<GridSliceData>(grid.slicedata);
    // A width of 100 in 3 columns gives cells of 33 and leaves 1 pixel over at the right.
    return {grid.width / std::max(data.cols, 1), grid.height / std::max(data.rows, 1)};
}

// For extent 10, start -3, step 5 and count 4 the lines lie at -3, 2, 7 and 12, and the result is
// 2 and 7.
std::vector<int> grid_lines_within(int extent, int start, int step, int count) {
    std::vector<int> lines;
    for (int coordinate = 0; coordinate < extent; ++coordinate) {
        // Taken in 64 bits, as the difference from a far negative start would overflow an int.
        const std::int64_t distance = std::int64_t{coordinate} - start;
        // A step of 0, from more cells than pixels, leaves just the line at `start`. Division
        // rounds towards 0, so the product is compared with the distance to reject coordinates
        // between two lines.
        const std::int64_t line = step != 0 ? distance / step : 0;
        if (line * step == distance && line >= 0 && line < count) lines.push_back(coordinate);
    }
    return lines;
}

void drawgridslice(Slice& slice, int page) {
    const auto& data = std::get<GridSliceData>(slice.slicedata);
    if (!data.show) return;
    const int color = uilook[UiColor::Text];
    drawbox(slice.screenx, slice.screeny, slice.width, slice.height, color, 1, page);
    if (data.rows < 1 || data.cols < 1) return;
    const XYPair cell = grid_cell_size(slice);
    for (int y : grid_lines_within(vpages[page]->h, slice.screeny, cell.y, data.rows)) {
        rectangle(slice.screenx, y, cell.x * data.cols, 1, color, page);
    }
    for (int x : grid_lines_within(vpages[page]->w, slice.screenx, cell.x, data.cols)) {
        rectangle(x, slice.screeny, 1, cell.y * data.rows, color, page);
    }
}

void clonegridslice(const Slice& slice, Slice& copy) {
    copy.slicedata = std::get<GridSliceData>(slice.slicedata);
}

void savegridslice(const Slice& slice, reload::Node* node) {
    const auto& data = std::get<GridSliceData>(slice.slicedata);
    saveprop(node, "cols", data.cols);
    saveprop(node, "rows", data.rows);
    savepropbool(node, "show", data.show);
}

void loadgridslice(Slice& slice, reload::Node* node) {
    slice.slicedata = GridSliceData{
        .show = loadpropbool(node, "show"),
        .rows = std::max(loadprop(node, "rows", 1), 1),
        .cols = std::max(loadprop(node, "cols", 1), 1),
    };
}

void gridchildrefresh(const Slice& grid, Slice& child, std::optional<int> index) {
    place_in_cell(grid, cell_of_child(grid, index ? *index : indexamongsiblings(&child)), child);
}

ChildDraw gridchilddraw(const Slice& grid, int index) {
    if (!grid.clip) return {};
    const auto& data = std::get<GridSliceData>(grid.slicedata);
    // With 2 rows of 3 columns, child 6 would be in row 2 and is hidden. This applies only to a
    // clipping grid; otherwise the function has already returned the defaults.
    const bool has_cell = data.cols > 0 && index / data.cols < data.rows;
    return {.shown = has_cell, .clip = padded_area(grid, cell_of_child(grid, index))};
}

}  // namespace zyr
