// For each kind of map data: who has changed it since it was loaded, and what to do when the editor changes it.
#pragma once

#include <cstdint>

namespace zyr {

enum class LumpReloadMode { Merge = -1, Never = 0, Always = 1, IfUnchanged = 2 };

struct LumpReloadState {
    LumpReloadMode mode = LumpReloadMode::Always;
    bool dirty = false;      // Scripts have changed the data.
    bool changed = false;    // The editor has changed the lump.
    std::uint32_t hash = 0;  // Of the lump as it was loaded.
};

struct LumpReloadOptions {
    LumpReloadState gmap;
    LumpReloadState maptiles;
    LumpReloadState passmap;
    LumpReloadState foemap;
    LumpReloadState zonemap;
    LumpReloadState npcl{.mode = LumpReloadMode::Merge};
    LumpReloadState npcd;
    LumpReloadState zsp{.mode = LumpReloadMode::Never};  // The compiled scripts; only `changed` is used.
};

namespace state {

inline LumpReloadOptions lump_reloading;

}  // namespace state
}  // namespace zyr
