/*
 * Reads, writes and merges lumps of tile layers, in which a cell is one byte and the layers follow
 * each other without gaps. Loading goes through load_layers: it settles on a believable size,
 * makes zeroed layers of that size, then reads the file over them, so a short file still gives at
 * least one layer. Saving builds the whole lump in memory first. Merging loads two more versions
 * from files and works cell by cell once the shapes are known to match.
 */
#include "gamedata/tilemaps.h"

#include <algorithm>

#include "foundation/debuglog.h"
#include "foundation/file.h"
#include "foundation/util.h"
#include "gamedata/maprecord.h"
#include "gamedata/wordbuffer.h"

namespace zyr {
namespace {

constexpr int FirstLayerOffset = LumpHeaderBytes + 2 * BytesPerWord;
constexpr XYPair SmallestEditorMap = {16, 10};

XYPair read_stored_size(File& lump) {
    lump.seek(LumpHeaderBytes);
    const int wide = lump.read_le<std::int16_t>();
    const int high = lump.read_le<std::int16_t>();
    return {wide, high};
}

// The count comes from the length of the file. With 16 x 10 cells, 411 bytes leave 400 after the
// header and size, which is 2 whole layers, and the other 80 bytes are not counted. A file of less
// than 11 bytes gives 0 or below, which is bounded to 0.
int whole_layers(const File& lump, XYPair size) {
    const std::int64_t cells = std::int64_t{size.x} * size.y;
    if (cells == 0) return 0;
    return static_cast<int>(bound<std::int64_t>((lump.size() - FirstLayerOffset) / cells, 0, MaxMapLayers));
}

void log_short_lump(const File& lump, XYPair size) {
    debug("tilemap {} ({}x{}) bad length or size; {} bytes", lump.name(), size.x, size.y, lump.size());
}

XYPair read_believable_size(File& lump) {
    const XYPair stored = read_stored_size(lump);
    const XYPair size = {bound(stored.x, 0, MaxMapSide), bound(stored.y, 0, MaxMapSide)};
    // A claim of 2000 x 2000 is 4000000 cells, over the limit of 1048576, so it stands only if the
    // file holds a whole layer. The product fits an int because both sides are bounded first.
    if (size.x * size.y <= MaxUnprovenTiles || whole_layers(lump, size) > 0) return size;
    log_short_lump(lump, stored);
    return {};
}

std::vector<TileMap> load_layers(const std::string& file, int most) {
    File lump = open_file(file);
    const XYPair size = read_believable_size(lump);
    std::vector<TileMap> layers;
    // At least one layer is made even from an empty file, and loadtilemap relies on that when it
    // takes the front.
    cleantilemaps(layers, size.x, size.y, bound(whole_layers(lump, size), 1, most));
    // Reading the size left the file at byte 11, where the first layer starts, so no seek is
    // needed.
    for (TileMap& layer : layers) lump.read(layer.data);
    return layers;
}

bool same_size(const TileMap& first, const TileMap& second) {
    return first.wide == second.wide && first.high == second.high;
}

bool same_shape(std::span<const TileMap> first, std::span<const TileMap> second) {
    // With both ends given, std::equal also answers false when the counts differ.
    return std::equal(first.begin(), first.end(), second.begin(), second.end(), same_size);
}

}  // namespace

bool gettilemapinfo(const std::string& file, TileMapInfo& info) {
    File lump = open_file(file);
    const XYPair size = read_stored_size(lump);
    info = {.wide = size.x, .high = size.y};
    if (!in_bound(size.x, SmallestEditorMap.x, MaxMapSide) || !in_bound(size.y, SmallestEditorMap.y, MaxMapSide)) {
        return false;
    }
    info.layers = whole_layers(lump, size);
    if (info.layers == 0) log_short_lump(lump, size);
    return info.layers > 0;
}

TileMap loadtilemap(const std::string& file) {
    return std::move(load_layers(file, 1).front());
}

std::vector<TileMap> loadtilemaps(const std::string& file) {
    return load_layers(file, MaxMapLayers);
}

void savetilemap(const TileMap& map, const std::string& file) {
    savetilemaps({&map, 1}, file);
}

void savetilemaps(std::span<const TileMap> layers, const std::string& file) {
    write_lump(file, tilemaps_lump(layers));
}

std::string tilemaps_lump(std::span<const TileMap> layers) {
    // One size is stored for the whole lump, that of the first layer, so all layers must share it.
    // No layers give 0 x 0.
    const XYPair size = layers.empty() ? XYPair{} : XYPair{layers[0].wide, layers[0].high};
    std::string bytes = std::string(LumpHeaderBytes, '\0') + words_to_bytes(std::array{size.x, size.y});
    for (const TileMap& layer : layers) bytes.append(layer.data.begin(), layer.data.end());
    return bytes;
}

void unloadtilemap(TileMap& map) {
    map = {};
}

void unloadtilemaps(std::span<TileMap> layers) {
    for (TileMap& layer : layers) unloadtilemap(layer);
}

void cleantilemap(TileMap& map, int wide, int high, int layernum) {
    map.wide = bound(wide, 0, MaxMapSide);
    map.high = bound(high, 0, MaxMapSide);
    map.data.assign(map.wide * map.high, 0);
    map.layernum = layernum;
}

void cleantilemaps(std::vector<TileMap>& layers, int wide, int high, int count) {
    layers.resize(large(count, 0));
    for (int layernum = 0; layernum < count; ++layernum) cleantilemap(layers[layernum], wide, high, layernum);
}

bool mergetilemap(TileMap& mine, const std::string& theirs_file, const std::string& base_file) {
    const TileMap theirs = loadtilemap(theirs_file);
    const TileMap base = loadtilemap(base_file);
    // This comes before any cell is touched, as mergetilemapdata uses one index for all three
    // maps.
    if (!same_size(mine, theirs) || !same_size(mine, base)) {
        debug("MergeTilemap: nonmatching map sizes!");
        return false;
    }
    mergetilemapdata(mine, theirs, base);
    return true;
}

bool mergetilemaps(std::span<TileMap> mine, const std::string& theirs_file, const std::string& base_file) {
    const std::vector<TileMap> theirs = loadtilemaps(theirs_file);
    const std::vector<TileMap> base = loadtilemaps(base_file);
    if (!same_shape(mine, theirs) || !same_shape(mine, base)) {
        debug("MergeTilemap: nonmatching map sizes/num layers!");
        return false;
    }
    for (std::size_t layer = 0; layer < mine.size(); ++layer) mergetilemapdata(mine[layer], theirs[layer], base[layer]);
    return true;
}

void mergetilemapdata(TileMap& mine, const TileMap& theirs, const TileMap& base) {
    for (std::size_t cell = 0; cell < mine.data.size(); ++cell) {
        // Where base has 5, a 7 in theirs replaces whatever mine holds, while a 5 in theirs leaves
        // a 9 in mine alone.
        if (theirs.data[cell] != base.data[cell]) mine.data[cell] = theirs.data[cell];
    }
}

}  // namespace zyr
