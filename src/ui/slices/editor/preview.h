// The slice editor's view of a tree: drawn as in the game, with a moving dashed outline around one slice.
#pragma once

#include <string_view>

#include "ui/slices/slice.h"

namespace zyr {

// Outlines the slice, and the cells of a grid. Every call moves the dashes on by a pixel. Null draws nothing.
void drawsliceants(const Slice* slice, int page);

// The dashes begin where they begin in a new run.
void reset_slice_ants();

// Clears the page and draws the tree and the outline of `focus`.
void draw_slice_preview(Slice& root, const Slice* focus, int page);
void draw_slice_editor_hint(std::string_view hint, int page);

// Gives the draw page and the root the size of the window.
void fit_preview_to_window(Slice& root);

}  // namespace zyr
