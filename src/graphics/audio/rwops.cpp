/*
 * Makes SDL streams whose callbacks pass seeks and reads on to an object stored in the stream's
 * data1 field: a FileWrapper for a lump, a File for a file. Closing the stream frees that object
 * and the stream together. safe_rwops puts its own close function in front of a stream's real one
 * and notes the real one in live_rwops, so that it runs once.
 */
#include "graphics/audio/rwops.h"

#include <SDL_rwops.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/file.h"
#include "foundation/lumpindex.h"

namespace zyr {
namespace {

// The guarded streams that are still open, each with its own close function.
std::map<SDL_RWops*, decltype(SDL_RWops::close)> live_rwops;

int safe_rw_close_wrap(SDL_RWops* stream) {
    // Takes the entry out before the real close frees the stream, so a second close finds nothing
    // and only logs.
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

File& file_of(SDL_RWops* stream) {
    return *static_cast<File*>(stream->hidden.unknown.data1);
}

// The stream's positions are ints, so one beyond the largest is told as the largest.
int filerwops_seek(SDL_RWops* stream, int offset, int whence) {
    File& file = file_of(stream);
    const std::int64_t from = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? file.tell() : file.size();
    // Added up in 64 bits, where an int offset cannot overflow. With a file of 1000 bytes,
    // RW_SEEK_END and -128 give 872.
    const std::int64_t position = from + offset;
    if (position < 0) {
        SDL_SetError("Seek before the start of %s", file.name().c_str());
        return -1;
    }
    file.seek(position);
    return static_cast<int>(std::min<std::int64_t>(position, INT_MAX));
}

int filerwops_read(SDL_RWops* stream, void* buffer, int size, int count) {
    if (size <= 0 || count <= 0) return 0;
    const std::size_t wanted = static_cast<std::size_t>(size) * static_cast<std::size_t>(count);
    const std::size_t got = file_of(stream).read({static_cast<char*>(buffer), wanted});
    // SDL counts whole items: 22 bytes read for items of 4 give 5. The check above keeps size from
    // being 0 here.
    return static_cast<int>(got / static_cast<std::size_t>(size));
}

int filerwops_close(SDL_RWops* stream) {
    if (stream == nullptr) return 0;
    delete &file_of(stream);
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

SDL_RWops* safe_rwops(SDL_RWops* stream) {
    // A stream may be guarded only once: a second time would note the wrapper as the real close,
    // which would then never run.
    live_rwops[stream] = std::exchange(stream->close, safe_rw_close_wrap);
    return stream;
}

void safe_rwops_close(SDL_RWops* stream) {
    // Looks up the address without reading the stream, which may be freed already.
    if (live_rwops.contains(stream)) SDL_RWclose(stream);
}

SDL_RWops* sdl_rwfromlump(Lump& lump) {
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) return nullptr;
    *stream = {.seek = lumprwops_seek, .read = lumprwops_read, .write = nullptr, .close = lumprwops_close};
    // The stream owns the wrapper from here on, and lumprwops_close gives it back.
    stream->hidden.unknown.data1 = filewrapper_open(lump).release();
    return stream;
}

SDL_RWops* sdl_rwfromfile(File file) {
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) return nullptr;
    *stream = {.seek = filerwops_seek, .read = filerwops_read, .write = nullptr, .close = filerwops_close};
    stream->hidden.unknown.data1 = new File(std::move(file));
    return stream;
}

}  // namespace zyr
