#include "graphics/primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

#include "foundation/debuglog.h"
#include "foundation/util.h"
#include "graphics/pages.h"

namespace zyr {
namespace {

// A rectangle with room for any coordinates that a script can give.
struct Box {
    std::int64_t x;
    std::int64_t y;
    std::int64_t w;
    std::int64_t h;
};

Box normalized(int x, int y, int w, int h) {
    Box box{x, y, std::abs(std::int64_t{w}), std::abs(std::int64_t{h})};
    if (w < 0) box.x -= box.w - 1;
    if (h < 0) box.y -= box.h - 1;
    return box;
}

RectType visible_part(const Frame& dest, const Box& box) {
    return clip_to(dest).cut(box.x, box.y, box.w, box.h);
}

void fill(Frame& dest, const Box& box, int color) {
    const RectType area = visible_part(dest, box);
    for (int y = area.y; y < area.y + area.high; ++y) std::memset(dest.row(y) + area.x, color, area.wide);
}

// For each percentage up to 50: how much further along the stipple each row starts than the row above.
constexpr std::array<int, 51> GrainTable = {50, 46, 42, 38, 38, 40, 41, 39, 26, 38, 30, 36, 42, 31, 39, 38, 41,
                                            26, 27, 28, 40, 35, 35, 31, 39, 50, 41, 30, 29, 28, 45, 37, 24, 43,
                                            23, 42, 21, 28, 11, 16, 20, 22, 18, 17, 19, 32, 17, 16, 15, 14, 50};

// Draws a line as runs of pixels along its longer axis, with one step along the shorter axis after each.
struct LinePen {
    Frame& dest;
    int color;
    XYPair position;
    XYPair along;
    XYPair across;

    void run(int length) {
        for (int i = 0; i < length; ++i, position += along) putpixel(dest, position.x, position.y, color);
        position += across;
    }
};

// Run-length slicing: every run has one of two lengths, and the two end runs share one between them.
void draw_runs(LinePen pen, int major, int minor) {
    const int whole_step = major / minor;
    const int adjust_up = major % minor * 2;
    const int adjust_down = minor * 2;
    const bool odd_step = whole_step % 2 != 0;
    const int end_run = whole_step / 2 + 1;
    int error = major % minor - adjust_down + (odd_step ? minor : 0);

    pen.run(!odd_step && adjust_up == 0 ? end_run - 1 : end_run);
    for (int i = 1; i < minor; ++i) {
        error += adjust_up;
        const bool longer = error > 0;
        if (longer) error -= adjust_down;
        pen.run(longer ? whole_step + 1 : whole_step);
    }
    pen.run(end_run);
}

// The pixels of one row, both ends included.
struct Span {
    int left;
    int right;
};

// The points (u, v), measured from the centre with v upwards, for which p u² + q u v + r v² = 1.
class Conic {
public:
    Conic(double a, double b, double angle) {
        const double sine = std::sin(-angle);
        const double cosine = std::cos(-angle);
        p_ = cosine * cosine / (a * a) + sine * sine / (b * b);
        q_ = 2 * (1 / (b * b) - 1 / (a * a)) * sine * cosine;
        r_ = sine * sine / (a * a) + cosine * cosine / (b * b);
    }

    // The pixels whose centres lie inside at height v. Nothing when that height misses the curve altogether.
    std::optional<Span> span_at(double v, double center_x) const {
        const double slant = q_ * v;
        const double discriminant = slant * slant - 4 * p_ * (r_ * v * v - 1);
        if (discriminant < 0 || std::isnan(discriminant)) return std::nullopt;
        const double root = std::sqrt(discriminant);
        return Span{to_pixel(std::ceil(center_x + (-slant - root) / (2 * p_) - 0.5)),
                    to_pixel(std::floor(center_x + (root - slant) / (2 * p_) - 0.5))};
    }

    static int to_pixel(double whole_number) { return static_cast<int>(bound(whole_number, -1e9, 1e9)); }

private:
    double p_;
    double q_;
    double r_;
};

// Stops at the edges of the frame, not of the clip.
void fill_span(Frame& dest, int y, Span span, int color) {
    const int left = std::max(span.left, 0);
    const int right = std::min(span.right, dest.w - 1);
    if (left <= right && dest.contains(left, y)) std::memset(dest.row(y) + left, color, right - left + 1);
}

void draw_ellipse_row(Frame& dest, int y, Span span, Span above, int color, int fill_color) {
    // Where the shape narrows, the overhanging pixels of the row above turn out to be outline.
    fill_span(dest, y - 1, {above.left, span.left - 1}, color);
    fill_span(dest, y - 1, {span.right + 1, above.right}, color);

    const Span interior{std::max(span.left + 1, above.left), std::min(span.right - 1, above.right)};
    if (interior.left > interior.right) {
        fill_span(dest, y, span, color);
        return;
    }
    fill_span(dest, y, {span.left, interior.left - 1}, color);
    if (fill_color != NoFill) fill_span(dest, y, interior, fill_color);
    fill_span(dest, y, {interior.right + 1, span.right}, color);
}

}  // namespace

void putpixel(Frame& frame, int x, int y, int color) {
    if (frame.contains(x, y)) frame.row(y)[x] = color;
}

void putpixel(int x, int y, int color, int page) {
    Frame& frame = clip_to_page(page);
    if (clip_to(frame).contains(x, y)) putpixel(frame, x, y, color);
}

int readpixel(const Frame& frame, int x, int y) {
    return frame.contains(x, y) ? frame.row(y)[x] : 0;
}

void rectangle(Frame& dest, int x, int y, int w, int h, int color) {
    fill(dest, normalized(x, y, w, h), color);
}

void rectangle(int x, int y, int w, int h, int color, int page) {
    if (!vpages[page]) {
        debug("rectangle null ptr");
        return;
    }
    rectangle(clip_to_page(page), x, y, w, h, color);
}

void drawbox(Frame& dest, int x, int y, int w, int h, int color, int thickness) {
    const Box box = normalized(x, y, w, h);
    if (box.w == 0 || box.h == 0) return;
    const std::int64_t side = std::min<std::int64_t>(thickness, box.w);
    const std::int64_t bar = std::min<std::int64_t>(thickness, box.h);
    fill(dest, {box.x, box.y, box.w, bar}, color);
    fill(dest, {box.x, box.y + box.h - bar, box.w, bar}, color);
    fill(dest, {box.x, box.y, side, box.h}, color);
    fill(dest, {box.x + box.w - side, box.y, side, box.h}, color);
}

void drawbox(int x, int y, int w, int h, int color, int thickness, int page) {
    drawbox(clip_to_page(page), x, y, w, h, color, thickness);
}

void fuzzyrect(Frame& dest, int x, int y, int w, int h, int color, int percent) {
    percent = bound(percent, 1, 100);
    const int grain = GrainTable[std::min(percent, 100 - percent)];
    const Box box = normalized(x, y, w, h);
    const RectType area = visible_part(dest, box);

    // The pattern is fixed to the rectangle's corner, so that it does not crawl as the clip cuts more or less away.
    auto phase = static_cast<int>(((area.x - box.x) * percent + (area.y - box.y) * grain) % 100);
    for (int row = area.y; row < area.y + area.high; ++row) {
        phase = (phase + grain) % 100;
        std::uint8_t* pixels = dest.row(row) + area.x;
        for (int column = 0, share = phase; column < area.wide; ++column) {
            share += percent;
            if (share < 100) continue;
            share -= 100;
            pixels[column] = color;
        }
    }
}

void fuzzyrect(int x, int y, int w, int h, int color, int page, int percent) {
    fuzzyrect(clip_to_page(page), x, y, w, h, color, percent);
}

void drawline(Frame& dest, int x1, int y1, int x2, int y2, int color) {
    const ClipState& clip = clip_to(dest);
    if (!clip.contains(x1, y1) || !clip.contains(x2, y2)) {
        debug("drawline: outside clipping");
        return;
    }
    if (y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    LinePen pen{dest, color, {x1, y1}, {x2 >= x1 ? 1 : -1, 0}, {0, 1}};
    int major = std::abs(x2 - x1);
    int minor = y2 - y1;
    if (minor >= major) {
        std::swap(major, minor);
        std::swap(pen.along, pen.across);
    }
    if (minor == 0) {
        pen.run(major + 1);
    } else {
        draw_runs(pen, major, minor);
    }
}

void ellipse(Frame& dest, double x, double y, double radius, int color, int fill_color, double semiminor,
             double angle) {
    const ClipState& clip = clip_to(dest);
    // From here on a pixel is a unit square, and the curve runs round the outside of the outline.
    const double center_x = x + 0.5;
    const double center_y = y + 0.5;
    const double a = radius + 0.5;
    const double b = semiminor == 0 ? a : semiminor + 0.5;
    const Conic conic(a, b, angle);

    const int center_row = Conic::to_pixel(std::floor(center_y));
    const int reach = Conic::to_pixel(std::nearbyint(std::max(a, b) + 1));
    const int last_row = std::min(center_row + reach, clip.clipb + 1);
    std::optional<Span> above;
    for (int row = std::max(center_row - reach, clip.clipt - 1); row <= last_row; ++row) {
        std::optional<Span> span = conic.span_at(center_row - row + std::fmod(center_y, 1.0) - 0.5, center_x);
        if (!above) {
            if (!span) continue;
            // Even a tip too thin to hold a pixel's centre starts the outline: the next row closes it.
            fill_span(dest, row, *span, color);
        } else {
            // A sliver too thin to hold a pixel's centre still gets a pixel, which keeps the outline unbroken.
            span = span ? Span{span->left, std::max(span->left, span->right)} : Span{above->left, above->left - 1};
            draw_ellipse_row(dest, row, *span, *above, color, fill_color);
        }
        above = span;
    }
}

}  // namespace zyr
