// The sample game's colours and brushes. Everything is drawn in colours of the master palette; 0 is transparent.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "gamekit/gamebuilder.h"

namespace zyr::sample {

enum class Hue { Night, Stone, Rock, Grass, Leaf, Sea, Sand, Wood, Red, Gold, Skin, Violet, Teal, Rose, Cream, Blue };
using enum Hue;

constexpr int ShadesPerHue = 8;
constexpr int FirstTone = 16;  // The colours below it stay those of the built-in palette.

// Shade 0 is the darkest.
constexpr int tone(Hue hue, int shade) {
    return FirstTone + to_int(hue) * ShadesPerHue + std::clamp(shade, 0, ShadesPerHue - 1);
}

constexpr int Ink = tone(Night, 0);
constexpr int White = tone(Cream, 7);

void add_palette(GameBuilder& game);

// Gives the set a 16-colour palette of its own. Frames that are too small stand at the bottom of theirs.
void add_sprites(GameBuilder& game, SpriteKind kind, int id, const std::vector<Drawing>& frames);

// A small letter is a colour in the light and its capital the same in shadow; '#' is ink.
//     w white   s skin   r red    y yellow   g green   b blue
//     o oak     m metal  p pink   v violet   t teal    * flame white
Drawing sketch(const Rows& rows, Legend more_colors = {});

// Gives the colour of a pixel.
using Brush = std::function<int(XYPair)>;

Drawing painted(XYPair size, const Brush& brush);
// The brush is given positions from the corner of the area.
void paint(Drawing& picture, RectType area, const Brush& brush);

void oval(Drawing& picture, XYPair centre, XYPair radii, int color);
// An oval that is lit from the upper left.
void ball(Drawing& picture, XYPair centre, XYPair radii, Hue hue, int darkest, int lightest);
void stroke(Drawing& picture, XYPair from, XYPair to, int radius, int color);

// The left half and its mirror image.
Drawing symmetric(const Drawing& half);
// A pixel larger on every side.
Drawing outlined(const Drawing& picture, int color = Ink);
// Twice the size, with its diagonals smoothed.
Drawing enlarged(const Drawing& picture);
Drawing cropped(const Drawing& picture, RectType area);
// As a portrait: on a dark ground, inside a border.
Drawing framed(const Drawing& bust);

// From 0 to 99, and always the same for the same arguments.
int noise(XYPair position, int seed = 0);
// Rounds up or down in a fine pattern that averages `level`.
int dithered(XYPair position, double level);
// The colour that lies `fraction` of the way through the list.
int gradient(XYPair position, const std::vector<int>& colors, double fraction);
// 0 at the centre and 1 on the rim.
double oval_distance(XYPair position, XYPair centre, XYPair radii);

}  // namespace zyr::sample
