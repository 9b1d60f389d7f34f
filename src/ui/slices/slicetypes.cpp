/*
 * Maps the type of a slice to the functions that create, draw, copy, save and load it, through one
 * constant table indexed by the value of SliceType. Code that has a slice asks slice_operations()
 * for its entry and calls through the pointers there, some of which are null. The creators meet in
 * newslice(), which makes a plain slice under the parent and then gives it its type and data.
 */
#include "ui/slices/slicetypes.h"

#include <utility>

#include "ui/slices/ellipseslice.h"
#include "ui/slices/gridslice.h"
#include "ui/slices/mapslice.h"
#include "ui/slices/menuslice.h"
#include "ui/slices/rectangleslice.h"
#include "ui/slices/spriteslice.h"
#include "ui/slices/textslice.h"

namespace zyr {
namespace {

// Leaves the type as newslice(parent) set it, so new_root_slice() can build on this and put its
// own type in afterwards.
Slice* new_special_slice(Slice* parent) {
    Slice* slice = newslice(parent);
    slice->protect = true;
    return slice;
}

Slice* new_root_slice(Slice* parent) {
    Slice* slice = new_special_slice(parent);
    slice->slicetype = SliceType::Root;
    slice->attach = AttachType::Screen;
    // The screen's size is taken once, at creation; nothing here follows a later change of it.
    slice->set_size(screenslice().size());
    return slice;
}

// In the order of SliceType.
constexpr SliceOperations Operations[] = {
    {.name = "Root", .create = new_root_slice},
    {.name = "Special", .create = new_special_slice},
    {.name = "Container", .create = [](Slice* parent) { return newslice(parent, SliceType::Container, {}); }},
    {.name = "Rectangle",
     .create = [](Slice* parent) { return newrectangleslice(parent); },
     .draw = drawrectangleslice,
     .clone = clonerectangleslice,
     .save = saverectangleslice,
     .load = loadrectangleslice},
    {.name = "Sprite",
     .create = [](Slice* parent) { return newspriteslice(parent); },
     .draw = drawspriteslice,
     .clone = clonespriteslice,
     .save = savespriteslice,
     .load = loadspriteslice},
    {.name = "Text",
     .create = [](Slice* parent) { return newtextslice(parent); },
     .draw = drawtextslice,
     .clone = clonetextslice,
     .save = savetextslice,
     .load = loadtextslice},
    {.name = "Menu",
     .create = [](Slice* parent) { return newmenuslice(parent); },
     .draw = drawmenuslice,
     .clone = clonemenuslice,
     .save = savemenuslice,
     .load = loadmenuslice},
    {.name = "MenuItem",
     .create = [](Slice* parent) { return newmenuitemslice(parent); },
     .draw = drawmenuitemslice,
     .clone = clonemenuitemslice,
     .save = savemenuitemslice,
     .load = loadmenuitemslice},
    {.name = "Map", .create = [](Slice* parent) { return newmapslice(parent); }, .draw = drawmapslice},
    {.name = "Grid",
     .create = [](Slice* parent) { return newgridslice(parent); },
     .draw = drawgridslice,
     .clone = clonegridslice,
     .save = savegridslice,
     .load = loadgridslice,
     .childrefresh = gridchildrefresh,
     .childdraw = gridchilddraw},
    {.name = "Ellipse",
     .create = [](Slice* parent) { return newellipseslice(parent); },
     .draw = drawellipseslice,
     .clone = cloneellipseslice,
     .save = saveellipseslice,
     .load = loadellipseslice},
};
// Checks the count but not the order: two swapped entries would still compile and give each type
// the other's functions.
static_assert(std::size(Operations) == to_int(SliceType::Ellipse) + 1);

}  // namespace

// Indexes without a range check, so a number read from a file has to pass is_slice_type() before
// it gets here.
const SliceOperations& slice_operations(SliceType type) {
    return Operations[to_int(type)];
}

// The data must be the alternative that belongs to the type, because the table's functions fetch
// it with std::get, which throws on any other.
Slice* newslice(Slice* parent, SliceType type, SliceData data) {
    Slice* slice = newslice(parent);
    slice->slicetype = type;
    slice->slicedata = std::move(data);
    return slice;
}

}  // namespace zyr
