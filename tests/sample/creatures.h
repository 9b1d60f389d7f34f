// The sprites that also appear in the large pictures.
#pragma once

#include "gamekit/drawing.h"

namespace zyr::sample {

Drawing great_moth();
Drawing flame();

}  // namespace zyr::sample
