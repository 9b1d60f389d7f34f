// The full-screen pictures: the headland at dusk and by night, and the cave in which battles are fought.

#include <cmath>
#include <string_view>

#include "foundation/defaultfont.h"
#include "graphics/text.h"
#include "sample/contents.h"
#include "sample/creatures.h"
#include "sample/props.h"

namespace zyr::sample {
namespace {

// Computes the title, cave and ending pictures pixel by pixel and hands them to the GameBuilder
// under their Backdrop numbers. Title and ending both start from sky_and_sea and share
// paint_headland, while the cave is painted by itself. Layers go down from back to front, as later
// ones cover earlier ones: sky and sea, then disc or beam, then land, with lettering or boats
// last. Horizon and Lamp tie the layers together, so the light follows when LighthouseCorner
// moves.
constexpr int Horizon = 138;
constexpr XYPair LighthouseCorner{246, 38};
constexpr XYPair Lamp = LighthouseCorner + XYPair{20, 19};

// A skyline that wanders between 0 and `height`, with a new aim every `span` pixels.
int ridge(int x, int span, int height, int seed) {
    const int from = noise({x / span, 0}, seed);
    const int to = noise({x / span + 1, 0}, seed);
    // Blends in whole numbers from one aim to the next, with noise read as a percentage. For x =
    // 7, span 5, height 9 and aims of 40 and 80, (200 + 40 * 2) * 9 / 500 gives 5.
    return (from * span + (to - from) * (x % span)) * height / (100 * span);
}

// In the built-in font.
Drawing lettering(std::string_view text, int color) {
    return painted({GlyphSize * static_cast<int>(text.size()), GlyphSize}, [=](XYPair at) {
        // Counts pixel columns through the whole font, starting from the character's code, so the
        // text has to be plain ASCII. An entry of font_data packs two columns, the odd one in the
        // higher bits, with the top row in the lowest bit of each.
        const int column = text[at.x / GlyphSize] * GlyphSize + at.x % GlyphSize;
        return (font_data[column / 2] >> (column % 2 * GlyphSize + at.y) & 1) != 0 ? color : 0;
    });
}

// The letters serve only as a mask, so the colour they were drawn in is lost. On 16 rows the gold
// falls from shade 7 at the top to 7 - 15 * 5 / 16 = 3 at the bottom.
Drawing gilded(const Drawing& letters) {
    const Drawing gold = painted(letters.size(), [&](XYPair at) {
        return letters.at(at) == 0 ? 0 : tone(Gold, 7 - at.y * 5 / letters.size().y);
    });
    return outlined(outlined(gold, tone(Red, 1)));
}

void draw_centred(Drawing& picture, const Drawing& part, XYPair centre) {
    picture.draw(part, centre - part.size() / 2);
}

// The sea mirrors the sky, broken up by waves.
Drawing sky_and_sea(const std::vector<int>& sky, int starry_rows) {
    return painted(ScreenPixels, [&](XYPair at) {
        if (at.y < Horizon) {
            // The limit falls from 50 in the top row to 0 at starry_rows, so stars thin out
            // downwards: with 90 starry rows it is 25 in row 45.
            const bool star = noise(at) == 0 && noise(at, 1) < 50 * (starry_rows - at.y) / starry_rows;
            return star ? tone(Blue, 5 + noise(at, 2) / 34) : gradient(at, sky, 1.0 * at.y / Horizon);
        }
        const int depth = at.y - Horizon;
        // Streaks are 6 pixels wide at the horizon and 16 at depth 40, and noise shifts the rows
        // against one another so that the streaks do not line up.
        const int wave = noise({(at.x + noise({0, at.y})) / (6 + depth / 4), at.y});
        // The fixed position gives one colour to a whole streak. With a wave of 50 the reflection
        // runs from 0.8 of the way through the sky's colours at the horizon back to 0.4 at depth
        // 40.
        return gradient({0, 0}, sky, 0.8 - depth / 100.0 + (wave - 50) / 420.0);
    });
}

void paint_headland(Drawing& picture, bool lit) {
    paint(picture, {0, Horizon - 16, 110, 17}, [](XYPair at) {
        const int height = std::min(at.x - 20, 100 - at.x) / 3 + ridge(at.x, 6, 5, 4);
        return 16 - at.y < height ? tone(Night, 3) : 0;
    });
    paint(picture, {0, 0, ScreenPixels.x, ScreenPixels.y}, [](XYPair at) {
        const int top = 128 + (at.x - 275) * (at.x - 275) / 420 + ridge(at.x, 5, 3, 1);
        // The edge moves one pixel left for every two rows down, from 214 in row 130 to 194 in row
        // 170, before ridge roughens it.
        const int cliff = 214 - (at.y - 130) / 2 + ridge(at.y, 5, 9, 2);
        if (at.y < top || at.x < cliff) return 0;
        const int turf = 9 + ridge(at.x, 4, 7, 3);
        if (at.y < top + turf) return tone(Leaf, dithered(at, 3.2 - (at.y - top) / 6.0));
        const int crag = noise({(at.x + at.y / 3) / 7, (at.y + noise({at.x / 7, 0})) / 12}) / 40;
        return tone(Rock, at.x < cliff + 3 ? 4 : dithered(at, 1.6 + crag - (at.y - top) / 36.0));
    });
    picture.draw(tree(), {290, 102}).draw(lighthouse(lit), LighthouseCorner).draw(boulder(), {226, 124});
}

Drawing title_picture() {
    Drawing picture = sky_and_sea({tone(Night, 1), tone(Night, 3), tone(Night, 5), tone(Violet, 3), tone(Rose, 3),
                                   tone(Rose, 4), tone(Red, 6), tone(Gold, 5)},
                                  90);
    paint(picture, {128, Horizon - 16, 41, 16}, [](XYPair at) {
        return oval_distance(at, {20, 19}, {18, 18}) <= 1 ? tone(Gold, 7) : 0;
    });
    paint(picture, {108, Horizon, 80, 40}, [](XYPair at) {
        const bool glitter = at.y % 2 == 0 && std::abs(at.x - 40 + noise({0, at.y}) / 10 - 5) < 16 - at.y / 3;
        return glitter ? tone(Gold, 6 - at.y / 14) : 0;
    });
    paint_headland(picture, false);
    picture.draw(great_moth(), {14, 86}).draw(flame(), {48, 126});

    draw_centred(picture, gilded(enlarged(lettering("The Moth", White))), {124, 19});
    draw_centred(picture, outlined(lettering("and the", tone(Rose, 7))), {124, 37});
    draw_centred(picture, gilded(enlarged(enlarged(lettering("Lantern", White)))), {124, 62});
    draw_centred(picture, outlined(lettering("Press Enter", White)), {136, 188});
    return picture;
}

void paint_beam(Drawing& picture) {
    const std::vector<int> glow = {0, tone(Night, 7), tone(Sand, 3), tone(Gold, 6), tone(Gold, 7)};
    paint(picture, {0, 0, ScreenPixels.x, Horizon}, [&](XYPair at) {
        const XYPair way = at - Lamp;
        const double reach = std::abs(way.x);
        // The axis tilts by one row in 14 columns, so 140 pixels to the left it lies 10 rows below
        // the lamp. There the beam reaches 25 pixels to either side of the axis and is 1.3 - 140 /
        // 300 = 0.83 strong along it.
        const double beam = (1 - std::abs(way.y + way.x / 14.0) / (5 + reach / 7)) * (1.3 - reach / 300);
        return gradient(at, glow, std::max(beam, 1.3 - 1.3 * oval_distance(at, Lamp, {26, 26})));
    });
}

Drawing ending_picture() {
    const Drawing boat = outlined(sketch({"....w.....", "...ww.....", "..wwww....", ".wwwwww...", "WWWWWWWW..",
                                          "....O...y.", "oooooooooo", ".OOOOOOOO."}));
    Drawing picture = sky_and_sea(
        {tone(Night, 0), tone(Night, 1), tone(Night, 2), tone(Blue, 0), tone(Blue, 1), tone(Blue, 2), tone(Blue, 3)},
        Horizon);
    paint_beam(picture);
    paint_headland(picture, true);
    picture.draw(boat, {112, 134}).draw(boat, {150, 138}).draw(enlarged(boat), {60, 136});
    return picture;
}

Drawing cave_picture() {
    constexpr int FloorTop = 84;
    Drawing picture = painted(ScreenPixels, [](XYPair at) {
        const double gloom = oval_distance(at, {160, 120}, {210, 100});
        // The tests run from near to far and the first that matches wins: floor, hanging rock,
        // standing rock, distant rock and last the glow behind them.
        if (at.y > FloorTop + ridge(at.x, 14, 7, 1)) {
            const int pebble = noise({at.x / 4, at.y / 2}) < 3 ? 1 : 0;
            return tone(Rock, dithered(at, 5.8 - 3.4 * gloom) - pebble);
        }
        if (at.y < 6 + ridge(at.x, 6, 40, 2)) return tone(Rock, 1);
        if (at.y > FloorTop + 6 - ridge(at.x, 8, 44, 3)) return tone(Rock, 2);
        if (at.y < 30 + ridge(at.x, 9, 36, 4)) return tone(Night, 3);
        return gradient(at, {tone(Night, 2), tone(Teal, 0), tone(Teal, 1), tone(Teal, 2)}, 1.0 * at.y / FloorTop);
    });
    for (const XYPair at : {XYPair{4, 66}, XYPair{176, 62}, XYPair{286, 166}}) picture.draw(enlarged(crystals()), at);
    for (const XYPair at : {XYPair{36, 82}, XYPair{204, 80}, XYPair{112, 76}}) picture.draw(crystals(), at);
    return picture.draw(enlarged(toadstools()), {10, 174}).draw(toadstools(), {150, 84});
}

}  // namespace

void add_backdrops(GameBuilder& game) {
    game.backdrop(Backdrop::Title, title_picture())
        .backdrop(Backdrop::Cave, cave_picture())
        .backdrop(Backdrop::Ending, ending_picture());
}

}  // namespace zyr::sample
