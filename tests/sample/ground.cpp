/*
 * Turns character plans into pictures, pixel by pixel, and pictures into numbered tiles. The
 * painters that take a plan pass some of its symbols to depth_map and choose colours by bands of
 * the depth it returns. A pixel left at 0 stays empty, so that a lower layer can show there.
 * Textures depend on a pixel's place within its tile, so equal surroundings give equal tiles,
 * which cut_into_tiles stores once.
 */
#include "sample/ground.h"

#include <stdexcept>

namespace zyr::sample {
namespace {

// Textures repeat with every tile, or a map would need too many.
XYPair within_tile(XYPair pixel) {
    return {pixel.x % TileSize, pixel.y % TileSize};
}

// How far inside the tiles of these symbols each pixel lies: 100 at their centres, about 50 along their edges and 0
// well outside. Its contours are rounded and a little ragged, which makes shores and verges.
Drawing depth_map(const Plan& plan, std::string_view symbols) {
    // The border of one tile gives pixels at the map's edge something to blend with. Plan::at
    // repeats the outermost tiles there, so water or rock runs on past the edge.
    const Drawing inside = painted(plan.size() + XYPair{2, 2}, [&](XYPair at) {
        return plan.is(at - XYPair{1, 1}, symbols) ? 100 : 0;
    });
    const auto ease = [](int from, int to, int step) {
        return from + (to - from) * step * step * (3 * TileSize - 2 * step) / (TileSize * TileSize * TileSize);
    };
    return painted(plan.size() * TileSize, [&](XYPair pixel) {
        // The shift by half a tile makes tile centres the corners of the blend. The centre of plan
        // tile 0 gets tile 1 and step 0, which is exactly that tile's entry in the bordered
        // drawing.
        const XYPair tile = (pixel + TilePixels / 2) / TileSize;
        const XYPair step = within_tile(pixel + TilePixels / 2);
        const auto across = [&](int y) { return ease(inside.at({tile.x, y}), inside.at({tile.x + 1, y}), step.x); };
        const int depth = ease(across(tile.y), across(tile.y + 1), step.y);
        // Noise moves the depth by -6 to 6. Plain 0 and 100 are left alone and the rest stays
        // between them, so the middle of a large area gets no stray specks.
        return depth % 100 == 0 ? depth : std::clamp(depth + noise(within_tile(pixel) / 2) / 8 - 6, 1, 99);
    });
}

int grass(XYPair pixel) {
    const XYPair at = within_tile(pixel);
    // A seed at (5, 5) darkens (3, 4), (4, 5) and (5, 4), a small V. Wrapping lets a tuft that a
    // tile's edge cuts go on at the opposite side.
    const auto tuft = [&](XYPair offset) { return noise(within_tile(at + offset), 3) < 2; };
    if (tuft({1, 0}) || tuft({0, 1}) || tuft({2, 1})) return tone(Grass, 3);
    return tone(Grass, noise(at) < 3 ? 5 : 4);
}

int speckled(XYPair pixel, Hue hue, int shade) {
    const int grain = noise({pixel.x % TileSize / 2, pixel.y % TileSize}, 7);
    return tone(hue, grain < 4 ? shade - 1 : grain < 7 ? shade + 1 : shade);
}

int floorboard(XYPair at) {
    return tone(Wood, at.y % 5 == 4 || at.x == at.y / 5 * 7 % TileSize ? 3 : 4 + at.y / 5 % 2);
}

int panelling(XYPair at, bool lowest) {
    if (lowest && at.y >= 10) return tone(Wood, at.y == 10 ? 5 : at.x % 5 == 0 || at.y == TileSize - 1 ? 1 : 2);
    return at.x < 2 ? tone(Wood, 3) : tone(Sand, 6);
}

}  // namespace

char Plan::at(XYPair tile) const {
    // The plan needs at least one row and no empty rows, or the clamp would have no valid range.
    const std::string& row = rows[std::clamp(tile.y, 0, static_cast<int>(rows.size()) - 1)];
    return row[std::clamp(tile.x, 0, static_cast<int>(row.size()) - 1)];
}

Drawing water_tile(int frame, int shade) {
    Drawing tile(TilePixels, tone(Sea, shade));
    int phase = frame;
    // Each ripple is one phase ahead of the last: in frame 0 they drift by 0, 1 and 2 pixels, in
    // frame 3 by 1, 0 and 1.
    for (const XYPair ripple : {XYPair{1, 3}, XYPair{11, 9}, XYPair{4, 15}}) {
        const int drift = std::array{0, 1, 2, 1}[phase++ % WaterFrames];
        tile.fill({ripple.x + drift, ripple.y + 1, 6, 1}, tone(Sea, shade - 1));
        tile.fill({ripple.x + drift + 1, ripple.y, 2 + drift, 1}, tone(Sea, shade + 1 + drift / 2));
    }
    return tile;
}

Drawing meadow(const Plan& plan, std::string_view water) {
    const Drawing wetness = depth_map(plan, water);
    return painted(wetness.size(), [&](XYPair at) {
        const int wet = wetness.at(at);
        // A tile's edge has a depth of about 50, so the beach lies across the border between land
        // and water. From 97 on the ground is empty and the animated water shows.
        if (wet < 8) return grass(at);
        if (wet < 16) return tone(Grass, 2);
        if (wet < 56) return speckled(at, Sand, 6);
        if (wet < 68) return tone(Sand, 4);
        if (wet < 80) return tone(Sea, 7);
        return wet < 97 ? tone(Sea, 5) : 0;
    });
}

Drawing paths(const Plan& plan, std::string_view path) {
    const Drawing wear = depth_map(plan, path);
    return painted(wear.size(), [&](XYPair at) {
        if (wear.at(at) < 52) return 0;
        return wear.at(at) < 62 ? tone(Sand, 3) : speckled(at, Sand, 5);
    });
}

Drawing cave_floor(const Plan& plan, std::string_view water) {
    const Drawing wetness = depth_map(plan, water);
    return painted(wetness.size(), [&](XYPair at) {
        const int wet = wetness.at(at);
        if (wet < 40) return speckled(at, Rock, 5);
        if (wet < 62) return tone(Rock, 3);
        return wet < 74 ? tone(Teal, 4) : 0;
    });
}

Drawing cave_walls(const Plan& plan, std::string_view rock) {
    constexpr int FaceHeight = 11;
    constexpr int Solid = 50;
    const Drawing depth = depth_map(plan, rock);
    // Below the picture everything counts as solid, so that no rock face appears along the map's
    // lower edge.
    const auto solid = [&](XYPair at) { return at.y >= depth.size().y || depth.at(at) >= Solid; };
    return painted(depth.size(), [&](XYPair at) {
        if (!solid(at)) return depth.at(at) > 28 ? tone(Rock, 4) : 0;
        // The first open pixel below tells how high up the face this one is. With 5 pixels to go
        // the shade is 2 or 3, and at the full height it is the bright rim.
        for (int height = 1; height <= FaceHeight; ++height) {
            if (solid(at + XYPair{0, height})) continue;
            const int crag = noise({at.x % TileSize / 2, at.y % TileSize / 5}) / 50;
            return tone(Rock, height == FaceHeight ? 6 : 1 + height / 4 + crag);
        }
        return depth.at(at) < 64 ? tone(Rock, 6) : speckled(at, Rock, 1);
    });
}

Drawing room(const Plan& plan, std::string_view outside, std::string_view wall, std::string_view rug) {
    const Drawing pile = depth_map(plan, rug);
    return painted(pile.size(), [&](XYPair pixel) {
        const XYPair tile = pixel / TileSize;
        const XYPair at = within_tile(pixel);
        if (plan.is(tile, outside)) return Ink;
        if (plan.is(tile, wall)) return panelling(at, !plan.is(tile + XYPair{0, 1}, wall));
        if (pile.at(pixel) < 55) return floorboard(at);
        if (pile.at(pixel) < 75) return tone(Gold, 4);
        return tone(Red, (at.x + at.y) % 10 == 0 || (at.x - at.y) % 10 == 0 ? 3 : 2);
    });
}

TiledLayer cut_into_tiles(const Drawing& picture) {
    std::vector<Drawing> tileset = {Drawing(TilePixels)};
    // Cells are visited row by row and new tiles numbered as they turn up: grass, grass, empty,
    // sand become 1, 1, 0, 2.
    Drawing cells = painted(picture.size() / TileSize, [&](XYPair cell) {
        const Drawing tile = cropped(picture, {cell.x * TileSize, cell.y * TileSize, TileSize, TileSize});
        const auto number = static_cast<int>(std::ranges::find(tileset, tile) - tileset.begin());
        if (number == std::ssize(tileset)) tileset.push_back(tile);
        return number;
    });
    if (std::ssize(tileset) > TilesPerTileset) {
        throw std::length_error("a map layer needs " + std::to_string(tileset.size()) + " tiles");
    }
    return {tileset, cells};
}

}  // namespace zyr::sample
