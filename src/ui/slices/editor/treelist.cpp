/*
 * Turns a slice tree into a flat list of rows and carries out edits that are made from that list.
 * Captions and handles grow together, and the cursor and scroll position are fitted to the rows
 * after each build. The edits leave the rows alone, so the caller has to build them again
 * afterwards.
 */
#include "ui/slices/editor/treelist.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "graphics/uilook.h"
#include "ui/slices/layout.h"
#include "ui/slices/slicefiles.h"
#include "ui/slices/sorting.h"

namespace zyr {
namespace {

constexpr char LeftArrowGlyph = 27;
constexpr char RightArrowGlyph = 26;

// This is beyond the edge of any window. Without a limit the rows of a very deep tree would not fit in memory.
constexpr int DeepestIndent = 500;

void slice_editor_refresh_append(TreeRows& rows, std::string caption, Slice* slice = nullptr) {
    rows.captions.push_back(std::move(caption));
    rows.handles.push_back(slice);
}

void append_descendants(TreeRows& rows, Slice& top, const LookupNames& slicelookup) {
    SliceWalk walk{&top};
    // The first next() steps past the root, which gets no row. Its children are at depth 1 and so
    // have no indent.
    for (walk.next(); walk; walk.next()) {
        const std::string indent(std::min(walk.depth() - 1, DeepestIndent), ' ');
        slice_editor_refresh_append(
            rows, fmt::format("{}{} {}", indent, slicetypename(walk->slicetype), slice_caption(*walk, slicelookup)),
            &*walk);
    }
}

}  // namespace

TreeRows slice_editor_refresh(SliceEditState& ses, MenuState& list, Slice& edslice, const Slice* cursor_seek,
                              const LookupNames& slicelookup) {
    TreeRows rows;
    slice_editor_refresh_append(rows, "Previous Menu");
    if (ses.use_index) {
        // This has to stay the second row, because CollectionRow is 1.
        slice_editor_refresh_append(
            rows, fmt::format("{} Slice Collection {} {}", LeftArrowGlyph, ses.collection_number, RightArrowGlyph));
    }
    ses.last_non_slice = std::ssize(rows.handles) - 1;
    append_descendants(rows, edslice, slicelookup);

    const auto sought = std::ranges::find(rows.handles, cursor_seek);
    // The null test is needed because find() would match a null cursor_seek with the first row,
    // whose handle is null.
    if (cursor_seek && sought != rows.handles.end()) list.pt = sought - rows.handles.begin();
    list.last = std::ssize(rows.handles) - 1;
    list.pt = std::min(list.pt, list.last);
    list.top = std::clamp(list.top, list.pt - list.size, list.pt);
    return rows;
}

std::string slice_caption(const Slice& slice, const LookupNames& slicelookup) {
    const bool is_named = slice.lookup > 0 && has_index(slicelookup, slice.lookup);
    return fmt::format("{},{}({}x{})${{K{}}} {}", slice.screenx, slice.screeny, slice.width, slice.height,
                       uilook[UiColor::Text], is_named ? slicelookup[slice.lookup] : slicelookupcodename(slice.lookup));
}

void slice_editor_copy(SliceEditState& ses, Slice& slice) {
    ses.clipboard = cloneslicetree(&slice);
}

void slice_editor_paste(const SliceEditState& ses, Slice& slice) {
    // Clones again, so that one clipboard can be pasted many times; the released copy then belongs
    // to the tree.
    if (ses.clipboard) insertslicebefore(&slice, cloneslicetree(ses.clipboard.get()).release());
}

void sliceadoptsister(Slice& slice) {
    Slice* sister = slice.prevsibling;
    if (!sister) return;
    setsliceparent(&slice, sister);
    adjustslicepostonewparent(slice, *sister);
}

void sliceadoptniece(Slice& slice) {
    Slice* parent = slice.parent;
    if (!parent || !parent->parent) return;
    setsliceparent(&slice, parent->parent);
    // With the parent P among A, P, B, C and the slice S added last, the swap gives A, P, S, C, B.
    swapsiblingslices(&slice, parent->nextsibling);  // Whichever slice was there goes to the end.
    adjustslicepostonewparent(slice, *parent->parent);
}

void adjustslicepostonewparent(Slice& slice, const Slice& newparent) {
    if (newparent.slicetype == SliceType::Grid) {
        slice.set_pos({});
        return;
    }
    // Read before the refresh, while it still holds the place under the old parent. If x is 10 and
    // the refresh moves the screen x from 50 to 70, the new x is 10 + 50 - 70 = -10.
    const XYPair old_screenpos = slice.screenpos();
    refreshslicescreenpos(&slice);
    slice.set_pos(slice.pos() + old_screenpos - slice.screenpos());
}

}  // namespace zyr
