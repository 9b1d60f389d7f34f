// Commands that make, free, find and rearrange slices.

#include <fmt/core.h>

#include "foundation/fileutil.h"
#include "scripts/commands/library.h"
#include "scripts/commands/slicefields.h"
#include "scripts/scriptchecks.h"
#include "state/currentmap.h"
#include "state/gamestate.h"
#include "ui/slices/editor/collections.h"
#include "ui/slices/gameslices.h"
#include "ui/slices/slicefiles.h"
#include "ui/slices/sorting.h"

namespace zyr {
namespace {

// Makes, frees, finds and rearranges slices in the tree that scripts work on. Scripts hold
// handles, never pointers: a handler turns a handle into a slice, follows or changes the links
// between parent, children and siblings, and turns a slice it found back into a handle. New slices
// get theirs from create_plotslice_handle, found ones from find_plotslice_handle. The order of
// siblings matters, as it decides which slice is below and which above. Protected slices can't be
// freed or given another parent by these commands.
void createcontainer(Args args) {
    Slice* container = new_script_slice(SliceType::Container, {args[0], args[1]});
    if (container) state::scriptret = create_plotslice_handle(container);
}

void load_slice_collection(Args args) {
    const std::string filename = slice_collection_filename(0, args[0]);
    if (!room_for_script_slices()) return;
    // Held by its owner and outside the tree until everything has succeeded, so the early returns
    // below drop the whole collection and leave the tree unchanged.
    OwnedSlice collection = new_detached_slice(SliceType::Container);
    if (!isfile(filename) || !sliceloadfromfile(collection.get(), filename)) {
        command_error(fmt::format("invalid slice collection id {}", args[0]), ErrorLevel::BadOperation);
        return;
    }
    // Checked after loading, because the file's number of slices isn't known before. The loaded
    // slices are already in the count, and reaching MostSlices exactly is allowed.
    if (live_slice_count() > MostSlices) {
        command_error(fmt::format("slice collection {} would make more than {} slices", args[0], MostSlices),
                      ErrorLevel::BadOperation);
        return;
    }
    // The handle is made before release, after which the owner no longer has the slice to give.
    // The tree then takes it over, under the script layer.
    state::scriptret = create_plotslice_handle(collection.get());
    setsliceparent(collection.release(), state::slicetable.scriptsprite);
}

void report_protected(const Slice& slice, std::string_view action) {
    scripterr(
        fmt::format("free slice: cannot {} protected {} slice {}", action, slicetypename(&slice), slice.tableslot),
        ErrorLevel::BadOperation);
}

void freeslice(Args args) {
    Slice* slice = valid_plotslice(args[0], ErrorLevel::Warning);
    if (!slice) return;
    // Protected slices are reported and kept; for others the handle must not be expected to work
    // afterwards.
    if (slice->protect) {
        report_protected(*slice, "free");
    } else {
        deleteslice(slice);
    }
}

void slice_is_valid(Args args) {
    // Uses slice_of_handle instead of valid_plotslice, because a dead handle is a normal answer
    // here and not a mistake of the script.
    state::scriptret = slice_of_handle(args[0]) != nullptr;
}

// Finding slices.

void spritelayer(Args) {
    state::scriptret = find_plotslice_handle(state::slicetable.scriptsprite);
}

void caterpillar_slice(Args args) {
    if (!bound_arg(args[0], 0, ActivePartySlots - 1, "caterpillar slot")) return;
    state::scriptret = find_plotslice_handle(state::gam.caterp[args[0]]);
}

void npc_slice(Args args) {
    // An NPC that can't be resolved leaves the optional empty, so the array below isn't read with
    // a bad index.
    const std::optional<int> slot = get_valid_npc(args[0], ErrorLevel::BadOperation);
    if (slot) state::scriptret = find_plotslice_handle(state::npc[*slot].sl);
}

template <Slice* Slice::*Link>
void get_relative(Args args) {
    // One handler serves the parent, the first and last child, and both siblings. A missing
    // relative reaches find_plotslice_handle as a null pointer.
    if (const Slice* slice = valid_plotslice(args[0])) state::scriptret = find_plotslice_handle(slice->*Link);
}

void child_by_index(Args args) {
    const Slice* parent = valid_plotslice(args[0]);
    const int index = args[1];
    // The loop below has no null test, so it depends on this check: with index below numchildren,
    // each step lands on a child. Index 2 takes two steps from the first child.
    if (!parent || index < 0 || index >= parent->numchildren) return;
    Slice* child = parent->firstchild;
    for (int passed = 0; passed < index; ++passed) child = child->nextsibling;
    state::scriptret = find_plotslice_handle(child);
}

void lookupslice(Args args) {
    // A handle of 0 means the whole tree, and it has to be caught before valid_plotslice sees it.
    Slice* start = args[1] == 0 ? state::slicetable.root : valid_plotslice(args[1]);
    if (start) state::scriptret = find_plotslice_handle(zyr::lookupslice(args[0], start));
}

void set_lookup_code(Args args) {
    Slice* slice = valid_plotslice(args[0]);
    if (!slice) return;
    // Negative codes are guarded in both directions: a script can't give one to a slice, nor
    // overwrite one that a slice has. A code of 0 passes the first test.
    if (args[1] < 0) {
        command_error("negative lookup codes are reserved, they can't be set.", ErrorLevel::BadOperation);
    } else if (slice->lookup < 0) {
        command_error("can't modify the lookup code of a special slice.", ErrorLevel::BadOperation);
    } else {
        slice->lookup = args[1];
    }
}

void getsliceextra(Args args) {
    const Slice* slice = valid_plotslice(args[0]);
    // An index outside the extra values leaves the result untouched, and the setter below ignores
    // it in the same way.
    if (slice && has_index(slice->extra, args[1])) state::scriptret = slice->extra[args[1]];
}

void setsliceextra(Args args) {
    Slice* slice = valid_plotslice(args[0]);
    if (slice && has_index(slice->extra, args[1])) slice->extra[args[1]] = args[2];
}

// Rearranging them.

void setparent(Args args) {
    const auto pair = valid_plotslice_pair(args[0], args[1]);
    if (!pair) return;
    if (pair->slice->protect) {
        report_protected(*pair->slice, "reparent");
    } else {
        setsliceparent(pair->slice, pair->other);
    }
}

void checkparentage(Args args) {
    const auto pair = valid_plotslice_pair(args[0], args[1]);
    if (pair) state::scriptret = verifyslicelineage(pair->slice, pair->other);
}

void slicetofront(Args args) {
    // Giving a slice its own parent again puts it last among the children, which is the front.
    if (Slice* slice = valid_plotslice(args[0])) setsliceparent(slice, slice->parent);
}

void slicetoback(Args args) {
    Slice* slice = valid_plotslice(args[0]);
    if (!slice) return;
    // Without a parent there is no first child to go before, and the link can't be followed.
    if (slice->parent) {
        insertslicebefore(slice->parent->firstchild, slice);
    } else {
        scripterr("slice to back: invalid on root slice", ErrorLevel::BadOperation);
    }
}

// `side` is "below" or "above".
bool may_move_beside(const SlicePair& pair, std::string_view side) {
    if (pair.slice == pair.other) {
        scripterr(fmt::format("moveslice{0}: tried to move a slice {0} itself", side), ErrorLevel::BadOperation);
        return false;
    }
    // A protected slice may still change places among its siblings; what is refused is a move
    // beside a slice with another parent.
    if (pair.slice->protect && pair.slice->parent != pair.other->parent) {
        scripterr(fmt::format("moveslice{}: tried to change the parent of a protected slice", side),
                  ErrorLevel::BadOperation);
        return false;
    }
    return true;
}

void move_slice_below(Args args) {
    const auto pair = valid_plotslice_pair(args[0], args[1]);
    // Siblings run from back to front, so going just before the other slice means lying just below
    // it.
    if (pair && may_move_beside(*pair, "below")) insertslicebefore(pair->other, pair->slice);
}

void move_slice_above(Args args) {
    const auto pair = valid_plotslice_pair(args[0], args[1]);
    if (!pair || !may_move_beside(*pair, "above")) return;
    if (pair->other->nextsibling) {
        // Just above a slice means just before its next sibling. With children A, B and C, moving
        // A above B inserts it before C and gives B, A, C.
        insertslicebefore(pair->other->nextsibling, pair->slice);
    } else if (pair->other->parent) {
        // The other slice is the last child, so being added at the end of its parent's children
        // puts this one right above it.
        setsliceparent(pair->slice, pair->other->parent);
    } else {
        scripterr("movesliceabove: Root shouldn't have siblings", ErrorLevel::BadOperation);
    }
}

void ysortchildren(Args args) {
    if (Slice* slice = valid_plotslice(args[0])) ysortchildslices(slice);
}

void sortchildren(Args args) {
    // Any second argument but 0 turns the flag on.
    if (Slice* slice = valid_plotslice(args[0])) customsortchildslices(slice, args[1] != 0);
}

// Links and counts are read through the shared templates. Writing has its own handlers where a
// rule must be kept, as for parents and lookup codes, while the sort order is set directly.
constexpr Command SliceTreeCommands[] = {
    {CommandId::CreateContainer, createcontainer},
    {CommandId::SliceIsContainer, slice_is<SliceType::Container>},
    {CommandId::LoadSliceCollection, load_slice_collection},
    {CommandId::FreeSlice, freeslice},
    {CommandId::SliceIsValid, slice_is_valid},

    {CommandId::SpriteLayer, spritelayer},
    {CommandId::CaterpillarSlice, caterpillar_slice},
    {CommandId::NpcSlice, npc_slice},
    {CommandId::ParentSlice, get_relative<&Slice::parent>},
    {CommandId::FirstChild, get_relative<&Slice::firstchild>},
    {CommandId::LastChild, get_relative<&Slice::lastchild>},
    {CommandId::NextSibling, get_relative<&Slice::nextsibling>},
    {CommandId::PreviousSibling, get_relative<&Slice::prevsibling>},
    {CommandId::ChildCount, get_slice_field<&Slice::numchildren>},
    {CommandId::ChildByIndex, child_by_index},
    {CommandId::LookupSlice, lookupslice},
    {CommandId::GetLookupCode, get_slice_field<&Slice::lookup>},
    {CommandId::SetLookupCode, set_lookup_code},
    {CommandId::GetSliceExtra, getsliceextra},
    {CommandId::SetSliceExtra, setsliceextra},

    {CommandId::SetParent, setparent},
    {CommandId::CheckParentage, checkparentage},
    {CommandId::SliceToFront, slicetofront},
    {CommandId::SliceToBack, slicetoback},
    {CommandId::MoveSliceBelow, move_slice_below},
    {CommandId::MoveSliceAbove, move_slice_above},
    {CommandId::YSortChildren, ysortchildren},
    {CommandId::SortChildren, sortchildren},
    {CommandId::GetSortOrder, get_slice_field<&Slice::sorter>},
    {CommandId::SetSortOrder, set_slice_field<&Slice::sorter>},
};

}  // namespace

std::span<const Command> slice_tree_commands() {
    return SliceTreeCommands;
}

}  // namespace zyr
