/*
 * Picks one graphics back end, loads it and starts it. Calls into it go through the function table
 * `backend`, which load_backend fills and unload_current_backend empties; currentgfxbackend tells
 * whose functions are in it. Options load a back end as soon as they need one, and
 * gfx_backend_init later goes through gfx_choices in order until one starts. When nothing can be
 * had, give_up removes the temporary folder and ends the program.
 */
#include "graphics/backends/backends.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/debuglog.h"
#include "foundation/globals.h"
#include "foundation/helpscreen.h"
#include "foundation/ownfiles/removal.h"
#include "graphics/backends/gfx_rtwin.h"
#include "graphics/backends/gfx_sdl.h"
#include "graphics/backends/library.h"
#include "graphics/backends/procptrs.h"

namespace zyr {

GfxBackendStuff directx_stuff{.name = "directx"};
GfxBackendStuff sdl_stuff{.name = "sdl", .load = gfx_sdl_setprocptrs};
GfxBackendStuff rtwin_stuff{.name = "rtwin", .load = gfx_rtwin_setprocptrs, .wantpolling = true};

namespace {

constexpr std::string_view BackendsOfOtherBuilds[] = {"alleg", "allegro", "sdlpp", "sdl++"};
constexpr int InfoLength = 511;

GfxBackendStuff* currentgfxbackend = nullptr;

[[noreturn]] void give_up(std::string_view message) {
    killdir(OwnName(tmpdir));
    display_help_string(message, EXIT_FAILURE);
}

// Leaves nothing in the table that could point into a library which is no longer there.
void default_gfx_render_procs() {
    backend = {};
}

std::string library_file_name(const GfxBackendStuff& which) {
    return which.libname.empty() ? fmt::format("gfx_{}.so", which.name) : fmt::format("{}.so", which.libname);
}

void choose_backend(std::string_view name) {
    if (std::ranges::count(BackendsOfOtherBuilds, name) > 0) {
        give_up(fmt::format("gfx_{} support is not enabled in this build", name));
    }
    const auto* choice = std::ranges::find(gfx_choices, name, &GfxBackendStuff::name);
    if (choice == gfx_choices.end()) give_up(fmt::format("\"{}\" is not a valid graphics backend", name));

    prefer_backend(**choice);
    // Remembered now, because load_backend unloads the current one before it tries the next.
    GfxBackendStuff* earlier = currentgfxbackend;
    // prefer_backend has moved the entries, so `choice` may point at another back end by now; the
    // wanted one is in front.
    if (load_backend(*gfx_choices.front())) return;
    // An earlier option loaded another back end: it keeps the options, and the start falls back to it.
    if (!earlier || !load_backend(*earlier)) give_up(fmt::format("gfx_{} could not be loaded!", name));
}

bool start_loaded_backend(void (*terminate_signal_handler)(), const char* windowicon) {
    debuginfo("Initialising gfx_{}...", gfxbackend);
    // Zero-filled and one longer than the length passed on: write_backend_info may put its '\0' at
    // index 511.
    std::array<char, InfoLength + 1> buffer{};
    const bool started = backend.gfx_init(terminate_signal_handler, windowicon, buffer.data(), InfoLength) != 0;
    const std::string info(buffer.begin(), std::ranges::find(buffer, '\0'));

    if (!started) {
        unload_current_backend();
        queue_error = info;
        debug(queue_error);
    } else if (!info.empty()) {
        gfxbackendinfo += fmt::format(" \"{}\"", info);
        debuginfo(gfxbackendinfo);
    }
    return started;
}

}  // namespace

int backends_setoption(std::string_view opt, std::string_view arg) {
    // Handled before gfx_load, so that no default back end is loaded only to be replaced.
    if (opt == "gfx") {
        choose_backend(arg);
        return 2;
    }
    gfx_load();
    const bool windowed = opt == "w" || opt == "windowed";
    if (!windowed && opt != "f" && opt != "fullscreen") return 0;
    backend.gfx_setwindowed(windowed ? 1 : 0);
    return 1;
}

int gfx_setoption(std::string_view opt, std::string_view arg) {
    gfx_load();
    // A string_view need not end in '\0', which the C strings of the table require.
    return backend.gfx_setoption(std::string(opt).c_str(), std::string(arg).c_str());
}

std::string gfx_describe_options() {
    gfx_load();
    const char* text = backend.gfx_describe_options();
    return text ? text : "";
}

void unload_current_backend() {
    if (currentgfxbackend) unload_backend(*currentgfxbackend);
    currentgfxbackend = nullptr;
    default_gfx_render_procs();
}

void prefer_backend(GfxBackendStuff& which) {
    auto* place = std::ranges::find(gfx_choices, &which);
    // With directx, sdl, rtwin in the list, preferring rtwin gives rtwin, directx, sdl: the others
    // keep their order.
    if (place != gfx_choices.end()) std::rotate(gfx_choices.begin(), place, place + 1);
}

bool load_backend(GfxBackendStuff& which) {
    // The loaded one stays as it is, with the options it has been given.
    if (&which == currentgfxbackend) return true;
    unload_current_backend();
    const bool loaded = which.load ? which.load() != 0 : gfx_load_library(which, library_file_name(which));
    if (!loaded) return false;

    // Reached only on success; a failed load leaves currentgfxbackend null, and gfx_load then
    // tries again.
    currentgfxbackend = &which;
    gfxbackend = which.name;
    gfxbackendinfo = "gfx_" + gfxbackend;
    wantpollingthread = which.wantpolling;
    return true;
}

bool gfx_load(bool onlyfirst) {
    if (currentgfxbackend) return true;
    for (GfxBackendStuff* choice : gfx_choices) {
        if (load_backend(*choice)) return true;
        if (onlyfirst) return false;
    }
    give_up("Could not load any graphic backend! (Who forgot to compile without at least gfx_rtwin?)");
}

void gfx_backend_init(void (*terminate_signal_handler)(), const char* windowicon) {
    for (GfxBackendStuff* choice : gfx_choices) {
        // start_loaded_backend unloads a back end that does not start, so the next one begins with
        // an empty table.
        if (load_backend(*choice) && start_loaded_backend(terminate_signal_handler, windowicon)) return;
    }
    give_up("No working graphic backend!");
}

}  // namespace zyr
