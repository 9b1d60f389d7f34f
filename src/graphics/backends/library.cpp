/*
 * Opens a back end's shared library, looks up its exports by name and puts them into the global
 * `backend` table. The lookups fill a copy, and `backend` is assigned only after the version and
 * the required exports have been checked, so a refused library leaves it unchanged. A set
 * `which.dylib` marks a loaded library until unload_backend closes it.
 */
#include "graphics/backends/library.h"

#include <dlfcn.h>

#include <type_traits>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/ownfiles/locations.h"
#include "graphics/backends/procptrs.h"
#include "graphics/input/polling.h"

namespace zyr {
namespace {

// Fills slots from a library's exports, and notes the required ones that it lacks.
class Exports {
public:
    explicit Exports(void* library) : library_(library) {}

    // The type_identity_t keeps `fallback` out of template deduction, so Function comes from the
    // slot alone and nullptr can be passed.
    template <typename Function>
    void optional(Function*& slot, const char* name, std::type_identity_t<Function>* fallback) const {
        void* address = dlsym(library_, name);
        // Nothing compares signatures here, so an export must have exactly the type of its slot.
        slot = address ? reinterpret_cast<Function*>(address) : fallback;
    }

    template <typename Function>
    void required(Function*& slot, const char* name) {
        optional(slot, name, nullptr);
        if (!slot) missing_ += fmt::format(" {}", name);
    }

    const std::string& missing() const { return missing_; }

private:
    void* library_;
    std::string missing_;
};

void fill_table(BackendProcPtrs& table, Exports& exports) {
    exports.required(table.gfx_init, "gfx_init");
    exports.required(table.gfx_close, "gfx_close");
    exports.optional(table.gfx_getversion, "gfx_getversion", nullptr);
    exports.required(table.gfx_showpage, "gfx_showpage");
    exports.required(table.gfx_setpal, "gfx_setpal");
    exports.required(table.gfx_screenshot, "gfx_screenshot");
    exports.required(table.gfx_setwindowed, "gfx_setwindowed");
    exports.required(table.gfx_windowtitle, "gfx_windowtitle");
    exports.optional(table.gfx_getwindowstate, "gfx_getwindowstate", nullptr);
    exports.required(table.gfx_setoption, "gfx_setoption");
    exports.required(table.gfx_describe_options, "gfx_describe_options");
    exports.required(table.io_init, "io_init");
    exports.optional(table.io_pollkeyevents, "io_pollkeyevents", io_dummy_pollkeyevents);
    exports.optional(table.io_waitprocessing, "io_waitprocessing", io_dummy_waitprocessing);
    exports.optional(table.io_keybits, "io_keybits", io_amx_keybits);
    exports.optional(table.io_updatekeys, "io_updatekeys", io_dummy_updatekeys);
    exports.optional(table.io_mousebits, "io_mousebits", io_amx_mousebits);
    exports.optional(table.io_getmouse, "io_getmouse", io_dummy_getmouse);
    exports.required(table.io_setmousevisibility, "io_setmousevisibility");
    exports.required(table.io_setmouse, "io_setmouse");
    exports.required(table.io_mouserect, "io_mouserect");
    exports.required(table.io_readjoysane, "io_readjoysane");
}

bool refuse(GfxBackendStuff& which, std::string reason) {
    queue_error = std::move(reason);
    debug(queue_error);
    unload_backend(which);
    return false;
}

}  // namespace

bool gfx_load_library(GfxBackendStuff& which, const std::string& filename) {
    if (which.dylib) return true;
    // By its full path, so that a game's folder cannot slip in code of its own.
    which.dylib = dlopen((program_folder() + "/" + filename).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!which.dylib) return false;

    // Slots that fill_table does not name, such as gfx_present, keep their current values.
    BackendProcPtrs table = backend;
    Exports exports(which.dylib);
    fill_table(table, exports);

    const int version = table.gfx_getversion ? table.gfx_getversion() : 0;
    // A library without gfx_getversion counts as version 0 and is refused. Only the lowest bit is
    // tested, so 3 passes and 2 does not.
    if ((version & BackendInterfaceV1) == 0) {
        return refuse(which, fmt::format("gfx_version: does not support v1--reports v{}", version));
    }
    if (!exports.missing().empty())
        return refuse(which, fmt::format("{} does not export:{}", filename, exports.missing()));

    backend = table;
    // One fallback is enough: a library with its own io_keybits but no io_mousebits still sets
    // this.
    which.wantpolling = table.io_keybits == io_amx_keybits || table.io_mousebits == io_amx_mousebits;
    return true;
}

// A second call does nothing, as the handle is cleared. The slots of `backend` are not reset, so
// they must not be called again until another back end has filled them.
void unload_backend(GfxBackendStuff& which) {
    if (which.dylib) dlclose(std::exchange(which.dylib, nullptr));
}

}  // namespace zyr
