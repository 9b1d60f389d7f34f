// Commands for where a slice lies, how large it is, whether it shows, and what it touches.

#include "scripts/commands/library.h"
#include "scripts/commands/slicefields.h"
#include "scripts/scriptchecks.h"
#include "ui/slices/collision.h"
#include "ui/slices/layout.h"

namespace zyr {
namespace {

// Places and measures slices for scripts, and tells what they touch. Commands that come in a
// horizontal and a vertical form are one template, filled in with a SliceAxis that holds the
// fields and functions of its direction, so both forms follow the same arithmetic. Screen
// positions are stored values that can be out of date, so commands that read them, or search by
// them, refresh the slices they were given first. The two searches share match_or_count, which
// either returns one match or counts them.
struct SliceAxis {
    int Slice::*position;
    int Slice::*screen_position;
    int (*anchor)(const Slice* slice);
    int (*edge)(const Slice* slice, SliceEdge edge);

    // The distance from the anchor point to an edge. With the anchor 10 pixels into the slice and
    // the edge 20 pixels in, it is 10; for an edge before the anchor it is negative.
    int anchor_to_edge(const Slice* slice, int which) const { return edge(slice, SliceEdge{which}) - anchor(slice); }
};

// These can be template arguments by reference because they are constants with static storage.
constexpr SliceAxis Horizontal{&Slice::x, &Slice::screenx, slicexanchor, sliceedgex};
constexpr SliceAxis Vertical{&Slice::y, &Slice::screeny, sliceyanchor, sliceedgey};

bool valid_edge(int edge) {
    // One range serves both directions, and the check has to pass before the number is cast to
    // SliceEdge.
    return bound_arg(edge, to_int(SliceEdge::Left), to_int(SliceEdge::Right), "edge");
}

template <const SliceAxis& Axis>
void get_screen_position(Args args) {
    Slice* slice = valid_plotslice(args[0]);
    if (!slice) return;
    // Must come before the read, since screen_position is only as fresh as the last refresh.
    refreshslicescreenpos(slice);
    // The anchor's offset is added, so the result is where the anchor point lies on the screen,
    // not the slice's corner.
    state::scriptret = slice->*Axis.screen_position + Axis.anchor(slice);
}

template <const SliceAxis& Axis>
void get_edge(Args args) {
    const Slice* slice = valid_plotslice(args[0]);
    // A slice's position is that of its anchor point. At x 100, with the edge 10 pixels past the
    // anchor, the answer is 110.
    if (slice && valid_edge(args[1])) state::scriptret = slice->*Axis.position + Axis.anchor_to_edge(slice, args[1]);
}

template <const SliceAxis& Axis>
void put_edge(Args args) {
    Slice* slice = valid_plotslice(args[0]);
    // The reverse of get_edge: to put that same edge at 110, the position becomes 110 - 10 = 100.
    if (slice && valid_edge(args[1])) slice->*Axis.position = args[2] - Axis.anchor_to_edge(slice, args[1]);
}

template <int Slice::*Extent>
void resize_slice(Args args) {
    // Goes through the check for resizing, which is why width and height don't use the plain
    // set_slice_field.
    if (Slice* slice = valid_resizeable_slice(args[0])) slice->*Extent = args[1];
}

void fillparent(Args args) {
    // A slice that already fills its parent has to pass the check here, or filling could never be
    // switched off again.
    if (Slice* slice = valid_resizeable_slice(args[0], /*ignore_fill=*/true)) slice->fill = args[1] != 0;
}

// Collisions.

Slice* refreshed_slice(int handle) {
    Slice* slice = valid_plotslice(handle);
    if (slice) refreshslicescreenpos(slice);
    return slice;
}

// Both slices are refreshed, because a collision compares their screen positions and one old
// position would spoil the answer.
std::optional<SlicePair> refreshed_pair(int handle, int other_handle) {
    const auto pair = valid_plotslice_pair(handle, other_handle);
    if (pair) {
        refreshslicescreenpos(pair->slice);
        refreshslicescreenpos(pair->other);
    }
    return pair;
}

void slicecollidepoint(Args args) {
    state::scriptret = zyr::slicecollidepoint(refreshed_slice(args[0]), args[1], args[2]);
}

void slicecollide(Args args) {
    if (const auto pair = refreshed_pair(args[0], args[1])) {
        state::scriptret = zyr::slicecollide(pair->slice, pair->other);
    }
}

void slicecontains(Args args) {
    const auto pair = valid_plotslice_pair(args[0], args[1]);
    if (pair) state::scriptret = zyr::slicecontains(pair->slice, pair->other);
}

void clampslice(Args args) {
    // The order is turned round for sliceclamp: the slice of the second handle goes first.
    if (const auto pair = valid_plotslice_pair(args[0], args[1])) sliceclamp(pair->other, pair->slice);
}

// The handle of match number `wanted`, or the number of matches when that is negative.
template <typename Search>
int match_or_count(int wanted, Search search) {
    if (wanted >= 0) return find_plotslice_handle(search(wanted));
    // The search lowers the number by one for each match and stops at the match that finds it at
    // 0. Starting from -1 it never stops early, so three matches leave -4, and -1 - -4 gives 3.
    int countdown = -1;
    search(countdown);
    return -1 - countdown;
}

void sliceatpixel(Args args) {
    Slice* parent = refreshed_slice(args[0]);
    if (!parent) return;
    const bool descend = args[4] != 0;
    // The lambda takes the number by reference, as the count is read back from it after the
    // search.
    state::scriptret = match_or_count(
        args[3], [&](int& number) { return findsliceatpoint(parent, args[1], args[2], number, descend); });
}

void findcollidingslice(Args args) {
    const auto pair = refreshed_pair(args[0], args[1]);
    if (!pair) return;
    const bool descend = args[3] != 0;
    state::scriptret = match_or_count(
        args[2], [&](int& number) { return findslicecollision(pair->slice, pair->other, number, descend); });
}

// The table has two commands for showing a slice, and both use the same handler.
constexpr Command SliceLayoutCommands[] = {
    {CommandId::SliceX, get_slice_field<&Slice::x>},
    {CommandId::SliceY, get_slice_field<&Slice::y>},
    {CommandId::SetSliceX, set_slice_field<&Slice::x>},
    {CommandId::SetSliceY, set_slice_field<&Slice::y>},
    {CommandId::PlaceSprite, place_slice<valid_plotslice>},
    {CommandId::SliceScreenX, get_screen_position<Horizontal>},
    {CommandId::SliceScreenY, get_screen_position<Vertical>},
    {CommandId::SliceEdgeX, get_edge<Horizontal>},
    {CommandId::SliceEdgeY, get_edge<Vertical>},
    {CommandId::PutSliceEdgeX, put_edge<Horizontal>},
    {CommandId::PutSliceEdgeY, put_edge<Vertical>},

    {CommandId::SliceWidth, get_slice_field<&Slice::width>},
    {CommandId::SliceHeight, get_slice_field<&Slice::height>},
    {CommandId::SetSliceWidth, resize_slice<&Slice::width>},
    {CommandId::SetSliceHeight, resize_slice<&Slice::height>},
    {CommandId::IsFillingParent, get_slice_field<&Slice::fill>},
    {CommandId::FillParent, fillparent},

    {CommandId::SetHorizAlign, set_slice_field<&Slice::alignhoriz>},
    {CommandId::SetVertAlign, set_slice_field<&Slice::alignvert>},
    {CommandId::SetHorizAnchor, set_slice_field<&Slice::anchorhoriz>},
    {CommandId::SetVertAnchor, set_slice_field<&Slice::anchorvert>},
    {CommandId::GetTopPadding, get_slice_field<&Slice::paddingtop>},
    {CommandId::SetTopPadding, set_slice_field<&Slice::paddingtop>},
    {CommandId::GetLeftPadding, get_slice_field<&Slice::paddingleft>},
    {CommandId::SetLeftPadding, set_slice_field<&Slice::paddingleft>},
    {CommandId::GetBottomPadding, get_slice_field<&Slice::paddingbottom>},
    {CommandId::SetBottomPadding, set_slice_field<&Slice::paddingbottom>},
    {CommandId::GetRightPadding, get_slice_field<&Slice::paddingright>},
    {CommandId::SetRightPadding, set_slice_field<&Slice::paddingright>},

    {CommandId::GetSliceVisible, get_slice_field<&Slice::visible>},
    {CommandId::SetSliceVisible, set_slice_field<&Slice::visible>},
    {CommandId::SetSpriteVisible, set_slice_field<&Slice::visible>},
    {CommandId::GetClipping, get_slice_field<&Slice::clip>},
    {CommandId::SetClipping, set_slice_field<&Slice::clip>},

    {CommandId::SliceCollidePoint, slicecollidepoint},
    {CommandId::SliceCollide, slicecollide},
    {CommandId::SliceContains, slicecontains},
    {CommandId::ClampSlice, clampslice},
    {CommandId::SliceAtPixel, sliceatpixel},
    {CommandId::FindCollidingSlice, findcollidingslice},
};

}  // namespace

// The span refers to the static table above, so nothing is copied.
std::span<const Command> slice_layout_commands() {
    return SliceLayoutCommands;
}

}  // namespace zyr
