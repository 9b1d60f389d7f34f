// The known back ends, the order in which they are tried, and the command-line options that choose one.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zyr {

struct GfxBackendStuff {
    std::string_view name;
    std::string_view libname;  // Without ".so"; empty stands for "gfx_" and the name.
    int (*load)() = nullptr;   // Fills the table for a built-in back end; null for a library.
    bool wantpolling = false;  // It has no key and mouse events of its own.
    void* dylib = nullptr;
};

extern GfxBackendStuff directx_stuff;
extern GfxBackendStuff sdl_stuff;
extern GfxBackendStuff rtwin_stuff;

// In the order in which they are tried.
inline std::array<GfxBackendStuff*, 3> gfx_choices{&directx_stuff, &sdl_stuff, &rtwin_stuff};

inline std::string gfxbackend;      // The name of the loaded back end.
inline std::string gfxbackendinfo;  // For the log: "gfx_", that name and, once it has started, its own description.
inline std::string systeminfo;      // For the log; this platform has nothing to add.
inline std::string queue_error;     // Why the last back end was refused or did not start.
inline bool wantpollingthread = false;

// The first two handlers of command-line options: "gfx", "w" and "f", then those of the loaded back end.
// They return how many words they took. A back end that is asked for by name and cannot be had ends the program.
int backends_setoption(std::string_view opt, std::string_view arg);
int gfx_setoption(std::string_view opt, std::string_view arg);

// The lines of the usage text about the loaded back end's options.
std::string gfx_describe_options();

// Moves it to the front of gfx_choices.
void prefer_backend(GfxBackendStuff& which);

// Fills the table from `which`, in place of any other back end.
bool load_backend(GfxBackendStuff& which);

// Empties the table, so that the next start chooses a back end afresh.
void unload_current_backend();

// Makes sure that some back end is loaded. If none loads the program ends, unless `onlyfirst` asks for just one try.
bool gfx_load(bool onlyfirst = false);

// Opens the window through the first choice that starts. If none does, the program ends.
void gfx_backend_init(void (*terminate_signal_handler)(), const char* windowicon);

}  // namespace zyr
