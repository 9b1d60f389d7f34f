// A whole map drawn small, and the screen that shows the player where the party is on it.
#pragma once

#include <span>

#include "foundation/geometry.h"
#include "gamedata/tilesets.h"
#include "graphics/frame.h"

namespace zyr {

// The pixels to a tile at which a map of that many tiles fits the area: from 1, even if that does not fit, to 20.
int minimap_zoom(XYPair map_size, XYPair area);

// Each pixel is a random one of those that it stands for, so this draws from the game's generator.
FrameRef createminimap(std::span<const TileMap> layers, const Tilesets& tilesets, int zoom);

// Shows the current map with a blinking mark at the map pixel, until a key is pressed.
void minimap(XYPair marked);

}  // namespace zyr
