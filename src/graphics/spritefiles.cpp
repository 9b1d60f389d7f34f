/*
 * Decodes pictures from disk into new or existing frames and keeps nothing between calls. A sprite
 * set is found by seeking to its record, then its frames are read one after the other. A screen is
 * checked against the file and the destination before it is read, and can then be cut into a tile
 * strip. Failure comes back as an empty reference or false, so callers must test the result.
 */
#include "graphics/spritefiles.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "foundation/debuglog.h"
#include "foundation/file.h"
#include "foundation/rounding.h"
#include "graphics/pages.h"
#include "graphics/tilemap.h"

namespace zyr {
namespace {

// A frame is stored column by column, two pixels to a byte, the upper one in the high four bits.
void read_sprite_frame(File& file, Frame& frame) {
    // An odd height rounds up, so that each column starts on a fresh byte: 5 pixels take 3 bytes,
    // and the low half of the last is ignored.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(frame.w) * ((frame.h + 1) / 2));
    file.read(bytes);
    auto pair = bytes.begin();
    for (int x = 0; x < frame.w; ++x) {
        for (int y = 0; y < frame.h; y += 2, ++pair) {
            frame.row(y)[x] = *pair >> 4;
            if (y + 1 < frame.h) frame.row(y + 1)[x] = *pair & 0xF;
        }
    }
}

// A screen is stored as four planes, of which plane k holds the columns k, k + 4, k + 8 and so on, row by row.
constexpr int ScreenPlanes = 4;
constexpr int ScreenBytes = ScreenWidth * ScreenHeight;

// The screen readers index rows and columns without further tests, so both dimensions must pass
// here first.
bool holds_a_screen(const Frame& frame) {
    return frame.w >= ScreenWidth && frame.h >= ScreenHeight;
}

}  // namespace

FrameRef frame_load(const std::string& file, int record, int frames, int w, int h) {
    File input = open_file(file);
    if (!input) {
        if (errno == ENOENT) {
            debug("frame_load: can't read {}", file);
        } else {
            debug("sprites: could not open {}", file);
        }
        return {};
    }
    FrameRef set = frame_new(w, h, frames, false);
    if (!set) return {};
    // Two pixels share a byte: a set of 8 frames of 32 x 40 takes 640 x 8 = 5120 bytes, and record
    // 2 starts at 10240.
    input.seek(round_to_int<std::int64_t>(w * h / 2.0) * frames * record);
    for (int i = 0; i < frames; ++i) read_sprite_frame(input, *set.element(i));
    return set;
}

FrameRef loadmxs(const std::string& file, int record) {
    FrameRef screen = frame_new(ScreenWidth, ScreenHeight, 1, false);
    return screen && loadmxs(file, record, *screen) ? screen : FrameRef();
}

bool loadmxs(const std::string& file, int record, Frame& dest) {
    File input = open_file(file);
    if (!input) return false;
    if (record < 0) {
        debug("loadmxs: attempted to read a negative record number {}", record);
        return false;
    }
    // Widened before the multiplication, so that a large record number cannot overflow an int.
    // Record 3 starts at 192000 and needs a file of at least 256000 bytes.
    const std::int64_t start = std::int64_t{record} * ScreenBytes;
    if (input.size() < start + ScreenBytes) {
        debug("loadpage: wanted page {}; {} is only {} bytes", record, file, input.size());
        return false;
    }
    // This is the last test before pixels are written, which is what leaves `dest` untouched on
    // failure.
    if (!holds_a_screen(dest)) {
        debug("loadmxs: a screen does not fit into {}x{} pixels", dest.w, dest.h);
        return false;
    }

    std::vector<std::uint8_t> bytes(ScreenBytes);
    input.seek(start);
    input.read(bytes);
    const std::uint8_t* next = bytes.data();
    for (int plane = 0; plane < ScreenPlanes; ++plane) {
        for (int y = 0; y < ScreenHeight; ++y) {
            std::uint8_t* row = dest.row(y);
            for (int x = plane; x < ScreenWidth; x += ScreenPlanes) row[x] = *next++;
        }
    }
    return true;
}

FrameRef frame_to_tileset(const Frame& screen) {
    if (!holds_a_screen(screen)) return {};
    FrameRef strip = frame_new(TileSize, TileSize * TilesPerTileset, 1, false);
    if (!strip) return {};
    for (int tile = 0; tile < TilesPerTileset; ++tile) {
        // Tile 37 is in column 5 of row 2, so its corner is (100, 40), and it goes to rows 740 to
        // 759 of the strip.
        const XYPair corner = XYPair{tile % TilesetColumns, tile / TilesetColumns} * TileSize;
        for (int y = 0; y < TileSize; ++y) {
            std::copy_n(screen.row(corner.y + y) + corner.x, TileSize, strip->row(tile * TileSize + y));
        }
    }
    return strip;
}

}  // namespace zyr
