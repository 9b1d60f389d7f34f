// What the slice tests share: a screen, a root, the errors reported to scripts, and short ways to build and read trees.
#pragma once

#include <gmock/gmock.h>

#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "graphics/pages.h"
#include "graphics/primitives.h"
#include "graphics/uilook.h"
#include "support/testfiles.h"
#include "support/testscreen.h"
#include "ui/slices/drawing.h"
#include "ui/slices/rectangleslice.h"
#include "ui/slices/reports.h"

namespace zyr {

inline Slice* add(SliceType type, Slice* parent, RectType place = {}) {
    Slice* slice = newsliceoftype(type, parent);
    slice->set_pos(place.top_left());
    slice->set_size(place.size());
    return slice;
}

inline Slice* add_box(Slice* parent, RectType place, int color) {
    Slice* box = add(SliceType::Rectangle, parent, place);
    changerectangleslice(box, {.bgcol = color, .border = BorderNone});
    return box;
}

// A container whose lookup code is a letter, for shape_of().
inline Slice* add_named(char name, Slice* parent) {
    return newsliceoftype(SliceType::Container, parent, name);
}

// The descendants as "a(bc)d". Checks the links on the way.
inline std::string shape_of(const Slice& parent) {
    std::string shape;
    const Slice* previous = nullptr;
    int count = 0;
    for (const Slice& child : parent.children()) {
        EXPECT_EQ(child.parent, &parent);
        EXPECT_EQ(child.prevsibling, std::exchange(previous, &child));
        shape += child.lookup != 0 ? static_cast<char>(child.lookup) : '?';
        if (child.firstchild) shape += "(" + shape_of(child) + ")";
        ++count;
    }
    EXPECT_EQ(lastchild(&parent), previous);
    EXPECT_EQ(parent.numchildren, count);
    return shape;
}

class SliceFixture : public testing::Test {
protected:
    static constexpr int Page = 2;

    // Each interface colour is the number of its slot.
    SliceFixture() {
        std::iota(uilook.begin(), uilook.begin() + to_int(UiColor::BoxBorder), 0);
        take_log();
        reports.clear();
    }

    void draw() {
        clearpage(Page, 0);
        drawslice(root, Page);
    }

    static int pixel(int x, int y) { return readpixel(*vpages[Page], x, y); }

    static std::vector<std::uint8_t> pixels() {
        const Frame& page = *vpages[Page];
        return {page.row(0), page.row(page.h)};
    }

    // The smallest rectangle around the pixels of that colour.
    static RectType extent_of(int color) {
        XYPair low{ScreenWidth, ScreenHeight};
        XYPair high;
        for (int y = 0; y < ScreenHeight; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) {
                if (pixel(x, y) != color) continue;
                low = {std::min(low.x, x), std::min(low.y, y)};
                high = {std::max(high.x, x + 1), std::max(high.y, y + 1)};
            }
        }
        return high == XYPair{} ? RectType{} : RectType{low.x, low.y, high.x - low.x, high.y - low.y};
    }

    static inline std::vector<std::string> reports;  // The level, a blank and the message.
    const ScopedValue<void (*)(std::string_view, int)> reported_{
        slots::reporterr, [](std::string_view message, int level) {
            reports.push_back(std::to_string(level) + " " + std::string(message));
        }};

    TestScreen screen;
    OwnedSlice owner = new_detached_slice(SliceType::Root);
    Slice* root = owner.get();
};

}  // namespace zyr
