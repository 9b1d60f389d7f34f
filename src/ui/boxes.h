// Boxes: a filled rectangle whose edge is a line or a border picture, and the game's fifteen box styles.
#pragma once

#include "foundation/geometry.h"

namespace zyr {

struct Frame;

// How a box is filled. Rectangle slices store these numbers.
enum class RectTransType { Undef = -1, Opaque = 0, Fuzzy = 1, Hollow = 2 };

// A box's border is one of these, or the number of the box style whose border picture it wears.
constexpr int BorderLine = -1;
constexpr int BorderNone = -2;

constexpr int DefaultFuzz = 50;

bool is_box_style(int boxstyle);

// `fuzzfactor` is the density of a fuzzy fill in percent. A border picture reaches 8 pixels outside the box, and
// drawing one resets the clip to the whole frame.
void edgebox(int x, int y, int w, int h, int col, int bordercol, Frame& frame,
             RectTransType trans = RectTransType::Opaque, int border = BorderLine, int fuzzfactor = DefaultFuzz);
void edgebox(int x, int y, int w, int h, int col, int bordercol, int page, RectTransType trans = RectTransType::Opaque,
             int border = BorderLine, int fuzzfactor = DefaultFuzz);

// `supress_borders` puts the plain line in place of the style's border picture. A bad style is logged and not drawn.
void edgeboxstyle(int x, int y, int w, int h, int boxstyle, int page, bool fuzzy = false, bool supress_borders = false);
void edgeboxstyle(RectType rect, int boxstyle, int page, bool fuzzy = false, bool supress_borders = false);
void center_edgeboxstyle(int x, int y, int w, int h, int boxstyle, int page, bool fuzzy = false,
                         bool supress_borders = false);

// A solid and a fuzzy box centred on (x, y). These two count the styles from 1.
void centerbox(int x, int y, int w, int h, int style_from_1, int page);
void centerfuz(int x, int y, int w, int h, int style_from_1, int page);

}  // namespace zyr
