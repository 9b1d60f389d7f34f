// The handles by which scripts name slices, and the checks that commands make of them.
// A handle dies with its slice and the smallest free one is given out next, so a stale handle can name another slice.
#pragma once

#include <optional>
#include <vector>

#include "scripts/scripterr.h"
#include "ui/slices/rectangleslice.h"
#include "ui/slices/slice.h"

namespace zyr {

constexpr int InitialSliceHandles = 64;
constexpr int MostSlices = 100'000;  // Alive at once, the game's own included. Only scripts are refused more.

namespace state {

// By handle, so entry 0 stays empty. Only the functions below change it.
inline std::vector<Slice*> plotslices(InitialSliceHandles + 1);

}  // namespace state

// For a slice that has no handle yet.
int create_plotslice_handle(Slice* slice);

// The slice's handle, which is made if need be; 0 for a null slice.
int find_plotslice_handle(Slice* slice);

// For slots::slice_deleted.
void forget_plotslice(const Slice& slice);

// Once no slice has a handle: the table is as small again as at the start of the program.
void reset_plotslice_handles();

// Null for a number that is not a live handle. It reports nothing.
Slice* slice_of_handle(int handle);

// Each check gives the slice, or null after reporting what is wrong.
Slice* valid_plotslice(int handle, ErrorLevel level);
Slice* valid_plotslice(int handle);
Slice* valid_plotsprite(int handle);
Slice* valid_plotrect(int handle);
Slice* valid_plottextslice(int handle);
Slice* valid_plotgridslice(int handle);
Slice* valid_resizeable_slice(int handle, bool ignore_fill = false);

struct SlicePair {
    Slice* slice = nullptr;
    Slice* other = nullptr;
};

std::optional<SlicePair> valid_plotslice_pair(int handle, int other_handle);

// False, after reporting, when a script may make no more slices.
bool room_for_script_slices();

// A new last child of the script layer, as yet without a handle; null, after reporting, when there is no room.
Slice* new_script_slice(SliceType type, XYPair size = {});

// The new sprite's handle, or 0 when the game has no such record.
int load_sprite_plotslice(SpriteKind kind, int record, std::optional<int> palette);
void replace_sprite_plotslice(int handle, SpriteKind kind, int record, std::optional<int> palette);

void change_rect_plotslice(int handle, const RectangleChange& change);

}  // namespace zyr
