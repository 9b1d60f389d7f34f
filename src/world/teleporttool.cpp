/*
 * Lets the user choose a map and a tile on a scaled picture, then writes the choice to the game
 * state. The loop in teleporttool() is in one of two modes, chosen by picking_position:
 * update_menu() handles the two rows and update_position() moves the cursor. show_map() rebuilds
 * the picture and everything measured from it. Cancel leads from the position back to the menu and
 * from the menu out, and the leader is moved only after the position has been confirmed.
 */
#include "world/teleporttool.h"

#include <fmt/core.h>

#include <array>
#include <string>

#include "foundation/rounding.h"
#include "foundation/util.h"
#include "gamedata/lumpnames.h"
#include "gamedata/names.h"
#include "gamedata/tilemaps.h"
#include "graphics/input/keyboard.h"
#include "graphics/primitives.h"
#include "graphics/uilook.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/modalscreen.h"
#include "state/sounds.h"
#include "ui/boxes.h"
#include "ui/entry.h"
#include "ui/listcursor.h"
#include "ui/listdraw.h"
#include "world/minimap.h"

namespace zyr {
namespace {

constexpr XYPair ScreenSize{ScreenWidth, ScreenHeight};
// Stands for the map in play, whose tiles are taken from memory, so the picture shows them as they
// are now and not as they were stored.
constexpr int CurrentMap = -1;

enum Row { MapRow, PositionRow, RowCount };

struct TeleportTool {
    int map = 0;
    int frames_until_load = 0;  // The number has changed, and its map is loaded when it has stood still for a while.
    bool picking_position = false;
    bool confirmed = false;
    MenuState menu{.active = true, .last = PositionRow, .size = PositionRow};
    std::array<std::string, RowCount> rows;

    FrameRef picture;
    // Screen pixels per tile, so `size` times `zoom` is the size of the picture.
    int zoom = 1;
    XYPair size;  // In tiles, as is the cursor.
    XYPair cursor;
    RectType view;  // The part of the screen that shows the picture.
    // In pixels of the zoomed picture: the point of it that lies at the view's top left corner.
    XYPair scroll;
};

// Loads the same tilesets by number into a set of the tool's own, so that another map's can be
// loaded over them while state::tilesets stays as it is. Layers without a tileset are left empty.
Tilesets copy_of_current_tilesets() {
    Tilesets tilesets;
    for (int layer = 0; layer < MaxMapLayers; ++layer) {
        if (state::tilesets[layer]) loadtilesetdata(tilesets, layer, state::tilesets[layer]->num);
    }
    return tilesets;
}

void teleporttooltend(TeleportTool& tool, int map) {
    const std::vector<TileMap> layers =
        map == CurrentMap ? state::maptiles : loadtilemaps(maplumpname(map, MapLump::Tiles));
    Tilesets tilesets = copy_of_current_tilesets();
    if (map != CurrentMap) loadmaptilesets(tilesets, load_map_record(map));

    tool.size = {layers.front().wide, layers.front().high};
    tool.zoom = minimap_zoom(tool.size, ScreenSize);
    tool.picture = createminimap(layers, tilesets, tool.zoom);
    const XYPair spare = ScreenSize - tool.size * tool.zoom;
    // A small picture is centred: 30 spare pixels give a corner of 15 and a view 30 narrower than
    // the screen. A picture that is too large has negative spare room, so the corner is 0, the
    // view fills the screen and scrolling does the rest.
    const XYPair corner{large(round_to_int(spare.x / 2.0), 0), large(round_to_int(spare.y / 2.0), 0)};
    tool.view = {corner.x, corner.y, ScreenWidth - 2 * corner.x, ScreenHeight - 2 * corner.y};
}

// Keeps a point within 0..`last`, or at 0 where there is no such range.
XYPair kept_within(XYPair point, XYPair last) {
    // The lower limit is applied last and therefore wins: 5 with a last of -3 becomes -3 and then
    // 0.
    return {large(small(point.x, last.x), 0), large(small(point.y, last.y), 0)};
}

void scroll_to(TeleportTool& tool, XYPair scroll) {
    tool.scroll = kept_within(scroll, tool.size * tool.zoom - tool.view.size());
}

void show_map(TeleportTool& tool, int map) {
    // This comes first because the cursor and scroll limits below depend on the new size, zoom and
    // view. The cursor is kept from the map before: at x = 90 it moves to 59 on a map 60 tiles
    // wide.
    teleporttooltend(tool, map);
    tool.frames_until_load = 0;
    tool.cursor = kept_within(tool.cursor, tool.size - XYPair{1, 1});
    scroll_to(tool, tool.cursor * tool.zoom - tool.view.size() / 2);
}

bool update_menu(TeleportTool& tool) {
    constexpr int LoadDelay = 12;
    if (pressed(ControlSlot::Cancel)) return false;
    usemenu(tool.menu);
    if (tool.menu.pt == MapRow && intgrabber(tool.map, 0, state::gen[Gen::MaxMap])) {
        tool.rows[MapRow] = fmt::format("Map {} {}", tool.map, getmapname(tool.map));
        // One more than the delay, because the countdown below already runs in this frame. Each
        // further change starts the wait again.
        tool.frames_until_load = LoadDelay + 1;
    }
    tool.picking_position = enter_or_space();
    // Going on to the position cuts the wait short, so that the cursor never moves over the
    // picture of another map.
    if (tool.frames_until_load > 0 && (--tool.frames_until_load == 0 || tool.picking_position))
        show_map(tool, tool.map);
    return true;
}

XYPair cursor_movement() {
    const XYPair stride = key_held(Key::LeftShift) || key_held(Key::RightShift) ? XYPair{8, 5} : XYPair{1, 1};
    const auto along = [](Key less, Key more) { return int{key_held(more)} - int{key_held(less)}; };
    // Opposite keys held together cancel out.
    return {along(Key::Left, Key::Right) * stride.x, along(Key::Up, Key::Down) * stride.y};
}

bool update_position(TeleportTool& tool) {
    constexpr XYPair Margin{40, 30};
    tool.confirmed = pressed(ControlSlot::Use);
    if (tool.confirmed) return false;
    // After Cancel the function still returns true, which keeps the loop going, and the next frame
    // is handled by the menu.
    tool.picking_position = !pressed(ControlSlot::Cancel);

    tool.cursor = kept_within(tool.cursor + cursor_movement(), tool.size - XYPair{1, 1});
    // These limits keep the cursor away from the view's borders. With the cursor at pixel 200 and
    // a view 320 wide, x may scroll from 200 + 40 - 320 = -80 up to 200 - 40 = 160. scroll_to()
    // then applies the picture's own limits, so the margin gives way at the edges of the map.
    const XYPair most = tool.cursor * tool.zoom - Margin;
    const XYPair least = tool.cursor * tool.zoom + Margin - tool.view.size();
    scroll_to(tool, {bound(tool.scroll.x, least.x, most.x), bound(tool.scroll.y, least.y, most.y)});
    tool.rows[PositionRow] = fmt::format("Position X = {} Y = {}", tool.cursor.x, tool.cursor.y);
    return true;
}

void draw(TeleportTool& tool, const ModalScreen& screen) {
    const int page = screen.page();
    const XYPair corner = tool.view.top_left() - tool.scroll;
    const XYPair mark = corner + tool.cursor * tool.zoom;
    edgeboxstyle(tool.view.x - 2, tool.view.y - 2, tool.view.wide + 4, tool.view.high + 4, 0, page);
    frame_draw(tool.picture.get(), nullptr, corner.x, corner.y, 1, false, page);
    rectangle(mark.x, mark.y, tool.zoom, tool.zoom, screen.tog() ? uilook[UiColor::SelectedItem] : 0, page);
    standardmenu(tool.rows, tool.menu, 0, 182, page, {.edge = true, .hidecursor = tool.picking_position});
}

}  // namespace

bool teleporttool() {
    TeleportTool tool{.map = state::gam.map.id, .cursor = leader_tile()};
    show_map(tool, CurrentMap);
    // Written after show_map(), which may have moved the cursor to fit the map.
    tool.rows = {fmt::format("Teleport to map... {} {}", tool.map, getmapname(tool.map)),
                 fmt::format("Teleport to position... X = {} Y = {}", tool.cursor.x, tool.cursor.y)};
    menusound(Gen::AcceptSound);

    ModalScreen screen;
    while (screen.next_frame() && (tool.picking_position ? update_position(tool) : update_menu(tool)))
        draw(tool, screen);
    discard_input();
    menusound(Gen::CancelSound);

    if (!tool.confirmed) return false;
    // The cursor counts tiles and the trail counts pixels.
    set_trail_pos(0, tool.cursor * TileSize);
    // The exchange stores the new map and returns the old one: going from map 3 to 7 compares 3
    // with 7 and gives true. A move within the same map gives false, although the leader has
    // moved.
    return std::exchange(state::gam.map.id, tool.map) != tool.map;
}

}  // namespace zyr
