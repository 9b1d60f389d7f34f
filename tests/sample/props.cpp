/*
 * Draws the scenery, either by reading letter sketches or by filling, shading and painting shapes
 * on a blank picture. Pictures are built from back to front, so later calls cover earlier ones and
 * their order decides what is seen. Brushes get positions counted from the corner of their own
 * area and return 0 where nothing is to be drawn. Most pictures end in outlined(), which adds a
 * pixel on every side, so the sizes worked with here are two smaller than the finished ones.
 */
#include "sample/props.h"

#include <cstdlib>

namespace zyr::sample {
namespace {

// clang-format off
const Rows Flowers =    {"...w..............",
                         "..wyw.......p.....",
                         "...w.......pyp....",
                         "...G........p.....",
                         "..GG........G.....",
                         "............GG....",
                         ".......y..........",
                         "......yry.........",
                         ".......y.......w..",
                         ".p.....G......wyw.",
                         "pyp....GG......w..",
                         ".p.............G..",
                         ".G................",
                         "..................",
                         ".................."};
const Rows HalfBarrel = {"..OOOO",
                         ".Ooooo",
                         ".Ooooo",
                         ".oOOOO",
                         "MooOoo",
                         "OMmmmm",
                         "OooOoo",
                         "OooOoo",
                         "OooOoo",
                         "MooOoo",
                         ".Mmmmm",
                         ".OoOoo",
                         "..OOOO"};
const Rows Window =     {"OOOOOOOOOO",
                         "O**yOO*yyO",
                         "O*yyOOyyyO",
                         "OOOOOOOOOO",
                         "OyyyOOyyYO",
                         "OyyYOOyYYO",
                         "OpgrgwgpgO",
                         "oooooooooo"};
// Left half only; symmetric() makes it 14 wide. It is 17 rows high, and both users place it so
// that it ends on the bottom of their picture: 41 + 17 = 58 in house() and 79 + 17 = 96 in the
// lighthouse. Adding a row means moving it up in both.
const Rows HalfDoor =   {"...OOOO",
                         ".OOoooO",
                         ".OooooO",
                         "OoOoyyy",
                         "OoOoy**",
                         "OoOoyyy",
                         "OoOoooO",
                         "OoOoooO",
                         "OoOoooO",
                         "OoOoooO",
                         "OoOoooO",
                         "OoOoooO",
                         "OoOoooO",
                         "OoOoooO",
                         "OOOOOOO",
                         "mmmmmmm",
                         "MMMMMMM"};
const Rows InnSign =    {"OOOOOOOOOOOOOOOOO",
                         "OwwwOwOOwOwOOwOOO",
                         "OOwOOwwOwOwwOwOyO",
                         "OOwOOwOwwOwOwwOyO",
                         "OwwwOwOOwOwOOwOOO",
                         "OOOOOOOOOOOOOOOOO"};
const Rows Crystals =   {"......w.......",
                         ".....wtT......",
                         ".....wtT......",
                         "....wttTT...w.",
                         "....wttTT..wtT",
                         ".w..wttTT..wtT",
                         "wtT.wttTT.wtTT",
                         "wtT.wttTT.wtT.",
                         "wttTwttTTwttT.",
                         ".wtTwttTTwtTT.",
                         ".wttTttTTttT..",
                         "..ttTttTTtTT..",
                         "..TTTTTTTTT..."};
const Rows Toadstools = {"..ppp........",
                         ".pwppp.......",
                         "ppppwpP......",
                         "PPPPPPP..pp..",
                         "..wW....pwpP.",
                         "..wW....PPPP.",
                         "..wW.....wW..",
                         ".........wW.."};
// stall() counts on these five rows: drawn at 22, the pot ends on row 26, just above the counter
// that starts at 27.
const Rows Teapot =     {"...b......",
                         "b.bbb.B...",
                         ".bwbbB.B..",
                         ".bbbbBB.ww",
                         "..BBB...wW"};
// clang-format on

// Shades of bricks or shingles, in courses that are offset by half a length.
int masonry(XYPair at, XYPair brick, int shade) {
    const int course = at.y / brick.y;
    // Odd courses move by 1 * 6 / 2 = 3 for bricks 6 wide, so x = 3 becomes 6 and is a joint
    // there, while even courses have theirs at 0 and 6. The multiplication must come first, as 1 /
    // 2 would be 0.
    const int along = at.x + course % 2 * brick.x / 2;
    if (at.y % brick.y == brick.y - 1 || along % brick.x == 0) return shade - 1;
    // The noise is asked about the brick and its course, not the pixel, so a brick is lighter as a
    // whole or not at all.
    return noise({along / brick.x, course}) < 25 ? shade + 1 : shade;
}

void paint_roof(Drawing& picture, Hue hue) {
    constexpr int Height = 28;
    const int width = picture.size().x;
    paint(picture, {0, 5, width, Height}, [=](XYPair at) {
        // The sides slope by one pixel in four rows: the top row loses 27 / 4 = 6 pixels on either
        // side and the bottom four rows none. The result is the distance from the slanted edge,
        // and is negative outside the roof.
        const int from_edge = std::min(at.x, width - 1 - at.x) - (Height - 1 - at.y) / 4;
        if (from_edge < 0) return 0;
        if (at.y >= Height - 2) return tone(hue, 1);
        return tone(hue, from_edge < 2 || at.y < 2 ? 5 : masonry(at, {6, 4}, at.y < Height / 2 ? 4 : 3));
    });
    // The chimney comes after the roof to stand in front of it. It begins five rows above the roof
    // and overlaps its first six.
    paint(picture, {width - 20, 0, 7, 11}, [](XYPair at) {
        return tone(Stone, at.y < 2 ? 6 : masonry(at, {4, 3}, 4));
    });
}

void paint_tower(Drawing& picture) {
    constexpr int Height = 68;
    paint(picture, {0, 28, 38, Height}, [](XYPair at) {
        // Half the width, from 9 at the top to 9 + 67 / 9 = 16 at the foot.
        const int radius = 9 + at.y / 9;
        const int across = at.x - 19;
        if (across < -radius || across >= radius) return 0;
        // The wall is brightest a third of the radius left of the middle. With a radius of 9,
        // across = -3 gives no shadow, the left edge 6 * 3 / 9 = 2 shades and the right edge 11 *
        // 3 / 9 = 3.
        const int shadow = std::abs(across + radius / 3) * 3 / radius;
        // Bends the stripes so that the wall looks round: 15 pixels from the middle, 225 / 70 = 3
        // is added, and a stripe begins three rows higher there.
        const int ring = at.y + across * across / 70;
        if (at.y >= Height - 8) return tone(Stone, masonry(at, {6, 4}, 5) - shadow);
        return ring / 13 % 2 == 0 ? tone(Cream, 7 - shadow) : tone(Red, 5 - shadow);
    });
    for (const int y : {44, 60}) picture.fill({17, y, 4, 6}, tone(Night, 3));
    picture.draw(symmetric(sketch(HalfDoor)), {12, 79});
}

}  // namespace

Drawing tree() {
    Drawing picture(XYPair{24, 32});
    picture.fill({10, 20, 5, 11}, tone(Wood, 2)).fill({10, 24, 2, 7}, tone(Wood, 4)).fill({8, 30, 9, 1}, tone(Wood, 2));
    ball(picture, {12, 18}, {8, 6}, Leaf, 1, 3);
    ball(picture, {17, 15}, {6, 6}, Leaf, 2, 5);
    ball(picture, {6, 15}, {6, 6}, Leaf, 2, 6);
    ball(picture, {12, 8}, {8, 8}, Leaf, 3, 7);
    paint(picture, {0, 0, 24, 21}, [&](XYPair at) {
        // Only leaf shades 2 to 7 are speckled. That spares the trunk, and keeps a darkened pixel
        // from reaching shade 0, which is the outline's. The area starts at the picture's corner,
        // so `at` also serves to read the picture.
        const bool leafy = picture.at(at) > tone(Leaf, 1) && picture.at(at) <= tone(Leaf, 7);
        return leafy && noise({at.x / 2, at.y}) < 16 ? picture.at(at) - 1 : 0;
    });
    return outlined(picture, tone(Leaf, 0));
}

Drawing flowers() {
    return sketch(Flowers);
}

Drawing boulder() {
    Drawing picture(XYPair{17, 14});
    ball(picture, {7, 6}, {7, 6}, Stone, 2, 6);
    ball(picture, {13, 9}, {3, 3}, Stone, 2, 5);
    return outlined(picture, tone(Stone, 0));
}

Drawing barrel() {
    return outlined(symmetric(sketch(HalfBarrel)));
}

Drawing pier() {
    Drawing picture(TilePixels);
    paint(picture, {0, 2, TileSize, 15}, [](XYPair at) {
        // Planks are five pixels wide with the last column as the gap, and their shades alternate
        // between 5 and 6. The two bottom rows are the dark front edge.
        return tone(Wood, at.y >= 13 ? 2 : at.x % 5 == 4 ? 3 : 5 + at.x / 5 % 2);
    });
    for (const int y : {0, 14}) picture.fill({15, y, 3, 6}, tone(Wood, 2)).fill({15, y, 3, 2}, tone(Wood, 7));
    return picture;
}

Drawing house(int tiles, int door, Hue roof) {
    // The outline gives back the two pixels, so the finished house is exactly `tiles` tiles wide.
    const int width = tiles * TileSize - 2;
    Drawing picture(XYPair{width, 58});
    paint(picture, {2, 33, width - 4, 25}, [=](XYPair at) {
        if (at.y >= 20) return tone(Stone, masonry(at, {6, 3}, 4));
        if (at.x < 2 || at.x >= width - 6 || at.y == 4) return tone(Wood, 3);
        return tone(Cream, at.y < 3 ? 3 : noise(at) < 8 ? 5 : 6);
    });
    paint_roof(picture, roof);
    for (int tile = 0; tile < tiles; ++tile) {
        if (tile == door) {
            picture.draw(symmetric(sketch(HalfDoor)), {tile * TileSize + 2, 41});
        } else {
            // Windows shift towards the door: right by 7 when they are left of it, and by only 1
            // when they are past it.
            picture.draw(sketch(Window), {tile * TileSize + (tile < door ? 7 : 1), 41});
        }
    }
    return outlined(picture);
}

Drawing inn() {
    // The house is already outlined here, which has moved its door down to row 42. The outlined
    // sign is 8 high and ends on row 39, clear of the door.
    return house(4, 2, Red).draw(outlined(sketch(InnSign)), {41, 32});
}

Drawing stall() {
    Drawing picture(XYPair{56, 37});
    for (const int x : {2, 52}) picture.fill({x, 12, 2, 25}, tone(Wood, 3));
    paint(picture, {2, 27, 52, 10}, [](XYPair at) { return tone(Wood, at.y < 2 ? 6 : masonry(at, {26, 4}, 4)); });
    paint(picture, {0, 0, 56, 16}, [](XYPair at) {
        // Cuts the hem into scallops, one to a stripe: row 14 keeps columns 1 to 5 of the seven,
        // and row 15 only 2 to 4.
        if (at.y >= 14 && (at.x % 7 < at.y - 13 || at.x % 7 > 19 - at.y)) return 0;
        const int shadow = at.y >= 11 ? 2 : 0;
        return at.x / 7 % 2 == 0 ? tone(Teal, 4 - shadow) : tone(Cream, 7 - shadow);
    });
    for (const int x : {9, 14, 19}) ball(picture, {x, 25}, {2, 2}, Red, 3, 6);
    for (const int x : {42, 47}) ball(picture, {x, 25}, {2, 2}, Gold, 3, 6);
    return outlined(picture.draw(sketch(Teapot), {26, 22}));
}

Drawing lighthouse(bool lit) {
    Drawing picture(XYPair{38, 96});
    paint_tower(picture);
    ball(picture, {19, 12}, {9, 8}, Red, 2, 5);
    oval(picture, {19, 2}, {1, 2}, tone(Gold, 5));
    // The lantern room covers the lower half of the dome. Its 17 columns put the bars at 0, 8 and
    // 16, and the unlit glass gets a diagonal glint instead of gold.
    paint(picture, {11, 12, 17, 13}, [=](XYPair at) {
        if (at.x % 8 == 0 || at.y == 0) return tone(Stone, 1);
        return lit ? tone(Gold, 7) : tone(Night, (at.x + at.y) % 8 < 2 ? 6 : 3);
    });
    picture.fill({9, 12, 21, 2}, tone(Red, 1));
    paint(picture, {6, 21, 27, 8}, [](XYPair at) {
        if (at.y >= 5) return tone(Stone, 9 - at.y);
        return at.y == 0 || at.x % 5 == 0 || at.x == 26 ? tone(Stone, 6) : 0;
    });
    return outlined(picture);
}

Drawing cave_mouth() {
    Drawing picture(XYPair{58, 54});
    ball(picture, {30, 24}, {19, 23}, Rock, 3, 7);
    ball(picture, {13, 40}, {13, 20}, Rock, 3, 7);
    ball(picture, {45, 42}, {12, 20}, Rock, 2, 6);
    ball(picture, {29, 46}, {16, 20}, Rock, 3, 7);
    paint(picture, {0, 0, 58, 54}, [&](XYPair at) {
        // Darkens the rock in patches of 4 by 2 pixels. Empty pixels are left out, since 0 - 1 is
        // no colour. The opening is drawn afterwards and so stays plain.
        return picture.at(at) != 0 && noise({at.x / 4, at.y / 2}) < 14 ? picture.at(at) - 1 : 0;
    });
    oval(picture, {29, 50}, {10, 17}, tone(Rock, 2));
    oval(picture, {29, 51}, {8, 16}, Ink);
    return outlined(picture.draw(crystals(), {42, 40}));
}

Drawing bed() {
    Drawing picture(XYPair{18, 32});
    picture.fill({0, 0, 18, 32}, tone(Wood, 3)).fill({1, 1, 16, 2}, tone(Wood, 6)).fill({1, 5, 16, 10}, tone(Cream, 5));
    oval(picture, {9, 8}, {6, 2}, White);
    paint(picture, {1, 14, 16, 15},
          [](XYPair at) { return (at.x / 4 + at.y / 4) % 2 == 0 ? tone(Blue, 4) : tone(Blue, 6); });
    return outlined(picture);
}

Drawing table() {
    Drawing picture(XYPair{19, 18});
    picture.fill({3, 10, 2, 8}, tone(Wood, 2)).fill({14, 10, 2, 8}, tone(Wood, 2));
    // The same oval two pixels higher covers all but the lower rim of this one, which remains as
    // the table's edge.
    oval(picture, {9, 8}, {9, 5}, tone(Cream, 4));
    oval(picture, {9, 6}, {9, 5}, tone(Cream, 6));
    return outlined(picture.draw(sketch(Teapot), {4, 3}));
}

Drawing hearth() {
    Drawing picture = painted({36, 36}, [](XYPair at) {
        return at.y < 12 && (at.x < 6 || at.x >= 30) ? 0 : tone(Stone, masonry(at, {7, 4}, 4));
    });
    picture.fill({0, 12, 36, 3}, tone(Wood, 5));
    oval(picture, {18, 32}, {11, 13}, Ink);
    // The tall flame at 18 comes last, in front of the two low ones.
    for (const int x : {13, 23, 18}) ball(picture, {x, 32}, {3, x == 18 ? 8 : 4}, Gold, 3, 7);
    return outlined(picture.fill({10, 34, 17, 2}, tone(Wood, 2)));
}

Drawing crystals() {
    return outlined(sketch(Crystals), tone(Teal, 0));
}

Drawing toadstools() {
    return outlined(sketch(Toadstools));
}

}  // namespace zyr::sample
