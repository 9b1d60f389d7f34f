// Grid slices: one child to a cell, row by row. The grid's paddings apply inside each cell.
#pragma once

#include <optional>
#include <vector>

#include "ui/slices/drawing.h"
#include "ui/slices/properties.h"
#include "ui/slices/slice.h"

namespace zyr {

// Both count from 1.
struct GridChange {
    std::optional<int> rows;
    std::optional<int> cols;
};

// The grid starts with one row and one column whatever `data` says.
Slice* newgridslice(Slice* parent, GridSliceData data = {});
GridSliceData* getgridslicedata(Slice* slice);
void changegridslice(Slice* slice, const GridChange& change);

// Rounded towards 0, so the cells may not fill the grid.
XYPair grid_cell_size(const Slice& grid);
// Which of the coordinates from 0 to `extent` - 1 are among the `count` that lie `step` apart from `start` on.
// However many lines a grid has, this takes time for only those of one page.
std::vector<int> grid_lines_within(int extent, int start, int step, int count);

// Entries of the type table.
void drawgridslice(Slice& slice, int page);
void clonegridslice(const Slice& slice, Slice& copy);
void savegridslice(const Slice& slice, reload::Node* node);
void loadgridslice(Slice& slice, reload::Node* node);
void gridchildrefresh(const Slice& grid, Slice& child, std::optional<int> index);
ChildDraw gridchilddraw(const Slice& grid, int index);

}  // namespace zyr
