// What stands on the maps. A prop is as many tiles wide as it covers, and stands on the bottom edge of its picture.
#pragma once

#include "sample/paint.h"

namespace zyr::sample {

Drawing tree();
Drawing flowers();
Drawing boulder();
Drawing barrel();
Drawing pier();
// `door` counts tiles from the left.
Drawing house(int tiles, int door, Hue roof);
Drawing inn();
Drawing stall();
Drawing lighthouse(bool lit);
Drawing cave_mouth();

Drawing bed();
Drawing table();
Drawing hearth();

Drawing crystals();
Drawing toadstools();

}  // namespace zyr::sample
