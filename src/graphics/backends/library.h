// Back ends that come as a shared library, whose exports are named like the slots of the back-end table.
#pragma once

#include <string>

#include "graphics/backends/backends.h"

namespace zyr {

// Fills the table from the library of that name in the program's folder. One that speaks another version of the
// interface, or lacks an export that has no default, is refused, and `queue_error` and the log say why.
bool gfx_load_library(GfxBackendStuff& which, const std::string& filename);

// Frees the back end's library, if it has one.
void unload_backend(GfxBackendStuff& which);

}  // namespace zyr
