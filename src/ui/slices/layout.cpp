/*
 * Works out where slices lie on the screen, each from the screen position of the slice it is
 * attached to. A child is handed to its parent's type, which picks a cell, by default the whole
 * parent, and the child is then filled into it or aligned and anchored in it. Because positions
 * build on the parent's, a parent must be placed before its children.
 */
#include "ui/slices/layout.h"

#include <vector>

#include "graphics/pages.h"
#include "ui/slices/reports.h"
#include "ui/slices/slicetypes.h"

namespace zyr {
namespace {

// Serves both axes: on the vertical one Right means the bottom edge. The centre of an odd length
// rounds down, so 101 gives 50.
int edge_offset(SliceEdge edge, int length) {
    if (edge == SliceEdge::Center) return length / 2;
    return edge == SliceEdge::Right ? length : 0;
}

// An alignment that is none of the three measures from the edge of the screen.
int alignment_point(SliceEdge align, int start, int length) {
    return align >= SliceEdge::Left && align <= SliceEdge::Right ? start + edge_offset(align, length) : 0;
}

// Measures as if the cell lay in the parent's top-left corner; the caller adds the cell's own
// offset.
XYPair alignment_point(const Slice& slice, const Slice& alignto, XYPair cell_size) {
    const RectType area = padded_area(alignto, {0, 0, cell_size.x, cell_size.y});
    return {alignment_point(slice.alignhoriz, area.x, area.wide), alignment_point(slice.alignvert, area.y, area.high)};
}

}  // namespace

Slice& screenslice() {
    // There is one such object, and its address marks the end of the chain in
    // refreshslicescreenpos.
    static Slice screen{.width = ScreenWidth, .height = ScreenHeight};
    return screen;
}

Slice* getslicedrawattachparent(const Slice* slice) {
    if (logged_if_null(slice, "GetSliceDrawAttachParent null ptr")) return nullptr;
    if (slice->attach == AttachType::Slice) {
        // An explicit attachment goes before the parent. With neither, the slice falls through to
        // the screen.
        if (slice->attached) return slice->attached;
        if (slice->parent) return slice->parent;
    }
    return &screenslice();
}

int slicexalign(const Slice* slice, const Slice* alignto) {
    if (logged_if_null(slice, "SliceXAlign null ptr")) return 0;
    return alignment_point(*slice, *alignto, alignto->size()).x;
}

int sliceyalign(const Slice* slice, const Slice* alignto) {
    if (logged_if_null(slice, "SliceYAlign null ptr")) return 0;
    return alignment_point(*slice, *alignto, alignto->size()).y;
}

int gridslicexalign(const Slice* slice, const Slice* alignto, int cell_width) {
    if (logged_if_null(slice, "GridSliceXAlign null ptr")) return 0;
    // The height plays no part in the x coordinate, so 0 will do.
    return alignment_point(*slice, *alignto, {cell_width, 0}).x;
}

int gridsliceyalign(const Slice* slice, const Slice* alignto, int cell_height) {
    if (logged_if_null(slice, "GridSliceYAlign null ptr")) return 0;
    return alignment_point(*slice, *alignto, {0, cell_height}).y;
}

int slicexanchor(const Slice* slice) {
    return logged_if_null(slice, "SliceXAnchor null ptr") ? 0 : edge_offset(slice->anchorhoriz, slice->width);
}

int sliceyanchor(const Slice* slice) {
    return logged_if_null(slice, "SliceYAnchor null ptr") ? 0 : edge_offset(slice->anchorvert, slice->height);
}

int sliceedgex(const Slice* slice, SliceEdge edge) {
    return logged_if_null(slice, "SliceEdgeX null ptr") ? 0 : edge_offset(edge, slice->width);
}

int sliceedgey(const Slice* slice, SliceEdge edge) {
    return logged_if_null(slice, "SliceEdgeY null ptr") ? 0 : edge_offset(edge, slice->height);
}

void refreshslicescreenpos(Slice* slice) {
    if (!slice) return;
    static std::vector<Slice*> chain;  // Keeps its storage, as scripts ask for screen positions all the time.
    chain.clear();
    // Collects the slice and what it hangs from, innermost first. For the hero layer that is the
    // hero layer, walkabout layer, map root and root.
    for (; slice != &screenslice(); slice = getslicedrawattachparent(slice)) chain.push_back(slice);
    // Works from the outermost pair inwards, so each slice is placed against a parent already up
    // to date. The outermost one serves only as a parent, and a chain of one slice changes
    // nothing. The chain is shared, so a type's childrefresh must not call this function.
    for (; chain.size() > 1; chain.pop_back()) refresh_child(*chain.back(), *chain[chain.size() - 2]);
}

RectType padded_area(const Slice& parent, SliceCell cell) {
    // A cell 20 wide at x 40, in a parent at screen x 100 with paddings of 2 and 3, gives an area
    // from 142, 15 wide.
    return {parent.screenx + cell.x + parent.paddingleft, parent.screeny + cell.y + parent.paddingtop,
            cell.wide - parent.paddingleft - parent.paddingright, cell.high - parent.paddingtop - parent.paddingbottom};
}

void place_in_cell(const Slice& parent, SliceCell cell, Slice& child) {
    XYPair corner;
    // A filling child ignores its position, alignment and anchor, and its stored size is
    // overwritten.
    if (child.fill) {
        const RectType area = padded_area(parent, cell);
        corner = area.top_left();
        child.set_size(area.size());
    } else {
        const XYPair anchor{slicexanchor(&child), sliceyanchor(&child)};
        // A child 20 wide at x 5, centred by both alignment and anchor in an unpadded parent 100
        // wide at screen x 0, starts at 50 + 5 - 10 = 45.
        corner = alignment_point(child, parent, cell.size()) + cell.top_left() + child.pos() - anchor;
    }
    child.screenx = corner.x;
    child.screeny = corner.y;
}

void refresh_child(const Slice& parent, Slice& child, std::optional<int> index) {
    slice_operations(parent.slicetype).childrefresh(parent, child, index);
}

void defaultchildrefresh(const Slice& parent, Slice& child, std::optional<int> /*index*/) {
    place_in_cell(parent, whole_slice(parent), child);
}

}  // namespace zyr
