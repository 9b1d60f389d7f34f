/*
 * Copies slice trees and moves them to and from reload documents, parents first and without
 * recursion. Cloning and saving follow a SliceWalk with a stack of the copies or child lists on
 * the way down, while loading keeps a stack of the nodes still to be read. The fields common to
 * slices are handled here, and the record of the type by the clone, save or load entry of its
 * SliceOperations, which may be null. A slice's node holds its properties, and its child slices
 * sit under a node named "children".
 */
#include "ui/slices/slicefiles.h"

#include <vector>

#include "foundation/debuglog.h"
#include "foundation/reloadfile.h"
#include "ui/slices/reports.h"
#include "ui/slices/slicetypes.h"

namespace zyr {
namespace {

using reload::Node;

// Indexed in step with Slice::extra, so the two must have the same length.
constexpr std::string_view ExtraNames[] = {"extra0", "extra1", "extra2"};

// Gives an orphan that the caller links. The script handle is not copied: a table entry points at
// one slice, and release_slice_handle reports a slice whose entry holds another.
Slice* clone_one(const Slice& slice) {
    Slice* copy = newsliceoftype(slice.slicetype, nullptr, slice.lookup);
    copy->set_pos(slice.pos());
    copy->set_size(slice.size());
    copy->visible = slice.visible;
    copy->mobile = slice.mobile;
    copy->clip = slice.clip;
    copy->velocity = slice.velocity;
    copy->velticks = slice.velticks;
    copy->targ = slice.targ;
    copy->targresidue_x = slice.targresidue_x;
    copy->targresidue_y = slice.targresidue_y;
    copy->targticks = slice.targticks;
    copy->set_align(slice.alignhoriz, slice.alignvert);
    copy->set_anchor(slice.anchorhoriz, slice.anchorvert);
    copy->paddingtop = slice.paddingtop;
    copy->paddingleft = slice.paddingleft;
    copy->paddingright = slice.paddingright;
    copy->paddingbottom = slice.paddingbottom;
    copy->fill = slice.fill;
    clone_slice_data(slice, *copy);
    return copy;
}

void save_motion(const Slice& slice, Node* node) {
    saveprop(node, "vx", slice.velocity.x);
    saveprop(node, "vy", slice.velocity.y);
    saveprop(node, "vtickx", slice.velticks.x);
    saveprop(node, "vticky", slice.velticks.y);
    // The goal means something only while a timed move runs, so a slice at rest stores none.
    if (slice.targticks <= 0) return;
    saveprop(node, "tx", slice.targ.x);
    saveprop(node, "ty", slice.targ.y);
    saveprop(node, "ttick", slice.targticks);
}

void load_motion(Slice& slice, Node* node) {
    slice.velocity = {loadprop(node, "vx"), loadprop(node, "vy")};
    slice.velticks = {loadprop(node, "vtickx"), loadprop(node, "vticky")};
    slice.targ = {loadprop(node, "tx"), loadprop(node, "ty")};
    slice.targticks = loadprop(node, "ttick");
}

void save_layout(const Slice& slice, Node* node) {
    saveprop(node, "alignh", to_int(slice.alignhoriz));
    saveprop(node, "alignv", to_int(slice.alignvert));
    saveprop(node, "anchorh", to_int(slice.anchorhoriz));
    saveprop(node, "anchorv", to_int(slice.anchorvert));
    saveprop(node, "padt", slice.paddingtop);
    saveprop(node, "padl", slice.paddingleft);
    saveprop(node, "padr", slice.paddingright);
    saveprop(node, "padb", slice.paddingbottom);
    savepropbool(node, "fill", slice.fill);
}

void load_layout(Slice& slice, Node* node) {
    // The numbers are taken unchecked, as SliceEdge may hold values other than the named ones.
    slice.set_align(SliceEdge{loadprop(node, "alignh")}, SliceEdge{loadprop(node, "alignv")});
    slice.set_anchor(SliceEdge{loadprop(node, "anchorh")}, SliceEdge{loadprop(node, "anchorv")});
    slice.paddingtop = loadprop(node, "padt");
    slice.paddingleft = loadprop(node, "padl");
    slice.paddingright = loadprop(node, "padr");
    slice.paddingbottom = loadprop(node, "padb");
    slice.fill = loadpropbool(node, "fill");
}

void save_one(const Slice& slice, Node* node) {
    if (slice.lookup != 0) saveprop(node, "lookup", slice.lookup);
    saveprop(node, "x", slice.x);
    saveprop(node, "y", slice.y);
    saveprop(node, "w", slice.width);
    saveprop(node, "h", slice.height);
    savepropbool(node, "vis", slice.visible);
    savepropbool(node, "mobile", slice.mobile);
    savepropbool(node, "clip", slice.clip);
    save_motion(slice, node);
    save_layout(slice, node);
    if (slice.sorter != 0) saveprop(node, "sort", slice.sorter);
    if (slice.autosort != AutoSortMode::None) saveprop(node, "autosort", to_int(slice.autosort));
    for (std::size_t i = 0; i < slice.extra.size(); ++i) saveprop(node, ExtraNames[i], slice.extra[i]);

    const SliceOperations& type = slice_operations(slice.slicetype);
    // The type goes in by name, which slicetypebyname turns back on loading, so files do not
    // depend on the order of the SliceType values. These names must therefore stay stable.
    saveprop(node, "type", type.name);
    if (type.save) type.save(slice, node);
}

void load_one(Slice& slice, Node* node) {
    slice.lookup = loadprop(node, "lookup");
    slice.set_pos({loadprop(node, "x"), loadprop(node, "y")});
    slice.set_size({loadprop(node, "w"), loadprop(node, "h")});
    slice.visible = loadpropbool(node, "vis");
    // A node without this property gives a mobile slice; a default of false would freeze its whole
    // subtree.
    slice.mobile = loadpropbool(node, "mobile", true);
    slice.clip = loadpropbool(node, "clip");
    load_motion(slice, node);
    load_layout(slice, node);
    slice.sorter = loadprop(node, "sort");
    slice.autosort = AutoSortMode{loadprop(node, "autosort")};
    for (std::size_t i = 0; i < slice.extra.size(); ++i) slice.extra[i] = loadprop(node, ExtraNames[i]);

    const std::string type_name = loadpropstr(node, "type");
    // The common fields are already set at this point, and the slice keeps the type and record
    // that it had.
    if (type_name.empty()) {
        debug("Bad type while loading slice from node");
        return;
    }
    // Must come before the type's load, which needs a record of the right type to fill. An unknown
    // name gives Root here.
    replaceslicetype(&slice, slicetypebyname(type_name));
    if (const auto load = slice_operations(slice.slicetype).load) load(slice, node);
}

// Reads the children of a node of a file that is read as it goes. False when some of them are damaged.
bool read_children(Node* node) {
    return !node || reload::loadnode(node);
}

// Each slice after its parent. False when a part of the tree could not be read; the slices hold what could.
bool load_tree(Slice* slice, Node* node) {
    bool intact = true;
    std::vector<Node*> unread;  // For each slice on the way down, the node of its next child.
    while (true) {
        // The read stands before `&& intact` so that it still happens after an earlier failure.
        // The other way round, one damaged node would stop the reading of all later ones.
        intact = read_children(node) && intact;
        load_one(*slice, node);
        Node* children = reload::getchildbyname(node, "children");
        // A slice without a "children" node gives null here, which read_children counts as intact.
        intact = read_children(children) && intact;
        unread.push_back(reload::firstchild(children));
        // Each list that has run out takes `slice` one level up, so `slice` is always the parent
        // for the node on top of the stack. For a top with children A and B, the stack after
        // loading A is [B, null]: the null is popped, `slice` returns from A to the top, and B is
        // created there.
        for (; !unread.empty() && !unread.back(); unread.pop_back()) slice = slice->parent;
        if (unread.empty()) return intact;
        node = unread.back();
        // The next sibling is noted before going down, so that the way back finds it waiting.
        unread.back() = reload::nextsibling(node);
        // Added as the last child, so the order in the file becomes the drawing order.
        slice = newslice(slice);
    }
}

bool load_into(Slice* slice, Node* node) {
    if (logged_if_null(slice, "SliceLoadFromNode null slice ptr")) return false;
    if (logged_if_null(node, "SliceLoadFromNode null node ptr")) return false;
    // Children already there are logged but kept, and the loaded ones come after them.
    if (slice->firstchild) debug("SliceLoadFromNode slice already has {} children", slice->numchildren);
    return load_tree(slice, node);
}

}  // namespace

OwnedSlice cloneslicetree(Slice* slice) {
    std::vector<Slice*> copies;  // Of the slices on the way down to the current one.
    for (SliceWalk walk{slice}; walk; walk.next()) {
        Slice* copy = clone_one(*walk);
        // Cut to the ancestors of the current slice, the last being its parent. For a top with
        // children A and B, where A has a child C, the stack is [top, A, C] on reaching B at depth
        // 1 and shrinks to [top].
        copies.resize(walk.depth());
        if (!copies.empty()) setsliceparent(copy, copies.back());
        copies.push_back(copy);
    }
    // A null slice gives an empty handle. Otherwise the first copy owns all the others through its
    // links.
    return OwnedSlice(copies.empty() ? nullptr : copies.front());
}

void clone_slice_data(const Slice& slice, Slice& copy) {
    // The copy must already have the same type, as clone_one sees to. A type without a clone entry
    // leaves the record as it was created.
    if (const auto clone = slice_operations(slice.slicetype).clone) clone(slice, copy);
}

void slicesavetonode(Slice* slice, Node* node) {
    if (logged_if_null(slice, "SliceSaveToNode null slice ptr")) return;
    if (logged_if_null(node, "SliceSaveToNode null node ptr")) return;
    if (const int count = reload::numchildren(node)) debug("SliceSaveToNode non-empty node has {} children", count);

    std::vector<Node*> child_lists;  // Of the slices on the way down to the current one.
    for (SliceWalk walk{slice}; walk; walk.next()) {
        // This only ever shortens the stack: a slice with children has pushed its list before the
        // walk reaches them, so there are at least as many lists as the depth.
        child_lists.resize(walk.depth());
        // The top is written into the caller's node itself, and each descendant into an unnamed
        // node in its parent's list.
        Node* slice_node = child_lists.empty() ? node : reload::appendchildnode(child_lists.back(), "");
        save_one(*walk, slice_node);
        if (walk->firstchild) child_lists.push_back(reload::appendchildnode(slice_node, "children"));
    }
}

bool slicesavetofile(Slice* slice, const std::string& filename) {
    const reload::DocPtr document = reload::createdocument("");
    if (logged_if_null(document.get(), "Reload.CreateDocument failed in SliceSaveToFile")) return false;
    slicesavetonode(slice, reload::documentroot(*document));
    // For a null slice the document is still empty, so no file is written and the answer is false.
    return slice && reload::serializebin(filename, *document);
}

void sliceloadfromnode(Slice* slice, Node* node) {
    load_into(slice, node);
}

bool sliceloadfromfile(Slice* slice, const std::string& filename) {
    const reload::DocPtr document = reload::loaddocument(filename, reload::LoadOptions::OptNone);
    if (logged_if_null(document.get(), "Reload.LoadDocument failed in SliceLoadFromFile")) return false;
    // False can also follow a partial read, when the slice has already been changed and given
    // children.
    return load_into(slice, reload::documentroot(*document));
}

}  // namespace zyr
