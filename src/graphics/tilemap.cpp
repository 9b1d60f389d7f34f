/*
 * Reads and writes single cells of a map behind one bounds test.
 */
#include "graphics/tilemap.h"

#include "foundation/debuglog.h"

namespace zyr {

int readblock(const TileMap& map, int x, int y) {
    if (map.contains(x, y)) return map.data[y * map.wide + x];
    debug("illegal readblock call {} {}", x, y);
    return 0;
}

void writeblock(TileMap& map, int x, int y, int value) {
    if (map.contains(x, y)) {
        // Only the low eight bits are kept: 300 is stored as 44.
        map.data[y * map.wide + x] = static_cast<std::uint8_t>(value);
    } else {
        debug("illegal writeblock call {} {}", x, y);
    }
}

}  // namespace zyr
