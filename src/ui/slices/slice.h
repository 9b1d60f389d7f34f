// The slice tree: the retained scene from which the game screen and the pop-ups are drawn.
//
// A function that is given a null slice where it needs one logs a line and does nothing. Scripts and files can make
// trees of any depth, so nothing recurses over a tree: use SliceWalk.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <variant>

#include "foundation/geometry.h"
#include "ui/slices/lookupcodes.h"
#include "ui/slices/slicedata.h"

namespace zyr {

enum class SliceType { Root, Special, Container, Rectangle, Sprite, Text, Menu, MenuItem, Map, Grid, Ellipse };

// A point along one axis of a slice. Scripts and files may store any other number.
enum class SliceEdge { Left = 0, Top = 0, Center = 1, Right = 2, Bottom = 2 };

// How the children are reordered before every draw. Any other number sorts nothing.
enum class AutoSortMode { None, Custom, Y, TopY, CenterY, BottomY };

enum class AttachType { Slice, Screen };

struct Slice;

// The children of a slice in drawing order. The loop must not unlink the child that it stands on.
struct SliceChildren {
    struct Iterator {
        Slice* child = nullptr;

        Slice& operator*() const { return *child; }
        Iterator& operator++();
        bool operator==(const Iterator&) const = default;
    };

    Slice* first = nullptr;

    Iterator begin() const { return {first}; }
    Iterator end() const { return {}; }
};

struct Slice {
    // Changed only by the tree edits below. A slice owns its children; later ones are drawn over earlier ones.
    Slice* parent = nullptr;
    Slice* firstchild = nullptr;
    Slice* lastchild = nullptr;
    Slice* nextsibling = nullptr;
    Slice* prevsibling = nullptr;
    int numchildren = 0;

    int x = 0;  // From the alignment point to the anchor point.
    int y = 0;
    int screenx = 0;  // The top-left corner as of the last draw or refresh.
    int screeny = 0;
    int width = 0;
    int height = 0;
    bool visible = true;
    bool mobile = true;  // False freezes the whole subtree.
    bool clip = false;   // Cuts the children to the area inside the paddings.

    XYPair velocity;  // Pixels per tick.
    XYPair velticks;  // Ticks left on each axis: 0 is stopped, negative is without end.
    XYPair targ;      // The goal of a timed move.
    double targresidue_x = 0;
    double targresidue_y = 0;
    int targticks = 0;

    int tableslot = 0;  // The script handle, or 0.
    int lookup = 0;     // Positive codes are the author's, negative ones the engine's.
    AutoSortMode autosort = AutoSortMode::None;
    int sorter = 0;
    std::array<int, 3> extra{};  // Kept for scripts.

    SliceEdge alignhoriz = SliceEdge::Left;  // The point of the parent that the position is measured from.
    SliceEdge alignvert = SliceEdge::Top;
    SliceEdge anchorhoriz = SliceEdge::Left;  // The point of this slice that is placed there.
    SliceEdge anchorvert = SliceEdge::Top;
    int paddingtop = 0;
    int paddingleft = 0;
    int paddingright = 0;
    int paddingbottom = 0;
    bool fill = false;  // Takes all the area inside the parent's paddings, whatever its own position and size.

    AttachType attach = AttachType::Slice;
    Slice* attached = nullptr;  // Stands in for the parent in layout. It must outlive this slice.

    SliceData slicedata;
    SliceType slicetype = SliceType::Special;
    bool protect = false;  // Scripts may not free the slice or give it another parent.

    // The record of the slice's type, or null when it is of another type: `slice.data<TextSliceData>()`.
    template <typename Data>
    Data* data() {
        return std::get_if<Data>(&slicedata);
    }
    template <typename Data>
    const Data* data() const {
        return std::get_if<Data>(&slicedata);
    }

    SliceChildren children() const { return {firstchild}; }
    XYPair pos() const { return {x, y}; }
    XYPair screenpos() const { return {screenx, screeny}; }
    XYPair size() const { return {width, height}; }

    void set_pos(XYPair position) {
        x = position.x;
        y = position.y;
    }
    void set_size(XYPair size) {
        width = size.x;
        height = size.y;
    }
    void set_align(SliceEdge horizontal, SliceEdge vertical) {
        alignhoriz = horizontal;
        alignvert = vertical;
    }
    void set_anchor(SliceEdge horizontal, SliceEdge vertical) {
        anchorhoriz = horizontal;
        anchorvert = vertical;
    }
    void set_padding(int horizontal, int vertical) {
        paddingleft = paddingright = horizontal;
        paddingtop = paddingbottom = vertical;
    }
};

inline SliceChildren::Iterator& SliceChildren::Iterator::operator++() {
    child = child->nextsibling;
    return *this;
}

// Visits a slice and its descendants, parents first: `for (SliceWalk walk{top}; walk; walk.next())`.
class SliceWalk {
public:
    explicit SliceWalk(Slice* top) : current_(top) {}

    explicit operator bool() const { return current_ != nullptr; }
    Slice& operator*() const { return *current_; }
    Slice* operator->() const { return current_; }
    int depth() const { return depth_; }  // 0 for the top.

    // With `descend` false the current slice's descendants are passed over.
    void next(bool descend = true) {
        if (descend && current_->firstchild) {
            current_ = current_->firstchild;
            ++depth_;
            return;
        }
        for (; depth_ > 0 && !current_->nextsibling; --depth_) current_ = current_->parent;
        current_ = depth_ > 0 ? current_->nextsibling : nullptr;
    }

private:
    Slice* current_;
    int depth_ = 0;
};

// Holds a tree that has no parent. To hand it to a parent: `setsliceparent(tree.release(), parent)`.
struct SliceDeleter {
    void operator()(Slice* slice) const;
};
using OwnedSlice = std::unique_ptr<Slice, SliceDeleter>;

namespace slots {
// Told of every slice just before it is freed, so that handles and other pointers to it can be dropped.
extern void (*slice_deleted)(const Slice& slice);
}  // namespace slots

// For the owner of the script handle table: empties the entry of a dying slice, or reports that it is not the slice's.
void release_slice_handle(const Slice& slice, std::span<Slice*> plotslices);

// The slices that exist, in trees and out of them.
int live_slice_count();

// A new slice becomes the last child of `parent`. Without a parent the caller owns it.
Slice* newslice(Slice* parent = nullptr);
Slice* newsliceoftype(SliceType type, Slice* parent, int lookup_code = 0);
OwnedSlice new_detached_slice(SliceType type);

// Frees the subtree and nulls the pointer. A `debugme` of -1 or above 0 logs each slice, indented from `debugme` - 1.
void deleteslice(Slice*& slice, int debugme = 0);
void deleteslicechildren(Slice* slice);

void orphanslice(Slice* slice);
// Makes the slice the last child of `parent`, or an orphan when that is null. A cycle is reported and refused.
void setsliceparent(Slice* slice, Slice* parent);
// Moves `newslice` to just before `slice`. A cycle, or a `slice` without a parent, is reported and refused.
void insertslicebefore(Slice* slice, Slice* newslice);
// Gives `slice` the type and data of the orphan `newslice`, which is deleted.
void replaceslicetype(Slice* slice, Slice*& newslice);
// The same with the default data of `type`.
void replaceslicetype(Slice* slice, SliceType type);
// May `slice` become a child of `parent`?
bool verifyslicelineage(const Slice* slice, const Slice* parent);

// The first slice with that code at or below `start`, parents first. Code 0 finds nothing.
Slice* lookupslice(int lookup_code, Slice* start);
Slice* lastchild(const Slice* parent);
int indexamongsiblings(const Slice* slice);

std::string_view slicetypename(SliceType type);
std::string_view slicetypename(const Slice* slice);
// A name that matches no type is logged and gives Root.
SliceType slicetypebyname(std::string_view name);
std::string slicelookupcodename(const Slice* slice);

}  // namespace zyr
