#include "graphics/audio/rwops.h"

#include <SDL_rwops.h>

#include <map>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/lumpindex.h"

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

FileWrapper* wrapper_of(SDL_RWops* stream) {
    return static_cast<FileWrapper*>(stream->hidden.unknown.data1);
}

int lumprwops_seek(SDL_RWops* stream, int offset, int whence) {
    return filewrapper_seek(*wrapper_of(stream), offset, static_cast<SeekFrom>(whence));
}

int lumprwops_read(SDL_RWops* stream, void* buffer, int size, int count) {
    return filewrapper_read(*wrapper_of(stream), buffer, size, count);
}

int lumprwops_close(SDL_RWops* stream) {
    if (stream == nullptr) return 0;
    filewrapper_close(wrapper_of(stream));
    SDL_FreeRW(stream);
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

SDL_RWops* sdl_rwfromlump(Lump& lump) {
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) return nullptr;
    *stream = {.seek = lumprwops_seek, .read = lumprwops_read, .write = nullptr, .close = lumprwops_close};
    stream->hidden.unknown.data1 = filewrapper_open(lump).release();
    return stream;
}

}  // namespace zyr
