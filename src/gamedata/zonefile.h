// Zone maps as documents: each map's "z" lump, and the zones in a map-state file.
//
//   zonemap
//     w, h
//     zones / zone = id / name, extra = k / int
//     rows / y = row / zone = id / spans
//
// "spans" holds one byte for each run of tiles from the left, alternately outside the zone and inside it. A run of
// more than 255 is split by runs of 0.
#pragma once

#include <optional>
#include <string>

#include "foundation/file.h"
#include "foundation/geometry.h"
#include "foundation/reload.h"
#include "gamedata/zonemap.h"

namespace zyr {

// With an `area`, only that part is saved, as a map of the area's size.
void savezonemap(const ZoneMap& zonemap, const OwnName& file, std::optional<RectType> area = {});

// A file that is no zone map is logged and leaves `zonemap` unchanged. So does one that claims more tiles than both
// MaxUnprovenTiles and the map that it is meant for.
void loadzonemap(ZoneMap& zonemap, const std::string& file, XYPair map_size = {});

// The "rows" part alone.
void serializezonetiles(const ZoneMap& zonemap, reload::Node* root, RectType area);
void deserializezonetiles(ZoneMap& zonemap, reload::Node* root);

}  // namespace zyr
