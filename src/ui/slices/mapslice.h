// Map slices: one layer of the current map. Nothing of the map is cloned or saved with them.
#pragma once

#include <optional>

#include "ui/slices/slice.h"

namespace zyr {

struct MapChange {
    std::optional<const TileMap*> tiles;  // Also sets the slice's size. Null takes the layer away.
    std::optional<const TileMap*> pass;
    FlagChange transparent;
    std::optional<OverheadMode> overlay;
};

Slice* newmapslice(Slice* parent, MapSliceData data = {});
MapSliceData* getmapslicedata(Slice* slice);
void changemapslice(Slice* slice, const MapChange& change);
void changemapslicetileset(Slice* slice, const TilesetData* tileset);

// An entry of the type table.
void drawmapslice(Slice& slice, int page);

}  // namespace zyr
