// The game's sprite sets and tilesets, read once and shared. One that nobody holds waits in an idle list, within a
// budget, in case it is wanted again.
#pragma once

#include <string_view>

#include "graphics/frame.h"
#include "graphics/spritefiles.h"
#include "graphics/spritesizes.h"

namespace zyr {

// The frames of one sprite set, or a tileset's strip of tiles; empty when it cannot be read.
FrameRef frame_load(SpriteKind kind, int record);
FrameRef tileset_load(int number);

// After the editor has changed a lump: reads its cached pictures again, in place, so that every holder sees them.
void sprite_update_cache_pt(SpriteKind kind);
void sprite_update_cache_tilesets();

// Between games. A sprite that is still held is logged as leaked, leaves the cache and is freed by its last unload.
void sprite_empty_cache();

// The same without a word to the log, for when graphics shut down.
void sprite_destroy_cache();

// The cache by key: kind x 1000000 + record for a sprite set, 100000000 + number for a tileset.
void sprite_add_cache(unsigned key, Frame* frame);
FrameRef sprite_fetch_from_cache(unsigned key);
void sprite_update_cache(unsigned min_key, unsigned max_key);

// Held sprites are logged after `leak_message`. `free_leaks` frees them under their holders.
void sprite_purge_cache(unsigned min_key, unsigned max_key, std::string_view leak_message, bool free_leaks);

// For frame_unload(), when a cached frame has lost its last holder.
void sprite_to_b_cache(SpriteCacheEntry& entry);

// The cost of the idle sprites, in units of 4096 pixels.
int sprcacheb_used();

}  // namespace zyr
