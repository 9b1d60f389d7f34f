// Pixels, rectangles, stipple, lines and ellipses, drawn on a frame or on a page.
#pragma once

#include "graphics/frame.h"

namespace zyr {

// The frame form ignores the clip, and stops only at the frame's edges.
void putpixel(Frame& frame, int x, int y, int color);
void putpixel(int x, int y, int color, int page);

// 0 outside the frame.
int readpixel(const Frame& frame, int x, int y);

// In all the rectangles, a negative width or height extends to the left or upwards from (x, y).
void rectangle(Frame& dest, int x, int y, int w, int h, int color);
void rectangle(int x, int y, int w, int h, int color, int page);

// A hollow rectangle whose lines grow inwards.
void drawbox(Frame& dest, int x, int y, int w, int h, int color, int thickness);
void drawbox(int x, int y, int w, int h, int color, int thickness, int page);

// Sets `percent` of the pixels, from 1 to 100, and leaves the others alone. 50 makes a checkerboard.
void fuzzyrect(Frame& dest, int x, int y, int w, int h, int color, int percent = 50);
void fuzzyrect(int x, int y, int w, int h, int color, int page, int percent = 50);

// Includes both ends. A line with an end outside the clip is logged and not drawn.
void drawline(Frame& dest, int x1, int y1, int x2, int y2, int color);

constexpr int NoFill = -1;

// An ellipse around pixel (x, y), `radius` wide and `semiminor` high (0 makes a circle), then turned anticlockwise by
// `angle` radians. The clip only limits its rows, give or take one.
void ellipse(Frame& dest, double x, double y, double radius, int color, int fill_color = NoFill, double semiminor = 0,
             double angle = 0);

}  // namespace zyr
