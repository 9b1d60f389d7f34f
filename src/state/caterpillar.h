// Where the active heroes stand. The leader leaves a trail, and the others follow at fixed entries of it.
// A hero's rank is his place among the occupied active slots, so the leader has rank 0 whatever his slot.
#pragma once

#include <array>

#include "foundation/geometry.h"
#include "gamedata/direction.h"
#include "gamedata/spritepalettes.h"
#include "graphics/tilemap.h"
#include "state/gamestate.h"

namespace zyr {

constexpr int TrailLength = 16;
constexpr int TrailSpacing = 5;
constexpr int DefaultHeroSpeed = 4;

template <typename T>
using PerRank = std::array<T, ActivePartySlots>;

namespace state {

// Entry k is where the leader was k ticks of movement ago, in map pixels.
inline std::array<int, TrailLength> catx{};
inline std::array<int, TrailLength> caty{};
inline std::array<int, TrailLength> catz{};  // Elevation, which does not move down the trail.
inline std::array<DirectionCode, TrailLength> catd{};

// Pixels still to walk: positive is left or up.
inline PerRank<int> xgo{};
inline PerRank<int> ygo{};
inline PerRank<int> herospeed{};  // Pixels a tick.
inline PerRank<int> wtog{};       // Counts 0 to 3 through the walking animation.
inline PerRank<GraphicPair> herow{};

}  // namespace state

constexpr int trail_entry(int rank) {
    return rank * TrailSpacing;
}

inline XYPair trail_pos(int entry) {
    return {state::catx[entry], state::caty[entry]};
}

inline void set_trail_pos(int entry, XYPair pos) {
    state::catx[entry] = pos.x;
    state::caty[entry] = pos.y;
}

inline XYPair leader_pos() {
    return trail_pos(0);
}

inline XYPair leader_tile() {
    return leader_pos() / TileSize;
}

inline bool hero_is_walking(int rank) {
    return state::xgo[rank] != 0 || state::ygo[rank] != 0;
}

}  // namespace zyr
