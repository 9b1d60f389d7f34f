/*
 * Draws the built-in pictures from small grids of text and stretches them to the sizes that the
 * lumps need. Sprites use the letters of inks, which are positions in a sprite palette, while
 * tiles and the backdrop have legends of their own that name master palette colours directly.
 * default_sprites picks the frames for a kind, building figures from a body and a pair of legs,
 * and default_sprite_colors supplies the palettes that give the inks their colours.
 */
#include "gamekit/defaultart.h"

#include "graphics/tilemap.h"

namespace zyr {
namespace {

// Outline, skin, hair, cloth and its shade, boots, metal, white, gold.
const Legend& inks() {
    // The numbers are positions in the list that default_sprite_colors returns. 'o' is 4 and 'x'
    // is 5, the two entries that change from palette to palette. '.' needs no entry, since
    // value_of makes it 0, which draw treats as transparent.
    static const Legend legend = {{'#', 1}, {'s', 2}, {'h', 3}, {'o', 4}, {'x', 5},
                                  {'b', 6}, {'m', 7}, {'w', 8}, {'g', 9}};
    return legend;
}

Drawing sprite(const Rows& rows) {
    return Drawing(rows, inks());
}

Drawing doubled(const Drawing& drawing) {
    return drawing.scaled_to(drawing.size() * 2);
}

// clang-format off
Drawing facing_away() {
    // The three bodies are ten columns by eight rows, because walking puts two rows of legs below
    // them to make a square of ten.
    return sprite({"...hhhh...",
                   "..hhhhhh..",
                   "..hhhhhh..",
                   "...hhhh...",
                   "..oooooo..",
                   ".soooooos.",
                   "..xxxxxx..",
                   "..oooooo.."});
}

// There is no drawing that faces left; callers mirror this one.
Drawing facing_right() {
    return sprite({"...hhhh...",
                   "..hhhhhh..",
                   "..hhs#s...",
                   "...hsss...",
                   "...oooo...",
                   "...ooso...",
                   "...xxxg...",
                   "...oooo..."});
}

// Serves as the portrait too, where it is stretched without any legs.
Drawing facing_us() {
    return sprite({"...hhhh...",
                   "..hhhhhh..",
                   "..s#ss#s..",
                   "...ssss...",
                   "..oooooo..",
                   ".soooooos.",
                   "..xxggxx..",
                   "..oooooo.."});
}

// Stands in for every sprite kind that has no case of its own in default_sprites.
Drawing slime() {
    return sprite({"............",
                   "............",
                   ".....##.....",
                   "....#oo#....",
                   "..##oooo##..",
                   ".#owoooooo#.",
                   "#owooooooox#",
                   "#oooow#ow#x#",
                   "#oooo##o##x#",
                   "#xoooooooox#",
                   ".#xxxxxxxx#.",
                   "..########.."});
}

Drawing sword() {
    return sprite({"mw......",
                   "mmw.....",
                   ".mmw....",
                   "..mmw.g.",
                   "...mmg..",
                   "....gb..",
                   "...g..b.",
                   ".......g"});
}

// Seven pixels square, which is why the widths in attack_frames are multiples of 7.
Drawing spark() {
    return sprite({"...g...",
                   ".g.g.g.",
                   "..gwg..",
                   "ggwwwgg",
                   "..gwg..",
                   ".g.g.g.",
                   "...g..."});
}

// The order must match the numbers in DefaultTile, as a tile's place in this list becomes its
// number in the tileset. Grids of ten or five characters both divide the 20 pixels of a tile
// evenly, so each character becomes a block of 2 x 2 or 4 x 4 pixels. The spaces around the
// treetop become colour 0, unlike the '.' in these legends, which has a colour.
std::vector<Drawing> named_tiles() {
    return {
        Drawing({"..........", "..,.......", ".......'..", "..........", "..........",
                 "....'.....", "..........", "........,.", ".,........", ".........."},
                {{'.', 215}, {',', 214}, {'\'', 216}}),
        Drawing({"''''#'''''", "....#.....", "....#.....", "....#.....", "##########",
                 "'''''''''#", ".........#", ".........#", ".........#", "##########"},
                {{'.', 112}, {'\'', 128}, {'#', 64}}),
        Drawing({"..........", ".''.......", "'..'......", "..........", "..........",
                 "..........", "......''..", ".....'..'.", "..........", ".........."},
                {{'.', 246}, {'\'', 249}}),
        Drawing({".....", ".,...", ".....", "...,.", "....."}, {{'.', 10}, {',', 8}}),
        Drawing({"##########", "##......##", "#..,..,..#", "#..,..,..#", "#..,..,..#",
                 "#..,..,g.#", "#..,..,..#", "#..,..,..#", "#..,..,..#", "#..,..,..#"},
                {{'#', 64}, {'.', 229}, {',', 227}, {'g', 107}}),
        Drawing({"  ,,,,,,  ", " ,..''.., ", ",..'.....,", ",.'......,", ",........,",
                 ",......,.,", ",.....,..,", ",,......,,", " ,,....,, ", "  ,,,,,,  "},
                {{'.', 213}, {',', 210}, {'\'', 217}}),
        Drawing({".....", ".'...", "..,..", "...'.", ",...."}, {{'.', 88}, {',', 86}, {'\'', 13}}),
    };
}
// clang-format on

// A figure of 20 x 20 pixels in one of its two steps.
Drawing walking(const Drawing& body, bool stride) {
    const Drawing legs = stride ? sprite({"...x..x...", "..bb..bb.."}) : sprite({"...xxxx...", "...bbbb..."});
    // The body fills rows 0 to 7 and the legs rows 8 and 9; doubling then turns 10 x 10 into 20 x
    // 20.
    return doubled(Drawing(XYPair{10, 10}).draw(body, {0, 0}).draw(legs, {0, 8}));
}

// Gives two steps for each direction, in the order up, right, down, left. The order matters, since
// the frames are encoded in it.
std::vector<Drawing> walkabout_frames() {
    std::vector<Drawing> frames;
    for (const Drawing& body : {facing_away(), facing_right(), facing_us(), facing_right().mirrored()}) {
        frames.push_back(walking(body, false));
        frames.push_back(walking(body, true));
    }
    return frames;
}

// Standing, stepping, two of attack, casting, hurt, weak and dead.
std::vector<Drawing> hero_frames(XYPair size) {
    // Squashes the figure to the given height at full width and sets it on the bottom edge, with
    // transparent pixels above. If size.y is 40, the heights used below are 40, 36, 30 and 10, so
    // the weak hero sinks and the dead one lies almost flat.
    const auto pose = [&](const Drawing& body, bool stride, int height) {
        return walking(body, stride).scaled_to({size.x, height}).standing_in(size);
    };
    const Drawing left = facing_right().mirrored();
    return {
        pose(left, false, size.y),         pose(left, true, size.y),
        pose(facing_away(), true, size.y), pose(left, true, size.y - 4),
        pose(facing_us(), true, size.y),   pose(facing_right(), true, size.y),
        pose(left, false, size.y * 3 / 4), pose(facing_away(), false, size.y / 4),
    };
}

// The spark grows from frame to frame about the same centre, each of its pixels becoming a square
// of 2, 4 and then 6. In a frame of 50 x 50 the largest starts at (4, 4); in a frame smaller than
// the spark, draw cuts off what sticks out.
std::vector<Drawing> attack_frames(XYPair size) {
    std::vector<Drawing> frames;
    for (const int width : {14, 28, 42}) {
        const XYPair spark_size{width, width};
        frames.push_back(Drawing(size).draw(spark().scaled_to(spark_size), (size - spark_size) / 2));
    }
    return frames;
}

// The same stud for every corner and edge.
std::vector<Drawing> border_frames(const SpriteSize& kind) {
    const Drawing stud = sprite({"....", ".wg.", ".gb.", "...."}).scaled_to(kind.size);
    return std::vector<Drawing>(kind.frames, stud);
}

}  // namespace

Drawing default_tileset() {
    constexpr int EdgeColor = 17;
    std::vector<Drawing> tiles = named_tiles();
    // Starts after the named tiles, at 7. Tile 40 is filled with colour 40, inset by one pixel so
    // that EdgeColor shows all round.
    for (int tile = static_cast<int>(tiles.size()); tile < TilesPerTileset; ++tile) {
        tiles.push_back(Drawing(TilePixels, EdgeColor).fill({1, 1, TileSize - 2, TileSize - 2}, tile));
    }
    return tile_sheet(tiles);
}

Drawing default_backdrop() {
    // Each row is a single pixel that scaled_to widens to the whole screen. Twelve rows over 200
    // pixels make bands 16 or 17 pixels high, and a repeated digit makes a thicker band. The
    // legend is looked up before hexadecimal digits, so '0' is colour 248 here and not 0.
    const Rows bands = {"0", "1", "2", "3", "4", "4", "5", "5", "5", "6", "6", "6"};
    const Legend colors = {{'0', 248}, {'1', 249}, {'2', 251}, {'3', 213}, {'4', 214}, {'5', 215}, {'6', 216}};
    return Drawing(bands, colors).scaled_to(ScreenPixels);
}

// May return fewer frames than the kind has, as with the single portrait or slime;
// sprite_set_bytes repeats them and does the final scaling, which the 20 x 20 walkabouts rely on.
std::vector<Drawing> default_sprites(SpriteKind kind) {
    const XYPair size = sprite_sizes[kind].size;
    switch (kind) {
        case SpriteKind::Hero: return hero_frames(size);
        case SpriteKind::Walkabout: return walkabout_frames();
        case SpriteKind::Weapon: return {sword().mirrored().scaled_to(size), sword().scaled_to(size)};
        case SpriteKind::Attack: return attack_frames(size);
        case SpriteKind::BoxBorder: return border_frames(sprite_sizes[kind]);
        case SpriteKind::Portrait: return {facing_us().scaled_to(size)};
        default: return {slime().scaled_to(size)};
    }
}

SpriteColors default_sprite_colors(int palette) {
    struct Cloth {
        int color;
        int shade;
    };
    constexpr std::array<Cloth, 4> Cloths = {{{247, 244}, {88, 85}, {218, 212}, {56, 53}}};
    // Palette 5 takes pair 5 % 4 = 1, so cloth is 88 and its shade 85.
    const Cloth cloth = Cloths[palette % Cloths.size()];
    // The order must agree with inks: entry 1 is the outline, entries 4 and 5 the cloth and its
    // shade.
    return {0, 17, 203, 228, cloth.color, cloth.shade, 226, 160, 240, 107, 217, 213, 88, 247, 55, 112};
}

}  // namespace zyr
