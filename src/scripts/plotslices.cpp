/*
 * Maps the numbers that scripts hold to slices and back. A slice's tableslot and its entry in
 * plotslices name each other, and creating a handle writes both. Handles come from a search that
 * starts at search_from, which deletion moves back and a reset returns to 1. The checks by handle
 * all go through valid_plotslice; a failed one has already been reported when it gives null, so a
 * caller only has to stop.
 */
#include "scripts/plotslices.h"

#include <fmt/core.h>

#include <algorithm>

#include "foundation/enumarray.h"
#include "scripts/scriptchecks.h"
#include "ui/slices/gameslices.h"
#include "ui/slices/reports.h"
#include "ui/slices/spriteslice.h"

namespace zyr {
namespace {

using state::plotslices;

constexpr int HandlesPerGrowth = 32;

// Every handle below this is in use. It spares a script that makes thousands of slices a search for each.
int search_from = 1;

// The handle is not taken until the caller stores a slice in its entry; a second call before that
// would return the same number.
int lowest_free_handle() {
    while (slice_of_handle(search_from)) ++search_from;
    // The search stops at the first index past the end at the latest, so one growth is enough.
    // With entries 0 to 64 and handles 1 to 64 in use, it stops at 65 and the table grows to 97
    // entries.
    if (!has_index(plotslices, search_from)) plotslices.resize(plotslices.size() + HandlesPerGrowth);
    return search_from;
}

Slice* refuse(int handle, std::string_view complaint, ErrorLevel level = ErrorLevel::BadOperation) {
    command_error(fmt::format("slice handle {} {}", handle, complaint), level);
    return nullptr;
}

Slice* valid_slice_of_type(int handle, SliceType type, std::string_view complaint) {
    Slice* slice = valid_plotslice(handle);
    // A null slice is passed on as it is, since valid_plotslice has already reported it.
    return slice && slice->slicetype != type ? refuse(handle, complaint) : slice;
}

bool valid_sprite_record(SpriteKind kind, int record) {
    return bound_arg(record, 0, highest_sprite_record(kind), "sprite record number");
}

}  // namespace

int create_plotslice_handle(Slice* slice) {
    if (!slice) {
        scripterr("create_plotslice_handle null ptr", ErrorLevel::Impossible);
        return 0;
    }
    // A second handle would leave the first entry pointing to a slice that no longer names it.
    if (slice->tableslot != 0) {
        scripterr(fmt::format("Error: {} references plotslices({}) which has {}", slice_address(slice),
                              slice->tableslot, slice_address(slice_of_handle(slice->tableslot))),
                  ErrorLevel::Impossible);
        return 0;
    }
    slice->tableslot = lowest_free_handle();
    // The entry is looked up only now, because finding the handle may have reallocated the table.
    plotslices[slice->tableslot] = slice;
    return slice->tableslot;
}

int find_plotslice_handle(Slice* slice) {
    if (!slice) return 0;
    return slice->tableslot != 0 ? slice->tableslot : create_plotslice_handle(slice);
}

void forget_plotslice(const Slice& slice) {
    // With handles 1 to 10 in use, deleting 3 moves the search back to 3. A slice without a handle
    // must not move it to 0, or entry 0 would be given out.
    if (slice.tableslot > 0) search_from = std::min(search_from, slice.tableslot);
    release_slice_handle(slice, plotslices);
}

void reset_plotslice_handles() {
    plotslices.assign(InitialSliceHandles + 1, nullptr);
    // Left at 500, say, the search would return 500 after growing the table to only 97 entries.
    search_from = 1;
}

Slice* slice_of_handle(int handle) {
    return has_index(plotslices, handle) ? plotslices[handle] : nullptr;
}

Slice* valid_plotslice(int handle, ErrorLevel level) {
    // Entry 0 exists but stays empty, so without its own test 0 would be reported as a deleted
    // slice.
    if (handle == 0 || !has_index(plotslices, handle)) {
        command_error(fmt::format("invalid slice handle {}", handle), level);
        return nullptr;
    }
    return plotslices[handle] ? plotslices[handle] : refuse(handle, "has already been deleted", level);
}

Slice* valid_plotslice(int handle) {
    return valid_plotslice(handle, ErrorLevel::BadOperation);
}

Slice* valid_plotsprite(int handle) {
    return valid_slice_of_type(handle, SliceType::Sprite, "is not a sprite");
}

Slice* valid_plotrect(int handle) {
    return valid_slice_of_type(handle, SliceType::Rectangle, "is not a rect");
}

Slice* valid_plottextslice(int handle) {
    return valid_slice_of_type(handle, SliceType::Text, "is not text");
}

Slice* valid_plotgridslice(int handle) {
    return valid_slice_of_type(handle, SliceType::Grid, "is not a grid");
}

Slice* valid_resizeable_slice(int handle, bool ignore_fill) {
    Slice* slice = valid_plotslice(handle);
    if (!slice) return nullptr;
    switch (slice->slicetype) {
        case SliceType::Container:
        case SliceType::Rectangle:
        case SliceType::Grid:
        case SliceType::Ellipse:
            return slice->fill && !ignore_fill ? refuse(handle, "cannot be resized while filling parent") : slice;
        case SliceType::Text:
            if (slice->data<TextSliceData>()->wrap) return slice;
            command_error(fmt::format("text slice handle {} cannot be resized unless wrap is enabled", handle),
                          ErrorLevel::BadOperation);
            return nullptr;
        default: return refuse(handle, "is not resizeable");
    }
}

std::optional<SlicePair> valid_plotslice_pair(int handle, int other_handle) {
    Slice* slice = valid_plotslice(handle);
    // The second handle is checked only if the first is good, so a command reports one error at
    // most.
    Slice* other = slice ? valid_plotslice(other_handle) : nullptr;
    if (!other) return std::nullopt;
    return SlicePair{slice, other};
}

bool room_for_script_slices() {
    if (live_slice_count() < MostSlices) return true;
    command_error(fmt::format("there are {} slices already, the most there may be", live_slice_count()),
                  ErrorLevel::BadOperation);
    return false;
}

Slice* new_script_slice(SliceType type, XYPair size) {
    if (!room_for_script_slices()) return nullptr;
    Slice* slice = newsliceoftype(type, state::slicetable.scriptsprite);
    slice->set_size(size);
    return slice;
}

int load_sprite_plotslice(SpriteKind kind, int record, std::optional<int> palette) {
    // Checked before the slice is made, so that a bad record leaves no stray sprite behind.
    if (!valid_sprite_record(kind, record)) return 0;
    Slice* sprite = new_script_slice(SliceType::Sprite);
    if (!sprite) return 0;
    changespriteslice(sprite, {.spritetype = kind, .record = record, .pal = palette});
    return create_plotslice_handle(sprite);
}

void replace_sprite_plotslice(int handle, SpriteKind kind, int record, std::optional<int> palette) {
    Slice* sprite = valid_plotsprite(handle);
    if (!sprite || !valid_sprite_record(kind, record)) return;
    changespriteslice(sprite, {.spritetype = kind, .record = record, .pal = palette});
}

void change_rect_plotslice(int handle, const RectangleChange& change) {
    Slice* slice = valid_plotslice(handle);
    if (!slice) return;
    if (slice->slicetype == SliceType::Rectangle) {
        changerectangleslice(slice, change);
    } else {
        command_error(fmt::format("{} is not a rect", slicetypename(slice)), ErrorLevel::BadOperation);
    }
}

}  // namespace zyr
