/*
 * Draws a map at a few pixels to the tile and shows it with a blinking mark. minimap() chooses the
 * zoom, places the picture on the page and draws it once; its loop then repaints only the mark
 * until a key is pressed. Each pixel of the picture takes its colour from one random point of the
 * tile area it covers, looked up through the layers from the top down.
 */
#include "world/minimap.h"

#include "foundation/random.h"
#include "foundation/rounding.h"
#include "foundation/util.h"
#include "graphics/drawmap.h"
#include "graphics/input/keyboard.h"
#include "graphics/primitives.h"
#include "graphics/uilook.h"
#include "state/currentmap.h"
#include "state/modalscreen.h"
#include "state/sounds.h"
#include "ui/boxes.h"

namespace zyr {
namespace {

// A random pixel of a tile's width or height, within the share that minimap pixel `at` covers.
int sample_within_tile(int at, int zoom) {
    // At a zoom of 4, a minimap pixel covers 5 of a tile's 20 pixels. Pixel 6 is the third in its
    // tile, so the result lies from 10 to 14. The division is in doubles because a zoom such as 3
    // does not divide 20.
    return small(floor_to_int((random_fraction() + at % zoom) * (double{TileSize} / zoom)), TileSize - 1);
}

// The colour that shows at one pixel of a tile: that of the topmost layer which is not clear there.
int visible_color(std::span<const TileMap> layers, const Tilesets& tilesets, XYPair tile, XYPair pixel) {
    for (int layer = static_cast<int>(layers.size()) - 1; layer >= 0; --layer) {
        const int cell = readblock(layers[layer], tile.x, tile.y);
        const TilesetData* tileset = tilesets[layer].get();
        // Cell 0 means no tile in the upper layers, but in the bottom layer it is a tile like the
        // others.
        if ((cell == 0 && layer > 0) || tileset == nullptr || !tileset->spr) continue;
        // A tileset's picture holds its tiles one below the other, so row 7 of tile 3 is row 67.
        const int color = readpixel(*tileset->spr, pixel.x, shown_tile(*tileset, cell) * TileSize + pixel.y);
        if (color != 0) return color;
    }
    return 0;
}

// Centres the picture on one axis of the page. One that is too large is scrolled to show the mark instead.
int place_on_axis(int page_length, int picture_length, int mark) {
    if (picture_length <= page_length) return round_to_int(page_length / 2.0 - picture_length / 2.0);
    // On a page of 320 with a picture of 500, a mark at 200 gives -40 and lands mid-page. A mark
    // at 400 would give -240, which is held at -180 so that no gap opens at the far edge.
    return bound(page_length / 2 - mark, page_length - picture_length, 0);
}

bool dismissed() {
    if (pressed(ControlSlot::Use) || pressed(ControlSlot::Cancel)) return true;
    for (int code = to_int(Key::Esc); code <= to_int(Key::RightAlt); ++code) {
        if (key_pressed(Key{code})) return true;
    }
    return false;
}

}  // namespace

int minimap_zoom(XYPair map_size, XYPair area) {
    // A map of 100 by 50 tiles on 320 by 200 pixels allows 3 across and 4 down, so 3 is used.
    // Sizes below 1 are raised to avoid dividing by zero.
    return bound(small(area.x / large(map_size.x, 1), area.y / large(map_size.y, 1)), 1, TileSize);
}

FrameRef createminimap(std::span<const TileMap> layers, const Tilesets& tilesets, int zoom) {
    FrameRef picture = frame_new(layers.front().wide * zoom, layers.front().high * zoom);
    // The loop also tests the picture itself, so a frame that could not be made is returned as
    // null.
    for (int y = 0; picture && y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            const int column = sample_within_tile(x, zoom);
            const int row = sample_within_tile(y, zoom);
            putpixel(*picture, x, y, visible_color(layers, tilesets, XYPair{x, y} / zoom, {column, row}));
        }
    }
    return picture;
}

void minimap(XYPair marked) {
    const XYPair page_size = vpages[vpage]->size();
    const int zoom = minimap_zoom(state::mapsizetiles, page_size);
    const XYPair size = state::mapsizetiles * zoom;
    // Divided as doubles to keep the part within a tile: at a zoom of 4, map pixel 50 falls on 10,
    // where whole tiles would give 8.
    const XYPair mark{round_to_int(marked.x / double{TileSize} * zoom),
                      round_to_int(marked.y / double{TileSize} * zoom)};
    const XYPair corner{place_on_axis(page_size.x, size.x, mark.x), place_on_axis(page_size.y, size.y, mark.y)};

    edgeboxstyle(corner.x - 2, corner.y - 2, size.x + 4, size.y + 4, 0, vpage);
    frame_draw(createminimap(state::maptiles, state::tilesets, zoom).get(), nullptr, corner.x, corner.y, 1, false,
               vpage);
    menusound(Gen::AcceptSound);

    ModalScreen screen({.backdrop = ModalScreen::Backdrop::None, .discard_keys = false});
    while (screen.next_frame() && !dismissed()) {
        const int color = screen.tog() ? uilook[UiColor::SelectedItem] : 0;
        rectangle(corner.x + mark.x, corner.y + mark.y, zoom, zoom, color, vpage);
    }
    discard_input();
    menusound(Gen::CancelSound);
}

}  // namespace zyr
