// The game's standard slice tree: the map with its layers and walkers, then the script, text box and string layers.
#pragma once

#include <array>

#include "ui/slices/slice.h"

namespace zyr {

struct SliceTable {
    Slice* root = nullptr;
    Slice* maproot = nullptr;
    std::array<Slice*, MapLayerSlices> maplayer{};
    Slice* obsoleteoverhead = nullptr;  // Draws the overhead tiles of layer 0.
    Slice* walkabout = nullptr;
    Slice* herolayer = nullptr;
    Slice* npclayer = nullptr;
    Slice* scriptsprite = nullptr;  // Holds the slices that scripts make.
    Slice* textbox = nullptr;
    Slice* menu = nullptr;  // Reserved.
    Slice* scriptstring = nullptr;
};

namespace state {
extern SliceTable slicetable;
}  // namespace state

void setupgameslices();
// Makes, under the map root, layers 0 to `to_max`, the overhead layer and the walkabout layer with its two layers.
void setupmapslices(int to_max);
// The parts of setupmapslices that make the two layers under the walkabout layer.
void setup_hero_layer();
void setup_npc_layer();
// `dumpdebug` logs every slice as it goes.
void destroygameslices(bool dumpdebug = false);

// Searches the whole of the game's tree.
Slice* lookupslice(int lookup_code);

}  // namespace zyr
