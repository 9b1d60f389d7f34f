// Modal screens that ask one thing: a choice, a file name or a colour.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "foundation/geometry.h"

namespace zyr {

// The index of the chosen answer, or `escval` on Esc. F1 shows the help for `helpkey` unless that is empty.
int multichoice(std::string_view caption, std::span<const std::string> choices, int defaultval = 0, int escval = -1,
                std::string_view helpkey = {});
int twochoice(std::string_view caption, std::string_view first, std::string_view second, int defaultval = 0,
              int escval = -1, std::string_view helpkey = {});
bool yesno(std::string_view caption, bool defaultval = true, bool escval = false);

// The path of the chosen name in `directory` (empty: the current folder) without `ext`, or "" when cancelled.
std::string inputfilename(std::string_view query, std::string_view ext, std::string_view directory,
                          std::string_view helpkey, std::string_view default_name = {}, bool allow_overwrite = true);

// The chosen palette index, or `start_color` when cancelled.
int color_browser_256(int start_color);

// Between the number of a grid's cell and its position. The first wraps around the grid, the second clamps.
XYPair xy_from_int(int n, int wide, int high);
int int_from_xy(XYPair pair, int wide, int high);

}  // namespace zyr
