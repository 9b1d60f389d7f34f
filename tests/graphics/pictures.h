// Small frames as rows of text: "." is pixel value 0, and a hexadecimal digit is any other up to 15.
#pragma once

#include <string>
#include <vector>

#include "graphics/frame.h"
#include "graphics/pages.h"

namespace zyr {

using Rows = std::vector<std::string>;

inline FrameRef frame_of(const Rows& rows) {
    FrameRef frame = frame_new(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size()));
    for (int y = 0; y < frame->h; ++y) {
        for (int x = 0; x < frame->w; ++x) {
            frame->row(y)[x] = rows[y].at(x) == '.' ? 0 : std::stoi(rows[y].substr(x, 1), nullptr, 16);
        }
    }
    return frame;
}

// What shows of the frame: a pixel that its mask hides is a "." too.
inline Rows rows_of(const Frame& frame) {
    Rows rows(frame.h);
    for (int y = 0; y < frame.h; ++y) {
        for (int x = 0; x < frame.w; ++x) {
            rows[y] += frame.opacity_row(y)[x] == 0 ? '.' : "0123456789ABCDEF"[frame.row(y)[x] % 16];
        }
    }
    return rows;
}

// A small blank page to draw on.
struct Canvas {
    OwnedPage page;

    Canvas(int w, int h) : page(allocatepage(w, h)) {}
    Frame& frame() const { return *vpages[page]; }
    Rows rows() const { return rows_of(frame()); }
};

}  // namespace zyr
