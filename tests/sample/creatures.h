// The one creature that also appears in the large pictures.
#pragma once

#include "gamekit/drawing.h"

namespace zyr::sample {

Drawing great_moth();

}  // namespace zyr::sample
