/*
 * Reorders the linked list of a slice's children by taking it apart into a vector, rearranging
 * that, and linking it up again. The sorts differ only in the key that they hand to
 * sort_children(), which first looks whether there is anything to do. autosortchildren() picks one
 * of them by the slice's mode, and swapsiblingslices() shares the unlinking and relinking.
 */
#include "ui/slices/sorting.h"

#include <algorithm>
#include <vector>

#include "ui/slices/layout.h"
#include "ui/slices/reports.h"

namespace zyr {
namespace {

// Relies on orphanslice() to move firstchild on; the loop ends when the parent has no children
// left.
std::vector<Slice*> unlinkchildren(Slice& parent) {
    std::vector<Slice*> children;
    children.reserve(parent.numchildren);
    while (Slice* child = parent.firstchild) {
        children.push_back(child);
        orphanslice(child);
    }
    return children;
}

// Sets the links directly: the children were this parent's a moment ago, so there is no cycle to look for.
void relinkchildren(Slice& parent, const std::vector<Slice*>& children) {
    // Appends to the parent's list, which must be empty on entry. The last child's nextsibling is
    // not written, so it must already be null.
    for (Slice* child : children) {
        child->parent = &parent;
        child->prevsibling = parent.lastchild;
        (parent.lastchild ? parent.lastchild->nextsibling : parent.firstchild) = child;
        parent.lastchild = child;
        ++parent.numchildren;
    }
}

template <typename Key>
bool children_in_order(const Slice& parent, Key key) {
    for (const Slice* child = parent.firstchild; child && child->nextsibling; child = child->nextsibling) {
        // Equal neighbours count as ordered, which agrees with the stable sort: keys 3, 3, 5 pass,
        // while 3, 5, 4 fail at 5 > 4.
        if (key(child) > key(child->nextsibling)) return false;
    }
    return true;
}

template <typename Key>
void sort_children(Slice& parent, Key key) {
    if (children_in_order(parent, key)) return;
    std::vector<Slice*> children = unlinkchildren(parent);
    std::stable_sort(children.begin(), children.end(), [&](Slice* a, Slice* b) { return key(a) < key(b); });
    relinkchildren(parent, children);
}

}  // namespace

void autosortchildren(Slice* slice) {
    if (logged_if_null(slice, "AutoSortChildren: null ptr")) return;
    switch (slice->autosort) {
        case AutoSortMode::None: return;
        // The sorter values are kept, so that the next automatic sort finds them again.
        case AutoSortMode::Custom: return customsortchildslices(slice, false);
        case AutoSortMode::Y: return ysortchildslices(slice);
        case AutoSortMode::TopY: return edgeysortchildslices(slice, SliceEdge::Top);
        case AutoSortMode::CenterY: return edgeysortchildslices(slice, SliceEdge::Center);
        case AutoSortMode::BottomY: return edgeysortchildslices(slice, SliceEdge::Bottom);
    }
}

void ysortchildslices(Slice* parent) {
    if (logged_if_null(parent, "YSortChildSlices: null ptr")) return;
    sort_children(*parent, [](const Slice* child) { return child->y; });
}

void customsortchildslices(Slice* parent, bool wipevals) {
    if (logged_if_null(parent, "CustomSortChildSlices: null ptr")) return;
    sort_children(*parent, [](const Slice* child) { return child->sorter; });
    if (!wipevals) return;
    // Runs even if the order was already right and nothing was moved.
    for (Slice& child : parent->children()) child.sorter = 0;
}

void edgeysortchildslices(Slice* parent, SliceEdge edge) {
    if (logged_if_null(parent, "EdgeYSortChildSlices: null ptr")) return;
    // With y 50, an anchor 10 below the child's top and an edge 20 below it, the key is 50 - 10 +
    // 20 = 60.
    sort_children(*parent,
                  [edge](const Slice* child) { return child->y - sliceyanchor(child) + sliceedgey(child, edge); });
}

void swapsiblingslices(Slice* first, Slice* second) {
    if (!first || !second || first == second) return;
    Slice* parent = first->parent;
    if (parent != second->parent) {
        report_refusal("SwapSiblingSlices: slices are not siblings");
        return;
    }
    // Two slices without a parent pass the test above, but have no list to be swapped in.
    if (!parent) return;
    std::vector<Slice*> children = unlinkchildren(*parent);
    // Both searches succeed, since both slices were children of this parent. Swapping A and D in A
    // B C D gives D B C A.
    std::iter_swap(std::ranges::find(children, first), std::ranges::find(children, second));
    relinkchildren(*parent, children);
}

}  // namespace zyr
