// The handles by which scripts name slices.
#pragma once

#include "scripts/scripterr.h"
#include "ui/slices/slice.h"

namespace zyr {

// The slice of a handle. One that names none is reported, and gives null.
Slice* valid_plotslice(int handle, ErrorLevel level);

}  // namespace zyr
