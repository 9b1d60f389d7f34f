/*
 * Builds the palette and offers the tools with which pictures are drawn. Shapes and textures are
 * brushes, functions from a position to a colour number, and paint applies them pixel by pixel,
 * where 0 means that nothing is painted. Pictures hold numbers of the master palette until
 * add_sprites translates them to the small palette of a sprite set.
 */
#include "sample/paint.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace zyr::sample {
namespace {

// Three colours define a hue, and shade_of fills in the shades between them.
struct Ramp {
    std::uint32_t darkest;
    std::uint32_t middle;
    std::uint32_t lightest;
};

// In the order of Hue.
constexpr Ramp Ramps[] = {
    {0x0D0B1E, 0x2E2A5E, 0x6A62A8}, {0x2A2C3C, 0x80869A, 0xDCE0E6}, {0x161222, 0x54466A, 0xA898B4},
    {0x1E4A32, 0x5AA846, 0xB4DC70}, {0x0E2A2A, 0x2E7A44, 0x8CCB5E}, {0x0E1E4A, 0x2C78B8, 0xBDEBF2},
    {0x6A4A34, 0xD2AE72, 0xF8ECC0}, {0x2A1618, 0x8E5A34, 0xDCA868}, {0x3A1020, 0xC63E3A, 0xFFA888},
    {0x6A300E, 0xF4A82C, 0xFFF8C0}, {0x5A2E2A, 0xE09C78, 0xFFE4C8}, {0x22123E, 0x8652B8, 0xE4C8F8},
    {0x0A2E3A, 0x2CB4A8, 0xD0FFF0}, {0x42183E, 0xDC6488, 0xFFD4CC}, {0x5A4E52, 0xCEC0AC, 0xFFFDF4},
    {0x141A48, 0x4468CC, 0xB8D4FF},
};

// These are palette numbers rather than RGB values, so a change to a ramp also changes the menus.
constexpr std::pair<UiColor, int> InterfaceColors[] = {
    {UiColor::Background, Ink},
    {UiColor::MenuItem, tone(Stone, 6)},
    {UiColor::DisabledItem, tone(Stone, 3)},
    {UiColor::SelectedItem, tone(Gold, 5)},
    {UiColor::SelectedItem2, tone(Gold, 6)},
    {UiColor::SelectedDisabled, tone(Gold, 2)},
    {UiColor::SelectedDisabled2, tone(Gold, 3)},
    {UiColor::Highlight, tone(Blue, 2)},
    {UiColor::Highlight2, tone(Teal, 1)},
    {UiColor::ReadyMeter, tone(Blue, 3)},
    {UiColor::ReadyMeterFull, tone(Gold, 2)},
    {UiColor::HealthMeter, tone(Grass, 2)},
    {UiColor::HealthMeter2, tone(Grass, 4)},
    {UiColor::Text, White},
    {UiColor::Outline, Ink},
    {UiColor::Description, tone(Teal, 6)},
    {UiColor::Money, tone(Gold, 6)},
    {UiColor::Shadow, Ink},
};

RGBColor blend(std::uint32_t from, std::uint32_t to, int step, int steps) {
    const RGBColor a = RGBColor::from_col(from);
    const RGBColor b = RGBColor::from_col(to);
    // Multiplying before dividing keeps the steps even in whole numbers. Going from 13 to 46, step
    // 1 of 4 gives 13 + 33 / 4 = 21.
    const auto mix = [=](int first, int last) { return first + (last - first) * step / steps; };
    return RGBColor::rgb(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b));
}

RGBColor shade_of(const Ramp& ramp, int shade) {
    // The ramp bends at its middle colour. With 8 shades, shade 4 is the middle one and shade 6
    // lies two thirds of the way from there to the lightest.
    constexpr int Middle = ShadesPerHue / 2;
    return shade <= Middle ? blend(ramp.darkest, ramp.middle, shade, Middle)
                           : blend(ramp.middle, ramp.lightest, shade - Middle, ShadesPerHue - 1 - Middle);
}

void set_interface_colors(UiColors& colors) {
    constexpr std::array BoxHues = {Night, Teal, Rose, Violet};
    for (const auto& [slot, color] : InterfaceColors) colors[slot] = color;
    for (int style = 0; style < BoxStyleCount; ++style) {
        // The hues start over when there are more styles than hues. Night boxes get a lighter fill
        // and a sandy edge, and the others use their own hue for both.
        const Hue hue = BoxHues[style % BoxHues.size()];
        colors[box_fill_slot(style)] = tone(hue, hue == Night ? 3 : 0);
        colors[box_edge_slot(style)] = hue == Night ? tone(Sand, 4) : tone(hue, 3);
    }
    // The slots of the save screen have the last style, and must differ from the chosen one.
    colors[box_fill_slot(BoxStyleCount - 1)] = tone(Night, 1);
    colors[box_edge_slot(BoxStyleCount - 1)] = tone(Night, 5);
}

void paint_oval(Drawing& picture, XYPair centre, XYPair radii, const Brush& brush) {
    // The box has an odd width and height, so there is a pixel in the very middle. The brush
    // counts from the box's corner, which puts the centre at radii.
    const XYPair corner = centre - radii;
    paint(picture, {corner.x, corner.y, 2 * radii.x + 1, 2 * radii.y + 1},
          [&](XYPair at) { return oval_distance(at, radii, radii) <= 1 ? brush(at) : 0; });
}

}  // namespace

void add_palette(GameBuilder& game) {
    game.master_palette(0, [](GamePalette& palette) {
        // The numbers run on from hue to hue and from dark to light, so moving a ramp recolours
        // everything drawn in the hues concerned.
        int color = FirstTone;
        for (const Ramp& ramp : Ramps) {
            for (int shade = 0; shade < ShadesPerHue; ++shade) palette.colors[color++] = shade_of(ramp, shade);
        }
        set_interface_colors(palette.interface);
    });
}

void add_sprites(GameBuilder& game, SpriteKind kind, int id, const std::vector<Drawing>& frames) {
    SpriteColors colors{};
    // Slot 0 stays reserved for the empty colour 0. The others are given out as colours turn up,
    // in one table for all frames, because the whole set shares a palette.
    int used = 1;
    const auto index_of = [&](int color) {
        const auto index = static_cast<int>(std::find(colors.begin(), colors.begin() + used, color) - colors.begin());
        // The table is full and the colour is not in it. This has to be checked before the line
        // that stores a new colour, which would write past the end.
        if (index == std::ssize(colors))
            throw std::length_error("sprite set " + std::to_string(id) + " has too many colours");
        if (index == used) colors[used++] = color;
        return index;
    };
    std::vector<Drawing> indexed;
    for (const Drawing& frame : frames) {
        const Drawing full = frame.standing_in(sprite_sizes[kind].size);
        indexed.push_back(painted(full.size(), [&](XYPair at) { return index_of(full.at(at)); }));
    }
    const int palette = game.content.sprite_palettes.last() + 1;
    game.sprite_palette(palette, colors).sprites(kind, id, indexed, palette);
}

Drawing sketch(const Rows& rows, Legend more_colors) {
    // Merging keeps entries that are already there, so a symbol that the caller defines wins over
    // the common meaning below.
    more_colors.merge(Legend{
        {'#', Ink},
        {'*', tone(Gold, 7)},
        {'w', White},
        {'W', tone(Cream, 4)},
        {'s', tone(Skin, 6)},
        {'S', tone(Skin, 4)},
        {'r', tone(Red, 4)},
        {'R', tone(Red, 2)},
        {'y', tone(Gold, 5)},
        {'Y', tone(Gold, 3)},
        {'g', tone(Grass, 5)},
        {'G', tone(Grass, 2)},
        {'b', tone(Blue, 5)},
        {'B', tone(Blue, 3)},
        {'o', tone(Wood, 5)},
        {'O', tone(Wood, 3)},
        {'m', tone(Stone, 6)},
        {'M', tone(Stone, 4)},
        {'p', tone(Rose, 5)},
        {'P', tone(Rose, 3)},
        {'v', tone(Violet, 5)},
        {'V', tone(Violet, 3)},
        {'t', tone(Teal, 5)},
        {'T', tone(Teal, 3)},
    });
    return Drawing(rows, more_colors);
}

Drawing painted(XYPair size, const Brush& brush) {
    Drawing picture(size);
    paint(picture, {0, 0, size.x, size.y}, brush);
    return picture;
}

void paint(Drawing& picture, RectType area, const Brush& brush) {
    for (int y = 0; y < area.high; ++y) {
        for (int x = 0; x < area.wide; ++x) {
            // The brush sees positions relative to the area's corner. A 0 leaves the old pixel as
            // it is, so painting can cover but never erase.
            if (const int color = brush({x, y})) picture.set({area.x + x, area.y + y}, color);
        }
    }
}

void oval(Drawing& picture, XYPair centre, XYPair radii, int color) {
    paint_oval(picture, centre, radii, [=](XYPair /*at*/) { return color; });
}

void ball(Drawing& picture, XYPair centre, XYPair radii, Hue hue, int darkest, int lightest) {
    paint_oval(picture, centre, radii, [=](XYPair at) {
        // The highlight lies up and to the left of the centre. With radii of 6 and shades 2 to 6,
        // the pixel at (4, 4) gets 6, the centre 5 and the lower right rim 2.
        const double from_highlight = oval_distance(at, radii * 2 / 3, radii * 3 / 2);
        return tone(hue, std::max(darkest, lightest - static_cast<int>(from_highlight * (lightest - darkest + 1))));
    });
}

void stroke(Drawing& picture, XYPair from, XYPair to, int radius, int color) {
    const XYPair way = to - from;
    // One disc for every pixel along the longer side leaves no gaps. The 1 prevents a division by
    // zero when both ends are the same point.
    const int steps = std::max({std::abs(way.x), std::abs(way.y), 1});
    for (int step = 0; step <= steps; ++step) oval(picture, from + way * step / steps, {radius, radius}, color);
}

Drawing symmetric(const Drawing& half) {
    // The given half is the left one. Its last column appears twice in the middle, so the result
    // is always an even number of pixels wide.
    const XYPair size = half.size();
    return Drawing(XYPair{2 * size.x, size.y}).draw(half, {0, 0}).draw(half.mirrored(), {size.x, 0});
}

Drawing outlined(const Drawing& picture, int color) {
    const Drawing shadow = painted(picture.size(), [&](XYPair at) { return picture.at(at) != 0 ? color : 0; });
    Drawing result(picture.size() + XYPair{2, 2});
    // The shape is shifted by one pixel in four directions but not diagonally, so a single pixel
    // gets a plus around it and the corners stay open.
    for (const XYPair offset : {XYPair{1, 0}, XYPair{0, 1}, XYPair{2, 1}, XYPair{1, 2}}) result.draw(shadow, offset);
    return result.draw(picture, {1, 1});
}

// A quarter of a pixel takes the colour of the two neighbours that it touches, if they form a corner around it.
Drawing enlarged(const Drawing& picture) {
    return painted(picture.size() * 2, [&](XYPair at) {
        const XYPair source = at / 2;
        const XYPair across{at.x % 2 * 2 - 1, 0};
        const XYPair along{0, at.y % 2 * 2 - 1};
        const int beside = picture.at(source + across);
        // The last two tests protect small details. Without them a lone pixel surrounded by one
        // colour would lose all four quarters and vanish.
        const bool corner = beside == picture.at(source + along) && beside != picture.at(source - across) &&
                            beside != picture.at(source - along);
        return corner ? beside : picture.at(source);
    });
}

Drawing cropped(const Drawing& picture, RectType area) {
    return painted({area.wide, area.high}, [&](XYPair at) { return picture.at(at + XYPair{area.x, area.y}); });
}

Drawing framed(const Drawing& bust) {
    // The outline adds a pixel on each side, so the inside must be two smaller for the result to
    // fit the portrait's size.
    const XYPair inside = sprite_sizes[SpriteKind::Portrait].size - XYPair{2, 2};
    return outlined(Drawing(inside, tone(Night, 5)).draw(bust, {-1, 0}), White);
}

int noise(XYPair position, int seed) {
    std::uint32_t bits = 0;
    for (const int part : {position.x, position.y, seed, 0}) {
        // The same arguments give the same number each time, so pictures can be painted again
        // without change. The 1 is needed because zeros alone would leave the bits at 0, and the
        // final round of 0 mixes the seed in further.
        bits = (bits + static_cast<std::uint32_t>(part) + 1) * 0x9E3779B1U;
        bits ^= bits >> 15U;
    }
    return static_cast<int>(bits % 100);
}

int dithered(XYPair position, double level) {
    constexpr int Thresholds[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Adds between 0 and 15 sixteenths before rounding down, in a pattern that repeats every 4
    // pixels. A level of 2.25 becomes 3 on 4 pixels of 16 and 2 on the others.
    return static_cast<int>(std::floor(level + Thresholds[position.y & 3][position.x & 3] / 16.0));
}

int gradient(XYPair position, const std::vector<int>& colors, double fraction) {
    const int last = static_cast<int>(colors.size()) - 1;
    // With three colours and a fraction of 0.25 the level is 0.5, so half of the pixels take the
    // first colour and half the second. Fractions outside 0 to 1 end at the outer colours, and the
    // list must not be empty.
    return colors[std::clamp(dithered(position, fraction * last), 0, last)];
}

double oval_distance(XYPair position, XYPair centre, XYPair radii) {
    constexpr double Plumpness = 0.4;  // Without it the rim would end in single pixels.
    // At a radius of 3 the pixel at (3, 1) has a distance of 0.93 and still belongs to the oval,
    // so each end is three pixels wide. The addition also allows a radius of 0, which stroke can
    // use for thin lines.
    const double x = (position.x - centre.x) / (radii.x + Plumpness);
    const double y = (position.y - centre.y) / (radii.y + Plumpness);
    return std::sqrt(x * x + y * y);
}

}  // namespace zyr::sample
