// An owner for the off-screen surfaces of the built-in back ends.
#pragma once

#include <SDL.h>

#include <memory>

namespace zyr {

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

}  // namespace zyr
