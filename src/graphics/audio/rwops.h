// SDL streams for the mixer: a guard against closing one twice, and streams that read a lump or a file.
#pragma once

struct SDL_RWops;

namespace zyr {

class File;
struct Lump;

// The mixer closes the streams of some song formats itself, and those of others not. Returns `stream`, now guarded.
SDL_RWops* safe_rwops(SDL_RWops* stream);
// Closes a guarded stream, unless that has happened already.
void safe_rwops_close(SDL_RWops* stream);

// A stream that cannot be written, freed by closing it. The lump's index must outlive it.
SDL_RWops* sdl_rwfromlump(Lump& lump);
// A stream that cannot be written, which owns the file and reads it only as far as it is asked. Freed by closing it.
SDL_RWops* sdl_rwfromfile(File file);

}  // namespace zyr
