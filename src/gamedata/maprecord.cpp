/*
 * Moves one map's record between the ".map" lump and a MapRecord, with BinsizeId::Map selecting
 * the stored record size both ways.
 */
#include "gamedata/maprecord.h"

#include "foundation/globals.h"
#include "gamedata/binsize.h"
#include "gamedata/wordbuffer.h"

namespace zyr {

MapRecord load_map_record(int map) {
    MapRecord record{};
    copy_words(load_sized_record(game + ".map", BinsizeId::Map, map), record);
    return record;
}

void save_map_record(const MapRecord& record, int map) {
    store_sized_record(record, game + ".map", BinsizeId::Map, map);
}

}  // namespace zyr
