#include "graphics/audio/rwops.h"

#include <SDL_rwops.h>

#include <map>
#include <utility>

#include "foundation/debuglog.h"

namespace zyr {
namespace {

// The guarded streams that are still open, each with its own close function.
std::map<SDL_RWops*, decltype(SDL_RWops::close)> live_rwops;

int safe_rw_close_wrap(SDL_RWops* stream) {
    const auto live = live_rwops.extract(stream);
    if (live) return live.mapped()(stream);
    debug("caught double-close of safe_SDL_RWops: maybe failed to use safe_RW_close?");
    return 0;
}

}  // namespace

SDL_RWops* safe_rwops(SDL_RWops* stream) {
    live_rwops[stream] = std::exchange(stream->close, safe_rw_close_wrap);
    return stream;
}

void safe_rwops_close(SDL_RWops* stream) {
    if (live_rwops.contains(stream)) SDL_RWclose(stream);
}

}  // namespace zyr
