// Readers of the two picture formats of a game: 4-bit sprite sets, and the 320 x 200 screens of backdrops and tilesets.
#pragma once

#include <string>

#include "graphics/frame.h"

namespace zyr {

// Set `record` of a file of sets of `frames` frames, past the cache. What lies beyond the file's end is transparent.
FrameRef frame_load(const std::string& file, int record, int frames, int w, int h);

// A new frame with one screen of the file; empty when that cannot be read.
FrameRef loadmxs(const std::string& file, int record);

// Reads the screen into the top left of `dest`, whatever the clip. On failure `dest` is unchanged.
bool loadmxs(const std::string& file, int record, Frame& dest);

// Rearranges the 16 x 10 tiles of a screen into a strip, with tile t at rows 20t to 20t + 19.
FrameRef frame_to_tileset(const Frame& screen);

}  // namespace zyr
