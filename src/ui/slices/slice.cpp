/*
 * Builds, relinks, searches and frees the slice tree. A move takes the slice out with orphanslice
 * and puts it back with link_child, so that the sibling links, the parent's two end pointers and
 * its count change together. The move is checked with verifyslicelineage before anything is
 * unlinked, and a refused one leaves the tree as it was. Deletion announces the whole subtree
 * while it is intact, cuts it from its parent and then frees it from the leaves up.
 */
#include "ui/slices/slice.h"

#include <utility>

#include "foundation/debuglog.h"
#include "foundation/enumarray.h"
#include "ui/slices/reports.h"
#include "ui/slices/slicedebug.h"
#include "ui/slices/slicetypes.h"

namespace zyr {
namespace {

int live_slices = 0;

// Links an orphan in before `next`, or at the end when that is null.
void link_child(Slice& parent, Slice& child, Slice* next) {
    // The child must be unlinked by now: its old links are overwritten without a word to its
    // former neighbours.
    Slice* previous = next ? next->prevsibling : parent.lastchild;
    child.parent = &parent;
    child.prevsibling = previous;
    child.nextsibling = next;
    (previous ? previous->nextsibling : parent.firstchild) = &child;
    (next ? next->prevsibling : parent.lastchild) = &child;
    ++parent.numchildren;
}

void announce_deletion(Slice& top, int debugme) {
    // So -1 logs the top without indent and its children one space in, as 1 does. With 3 the top
    // starts at two spaces.
    if (debugme == -1) debugme = 1;
    for (SliceWalk walk{&top}; walk; walk.next()) {
        if (debugme > 0) {
            debug("{:{}}{} {}", "", debugme - 1 + walk.depth(), slicetypename(&*walk), slicelookupcodename(&*walk));
        }
        // Called whether or not anything is logged, and before any link is cut, so the receiver
        // can still follow the slice's parent and children.
        slots::slice_deleted(*walk);
    }
}

// Frees the leaves first, so that the links themselves remember the way back up.
void free_tree(Slice* slice) {
    while (slice) {
        while (slice->firstchild) slice = slice->firstchild;
        // The step up must be taken before orphanslice clears the parent link. The top has to be
        // an orphan already: its null parent ends the loop, while a linked top would lead on to
        // its ancestors and free them too. A plain unique_ptr frees just this slice, where
        // OwnedSlice would call deleteslice again.
        const std::unique_ptr<Slice> leaf(std::exchange(slice, slice->parent));
        orphanslice(leaf.get());
        slicedebugforget(leaf.get());
        --live_slices;
    }
}

}  // namespace

void (*slots::slice_deleted)(const Slice&) = [](const Slice&) {};

void SliceDeleter::operator()(Slice* slice) const {
    deleteslice(slice);
}

void release_slice_handle(const Slice& slice, std::span<Slice*> plotslices) {
    const int handle = slice.tableslot;
    if (handle <= 0) return;
    if (!has_index(plotslices, handle)) {
        report_broken_state(fmt::format("DeleteSlice: TableSlot for {} is invalid: {}", slice_address(&slice), handle));
    } else if (plotslices[handle] != &slice) {
        report_broken_state(fmt::format("DeleteSlice: TableSlot mismatch! Slice {} slot is {} which has {}",
                                        slice_address(&slice), handle, slice_address(plotslices[handle])));
    } else {
        // Cleared only when the entry points back at this slice, so that a wrong handle cannot
        // wipe the entry of another.
        plotslices[handle] = nullptr;
    }
}

int live_slice_count() {
    return live_slices;
}

Slice* newslice(Slice* parent) {
    OwnedSlice slice(new Slice);
    ++live_slices;
    slicedebugremember(slice.get());
    // This cannot be refused, as a new slice has no children and is not its own parent.
    setsliceparent(slice.get(), parent);
    return slice.release();
}

Slice* newsliceoftype(SliceType type, Slice* parent, int lookup_code) {
    const bool valid = is_slice_type(type);
    if (!valid) debug("NewSliceByType: Warning! type {} is invalid", to_int(type));
    // An invalid type still gives a slice, with the default type Special and no record.
    Slice* slice = valid ? slice_operations(type).create(parent) : newslice(parent);
    slice->lookup = lookup_code;
    return slice;
}

OwnedSlice new_detached_slice(SliceType type) {
    return OwnedSlice(newsliceoftype(type, nullptr));
}

void deleteslice(Slice*& slice, int debugme) {
    // The caller's pointer may be the link that leads to the slice, or one that the slot clears.
    Slice* const top = slice;
    if (!top) return;
    announce_deletion(*top, debugme);
    orphanslice(top);
    // Given `parent->firstchild`, orphanslice has already moved that link on to the next sibling.
    // Nulling it then would lose the remaining children.
    if (slice == top) slice = nullptr;
    free_tree(top);
}

// Each deletion moves `firstchild` on to the next child, which is what ends the loop.
void deleteslicechildren(Slice* slice) {
    if (logged_if_null(slice, "DeleteSliceChildren null ptr")) return;
    while (Slice* child = slice->firstchild) deleteslice(child);
}

void orphanslice(Slice* slice) {
    if (logged_if_null(slice, "OrphanSlice null ptr")) return;
    Slice* parent = std::exchange(slice->parent, nullptr);
    if (!parent) return;
    Slice* previous = std::exchange(slice->prevsibling, nullptr);
    Slice* next = std::exchange(slice->nextsibling, nullptr);
    (previous ? previous->nextsibling : parent->firstchild) = next;
    (next ? next->prevsibling : parent->lastchild) = previous;
    --parent->numchildren;
}

void setsliceparent(Slice* slice, Slice* parent) {
    if (logged_if_null(slice, "SetSliceParent null ptr")) return;
    if (!verifyslicelineage(slice, parent)) {
        report_refusal("Attempted to parent a slice to itself or descendents!");
        return;
    }
    // With the parent that it already has, the slice moves to the end of the drawing order.
    orphanslice(slice);
    if (parent) link_child(*parent, *slice, nullptr);
}

void insertslicebefore(Slice* slice, Slice* newslice) {
    if (logged_if_null(slice, "InsertSliceBefore: null sl")) return;
    if (logged_if_null(newslice, "InsertSliceBefore: null newsl")) return;
    // A slice put before itself would be orphaned first, and its parent, needed for the new link,
    // would then be null.
    if (newslice == slice || newslice == slice->prevsibling) return;
    if (!slice->parent) {
        report_refusal("InsertSliceBefore: Root shouldn't have siblings");
    } else if (!verifyslicelineage(newslice, slice->parent)) {
        report_refusal("InsertSliceBefore: attempted to parent a slice to itself or descendents");
    } else {
        orphanslice(newslice);
        link_child(*slice->parent, *newslice, slice);
    }
}

void replaceslicetype(Slice* slice, Slice*& newslice) {
    if (logged_if_null(slice, "ReplaceSliceType null ptr")) return;
    if (logged_if_null(newslice, "ReplaceSliceType newsl null ptr")) return;
    if (newslice->parent) {
        debug("ReplaceSliceType: Only works with orphaned slices");
        return;
    }
    // Only the type and its record move over. The position, lookup code, handle and children of
    // `slice` stay, and any children of `newslice` are freed with it.
    slice->slicetype = newslice->slicetype;
    slice->slicedata = std::move(newslice->slicedata);
    deleteslice(newslice);
}

void replaceslicetype(Slice* slice, SliceType type) {
    Slice* model = newsliceoftype(type, nullptr);
    replaceslicetype(slice, model);
    deleteslice(model);  // Still there only when the replacement was refused.
}

bool verifyslicelineage(const Slice* slice, const Slice* parent) {
    if (!slice) return false;
    // A childless slice is nobody's ancestor. Without this, building a deep tree would take quadratic time.
    if (!slice->firstchild) return slice != parent;
    // With A above B above C, moving A under C climbs from C through B to A and is refused. A null
    // parent gives no climb and is allowed.
    for (const Slice* ancestor = parent; ancestor; ancestor = ancestor->parent) {
        if (ancestor == slice) return false;
    }
    return true;
}

Slice* lookupslice(int lookup_code, Slice* start) {
    // 0 is what a slice has when it was given no code, so a search for it would hit an arbitrary
    // slice.
    if (lookup_code == 0) return nullptr;
    for (SliceWalk walk{start}; walk; walk.next()) {
        if (walk->lookup == lookup_code) return &*walk;
    }
    return nullptr;
}

Slice* lastchild(const Slice* parent) {
    return parent ? parent->lastchild : nullptr;
}

int indexamongsiblings(const Slice* slice) {
    int index = 0;
    // A first child, an orphan and null all give 0.
    for (; slice && slice->prevsibling; slice = slice->prevsibling) ++index;
    return index;
}

std::string_view slicetypename(SliceType type) {
    return is_slice_type(type) ? slice_operations(type).name : "Unknown";
}

std::string_view slicetypename(const Slice* slice) {
    if (logged_if_null(slice, "SliceTypeName null ptr")) return "<null ptr>";
    return slicetypename(slice->slicetype);
}

SliceType slicetypebyname(std::string_view name) {
    // Relies on the type numbers running from 0 without a gap, as the first invalid one ends the
    // search.
    for (int number = 0; is_slice_type(SliceType{number}); ++number) {
        if (slicetypename(SliceType{number}) == name) return SliceType{number};
    }
    debug("Unrecognized slice name \"{}\"", name);
    return SliceType::Root;
}

std::string slicelookupcodename(const Slice* slice) {
    return slice ? slicelookupcodename(slice->lookup) : "[null]";
}

}  // namespace zyr
