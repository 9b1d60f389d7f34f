// Integer points, sizes and rectangles.
#pragma once

namespace zyr {

// A point, an offset or a size.
struct XYPair {
    // Both members default to 0, so XYPair{} is the origin, and adding or subtracting it changes
    // nothing.
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(XYPair, XYPair) = default;
    friend constexpr XYPair operator+(XYPair a, XYPair b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr XYPair operator-(XYPair a, XYPair b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr XYPair operator-(XYPair a) { return {-a.x, -a.y}; }
    friend constexpr XYPair operator*(XYPair a, int factor) { return {a.x * factor, a.y * factor}; }
    // Each part is cut towards zero, not rounded down: {-3, 3} / 2 gives {-1, 1}. The divisor must
    // not be 0.
    friend constexpr XYPair operator/(XYPair a, int divisor) { return {a.x / divisor, a.y / divisor}; }
    constexpr XYPair& operator+=(XYPair other) { return *this = *this + other; }
    constexpr XYPair& operator-=(XYPair other) { return *this = *this - other; }
};

// Holds a corner and a size, so moving it changes x and y alone.
struct RectType {
    int x = 0;
    int y = 0;
    int wide = 0;
    int high = 0;

    friend constexpr bool operator==(RectType, RectType) = default;
    constexpr XYPair top_left() const { return {x, y}; }
    constexpr XYPair size() const { return {wide, high}; }
};

}  // namespace zyr
