/*
 * Tests whether slices overlap, contain one another or lie under a point, and searches a tree for
 * the nth slice that passes such a test. Both searches share one walk, which lays each child out
 * just before testing it and counts matches down in the caller's `num`. The plain tests read the
 * screen positions as they stand, while containing and clamping refresh both slices first.
 */
#include "ui/slices/collision.h"

#include <vector>

#include "ui/slices/layout.h"
#include "ui/slices/reports.h"

namespace zyr {
namespace {

// Compares the doubled centres, which keeps odd lengths exact.
bool spans_overlap(int start1, int length1, int start2, int length2) {
    // Lengths 3 at 0 and 2 at 3 give a distance of -5, and 5 < 5 fails, so they only touch.
    // Starting the second at 2 gives -3, an overlap.
    const int distance = 2 * start1 + length1 - 2 * start2 - length2;
    return (distance < 0 ? -distance : distance) < length1 + length2;
}

// An overhang at the start is mended in preference to one at the end.
int shift_into_span(int start, int length, int outer_start, int outer_length) {
    const int margin = start - outer_start;
    if (margin < 0) return -margin;
    const int overhang = (start + length) - (outer_start + outer_length);
    return overhang > 0 ? -overhang : 0;
}

template <typename Test>
Slice* find_slice(Slice& parent, const Slice* skipped, int& num, bool descend, Test matches) {
    std::vector<int> siblings_seen;  // One count for each level of the way down.
    SliceWalk walk{&parent};
    // The first step enters the parent's children. Later steps go below a slice only with
    // `descend`, and never below the skipped one.
    for (walk.next(); walk; walk.next(descend && &*walk != skipped)) {
        Slice& child = *walk;
        // Coming back up drops the counts of deeper levels, so the next parent's children start
        // from 0 again. The skipped slice takes an index too, which keeps its later siblings'
        // indexes right.
        siblings_seen.resize(walk.depth());
        const int index = siblings_seen.back()++;
        if (&child == skipped) continue;
        refresh_child(*child.parent, child, index);
        if (child.slicetype == SliceType::Special || !matches(child)) continue;
        if (num == 0) return &child;
        --num;
    }
    return nullptr;
}

}  // namespace

bool slicecollide(const Slice* first, const Slice* second) {
    return first && second && spans_overlap(first->screenx, first->width, second->screenx, second->width) &&
           spans_overlap(first->screeny, first->height, second->screeny, second->height);
}

bool slicecollidepoint(const Slice* slice, int x, int y) {
    return slice && x >= slice->screenx && x < slice->screenx + slice->width && y >= slice->screeny &&
           y < slice->screeny + slice->height;
}

bool slicecontains(Slice* outer, Slice* inner) {
    if (!outer || !inner) return false;
    refreshslicescreenpos(outer);
    refreshslicescreenpos(inner);
    // The far edges are exclusive, hence the -1: an inner slice at 6 with width 4 ends on 9 and
    // fits an outer one of width 10 at 0.
    return slicecollidepoint(outer, inner->screenx, inner->screeny) &&
           slicecollidepoint(outer, inner->screenx + inner->width - 1, inner->screeny + inner->height - 1);
}

void sliceclamp(Slice* outer, Slice* inner) {
    if (!outer || !inner) return;
    if (inner->fill) {
        report_refusal("SliceClamp cannot move slices with .Fill=ON");
        return;
    }
    refreshslicescreenpos(outer);
    refreshslicescreenpos(inner);
    // Only `x` and `y` change here. The screen position stays old until the next refresh.
    inner->x += shift_into_span(inner->screenx, inner->width, outer->screenx, outer->width);
    inner->y += shift_into_span(inner->screeny, inner->height, outer->screeny, outer->height);
}

Slice* findslicecollision(Slice* parent, const Slice* slice, int& num, bool descend) {
    // A null `slice` makes the checked pointer null as well, so one check covers both.
    if (logged_if_null(slice ? parent : nullptr, "FindSliceCollision null ptr")) return nullptr;
    return find_slice(*parent, slice, num, descend, [&](const Slice& child) { return slicecollide(&child, slice); });
}

Slice* findsliceatpoint(Slice* parent, int x, int y, int& num, bool descend) {
    if (logged_if_null(parent, "FindSliceAtPoint null ptr")) return nullptr;
    return find_slice(*parent, nullptr, num, descend,
                      [&](const Slice& child) { return slicecollidepoint(&child, x, y); });
}

}  // namespace zyr
