// Keeps the map's part of the slice tree in step with the current map. From the bottom up it draws the lower tile
// layers, the walkers, the upper tile layers and the overhead tiles.
#pragma once

namespace zyr {

// Sizes and orders the slices, and points them at the tile layers. Call it whenever those have been loaded.
void refresh_map_slice();

// The same for the tilesets.
void refresh_map_slice_tilesets();

// Rebuilds the hero and NPC layers for the map's way of layering them.
void refresh_walkabout_layer_sort();

// For a new map. Slices that scripts have put on the map stay, unless the game asks for them to go.
void recreate_map_slices();

void reparent_hero_slices();
void orphan_hero_slices();
void reparent_npc_slices();
void orphan_npc_slices();

// Deletes the walkers and the whole of the game's tree.
void cleanup_game_slices();

}  // namespace zyr
