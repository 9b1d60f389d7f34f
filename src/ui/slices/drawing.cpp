#include "ui/slices/drawing.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/pages.h"
#include "ui/slices/layout.h"
#include "ui/slices/reports.h"
#include "ui/slices/slicetypes.h"
#include "ui/slices/sorting.h"

namespace zyr {
namespace {

// The part of `outer` that `inner` covers. The sizes in `inner` may be anything.
RectType overlap(RectType outer, RectType inner) {
    const int left = std::max(outer.x, inner.x);
    const int top = std::max(outer.y, inner.y);
    const auto right = std::min<std::int64_t>(outer.x + outer.wide, std::int64_t{inner.x} + inner.wide);
    const auto bottom = std::min<std::int64_t>(outer.y + outer.high, std::int64_t{inner.y} + inner.high);
    if (right <= left || bottom <= top) return {};
    return {left, top, static_cast<int>(right - left), static_cast<int>(bottom - top)};
}

// Clipped slices are drawn on a view of the page, because maps and box borders ignore the clip rectangle. However
// deeply clips are nested, there is one view at a time: that of their overlap.
class Canvas {
public:
    explicit Canvas(int page) : page_(page) {}

    RectType whole() const { return {0, 0, vpages[page_]->w, vpages[page_]->h}; }

    void draw(Slice& slice, RectType area) {
        const auto draw_type = slice_operations(slice.slicetype).draw;
        if (!draw_type) return;
        const XYPair globalcoordoffset = -area.top_left();
        shift_on_screen(slice, globalcoordoffset);
        draw_type(slice, page_for(area));
        shift_on_screen(slice, -globalcoordoffset);
    }

private:
    static void shift_on_screen(Slice& slice, XYPair offset) {
        slice.screenx += offset.x;
        slice.screeny += offset.y;
    }

    int page_for(RectType area) {
        if (area == whole()) return page_;
        if (view_.empty() || area != view_area_) {
            view_.reset();
            view_ = OwnedPage(registerpage(*frame_new_view(*vpages[page_], area.x, area.y, area.wide, area.high)));
            view_area_ = area;
        }
        return view_;
    }

    int page_;
    OwnedPage view_;
    RectType view_area_;
};

// A slice on the way down to the one being drawn.
struct Ancestor {
    RectType area;  // The part of the page that it was drawn on.
    int children_seen = 0;
};

}  // namespace

void drawslice(Slice* slice, int page) {
    if (logged_if_null(slice, "DrawSlice null ptr")) return;
    Canvas canvas(page);
    std::vector<Ancestor> ancestors;
    bool shown = false;
    for (SliceWalk walk{slice}; walk; walk.next(shown)) {
        Slice& current = *walk;
        ancestors.resize(walk.depth());
        RectType area = ancestors.empty() ? canvas.whole() : ancestors.back().area;
        std::optional<int> index;
        ChildDraw manner;
        if (!ancestors.empty()) {
            index = ancestors.back().children_seen++;
            manner = slice_operations(current.parent->slicetype).childdraw(*current.parent, *index);
        }
        shown = current.visible && manner.shown;
        if (!shown) continue;

        if (manner.clip) area = overlap(area, *manner.clip);
        refresh_child(*getslicedrawattachparent(&current), current, index);
        canvas.draw(current, area);
        autosortchildren(&current);
        ancestors.push_back({area});
    }
}

ChildDraw defaultchilddraw(const Slice& parent, int /*index*/) {
    if (!parent.clip) return {};
    return {.clip = padded_area(parent, whole_slice(parent))};
}

}  // namespace zyr
