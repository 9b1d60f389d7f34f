/*
 * Keeps what one map layer needs for drawing and passes it to the map drawing. Tiles, passability
 * and tileset are plain pointers that nothing here frees, so they must stay valid while the slice
 * holds them. Tiles and tileset are set by separate calls, and nothing is drawn until both are
 * there.
 */
#include "ui/slices/mapslice.h"

#include "graphics/drawmap.h"
#include "ui/slices/reports.h"
#include "ui/slices/slicetypes.h"

namespace zyr {

Slice* newmapslice(Slice* parent, MapSliceData data) {
    Slice* slice = newslice(parent, SliceType::Map, data);
    slice->protect = true;
    return slice;
}

MapSliceData* getmapslicedata(Slice* slice) {
    return logged_if_null(slice, "GetMapSliceData null ptr") ? nullptr : slice->data<MapSliceData>();
}

void changemapslice(Slice* slice, const MapChange& change) {
    auto* data = data_to_change<MapSliceData>(slice, "ChangeMapSlice null ptr", "a map");
    if (!data) return;
    if (change.tiles) {
        data->tiles = *change.tiles;
        // The size follows the tiles in pixels and drops to zero when they are taken away.
        slice->set_size(data->tiles ? XYPair{data->tiles->wide, data->tiles->high} * TileSize : XYPair{});
    }
    if (change.pass) data->pass = *change.pass;
    change_flag(data->transparent, change.transparent);
    // An absent overlay compares below every mode, so it is skipped along with values out of
    // range.
    if (change.overlay >= OverheadMode::All && change.overlay <= OverheadMode::OnlyOverhead) {
        data->overlay = *change.overlay;
    }
}

void changemapslicetileset(Slice* slice, const TilesetData* tileset) {
    auto* data = data_to_change<MapSliceData>(slice, "ChangeMapSliceTileset null ptr", "a map");
    if (data) data->tileset = tileset;
}

void drawmapslice(Slice& slice, int page) {
    const auto& data = std::get<MapSliceData>(slice.slicedata);
    if (!data.tiles || !data.tileset) return;
    // The map drawing takes the map pixel for the page's corner: a slice at screen x -40 shows the
    // map from pixel 40 on.
    drawmap(*data.tiles, -slice.screenx, -slice.screeny, *data.tileset, page, data.transparent, data.overlay,
            data.pass);
}

}  // namespace zyr
