// The kinds of sprite that a game has, with the size and number of their frames.
#pragma once

#include <array>
#include <string_view>

#include "foundation/enumarray.h"
#include "foundation/geometry.h"

namespace zyr {

// The numbers are stored in slice files, and end the names of the sprite-set lumps.
enum class SpriteKind {
    Experimental = -1,
    Hero,
    SmallEnemy,
    MediumEnemy,
    LargeEnemy,
    Walkabout,
    Weapon,
    Attack,
    BoxBorder,
    Portrait,
    Backdrop,
    PixelArray,
};

constexpr bool is_sprite_kind(SpriteKind kind) {
    return kind >= SpriteKind::Experimental && kind <= SpriteKind::PixelArray;
}

// The kinds that have a sprite-set lump and are drawn through a 16-colour palette.
constexpr bool is_paletted_kind(SpriteKind kind) {
    return kind >= SpriteKind::Hero && kind <= SpriteKind::Portrait;
}

struct SpriteSize {
    std::string_view name;
    XYPair size;
    int frames = 0;
    int genmax = 0;         // The word of the general data that counts the records of this kind, or -1 for none.
    int genmax_offset = 0;  // Added to that word to give the highest record number.
};

struct SpriteSizeTable {
    std::array<SpriteSize, 12> rows;

    // The kind must pass is_sprite_kind().
    constexpr const SpriteSize& operator[](SpriteKind kind) const {
        return rows[to_int(kind) - to_int(SpriteKind::Experimental)];
    }
};

inline constexpr SpriteSizeTable sprite_sizes = {{{
    {"Experimental", {0, 0}, 1, -1},
    {"Hero", {32, 40}, 8, 26},
    {"Small Enemy", {34, 34}, 1, 27},
    {"Medium Enemy", {50, 50}, 1, 28},
    {"Large Enemy", {80, 80}, 1, 29},
    {"Walkabout", {20, 20}, 8, 30},
    {"Weapon", {24, 24}, 2, 31},
    {"Attack", {50, 50}, 3, 32},
    {"Box Border", {16, 16}, 16, 83},
    {"Portrait", {50, 50}, 1, 84},
    {"Backdrop", {320, 200}, 1, 100, -1},
    {"Pixel array", {0, 0}, 1, 0},
}}};

}  // namespace zyr
