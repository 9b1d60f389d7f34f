/*
 * Loads and saves tile animation patterns, keeps a tileset record for each map layer, and advances
 * the animations a tick at a time. A pattern is a small program of steps, and its state holds the
 * current step, the wait left and the tile offset reached. A tick goes from animatetilesets
 * through cycletile to tick_pattern, which calls run_step until a wait or the step limit ends it.
 * Layers tick separately, so two that share a tileset stay in step only if their states start out
 * equal.
 */
#include "gamedata/tilesets.h"

#include "foundation/debuglog.h"
#include "foundation/globals.h"
#include "foundation/util.h"
#include "gamedata/recordfields.h"
#include "gamedata/tagstore.h"
#include "graphics/spritecache.h"

namespace zyr {
namespace {

constexpr int PatternWords = 2 + 2 * TileAnimStepCount;
constexpr int AnimRecordWords = TileAnimPatternCount * PatternWords;

// Bounds the work on a pattern that never waits.
constexpr int MaxStepsPerTick = 10;

// Serves both reading and writing, depending on `field`, so the two cannot drift apart. A pattern
// has all its operations first and then all its arguments: step 2 has its operation at word start
// + 4 and its argument TileAnimStepCount words later.
void patterns_layout(auto field, auto& patterns) {
    for (int start = 0; auto& pattern : patterns) {
        field.numbers(start, pattern.first_tile, pattern.pause_tag);
        for (int step = 0; step < TileAnimStepCount; ++step) {
            field.numbers(start + 2 + step, pattern.steps[step].op);
            field.numbers(start + 2 + TileAnimStepCount + step, pattern.steps[step].argument);
        }
        start += PatternWords;
    }
}

std::int64_t anim_record_offset(int tileset) {
    return std::int64_t{tileset} * AnimRecordWords * BytesPerWord;
}

void restart(TileAnimState& state) {
    state.cycle = 0;
    state.pt = 0;
}

void run_step(TileAnimState& state, TileAnimStep step) {
    switch (step.op) {
        case TileAnimOp::End:
            // An empty pattern keeps whatever offset a script gave it.
            if (state.pt != 0) restart(state);
            return;
        case TileAnimOp::Up: state.cycle -= step.argument * TilesetColumns; break;
        case TileAnimOp::Down: state.cycle += step.argument * TilesetColumns; break;
        case TileAnimOp::Right: state.cycle += step.argument; break;
        case TileAnimOp::Left: state.cycle -= step.argument; break;
        // The wait counts from the next tick: Wait 3 leaves 2, 1 and then 0 on the following
        // ticks, so steps run again on the third.
        case TileAnimOp::Wait: state.skip = step.argument; break;
        case TileAnimOp::ContinueIfTag:
            if (istag(step.argument, false)) break;
            restart(state);
            return;
        default: return;  // A pattern stands still at a step that we do not know.
    }
    // Running off the last step wraps to the first with the offset kept, unlike End, which clears
    // it.
    state.pt = (state.pt + 1) % TileAnimStepCount;
}

void tick_pattern(TileAnimState& state, const TileAnimPattern& pattern) {
    // A paused pattern also keeps the rest of its wait, as nothing is counted down.
    if (istag(pattern.pause_tag, false)) return;
    state.skip = large(state.skip - 1, 0);
    for (int steps = 0; steps < MaxStepsPerTick && state.skip == 0; ++steps) run_step(state, pattern.steps[state.pt]);
}

}  // namespace

TileAnimPatterns loadtanim(int tileset) {
    TileAnimPatterns patterns{};
    const auto words = read_words_at(game + ".tap", anim_record_offset(tileset), AnimRecordWords);
    if (words) patterns_layout(FieldReader{*words}, patterns);
    return patterns;
}

void savetanim(int tileset, const TileAnimPatterns& patterns) {
    std::array<int, AnimRecordWords> words{};
    patterns_layout(FieldWriter{words}, patterns);
    write_words_at(game + ".tap", anim_record_offset(tileset), words);
}

void loadtilesetdata(Tilesets& tilesets, int layer, int tileset, bool lockstep) {
    if (!has_index(tilesets, layer)) {
        debug("loadtilesetdata: invalid layer {}", layer);
        return;
    }
    std::unique_ptr<TilesetData>& data = tilesets[layer];
    // A layer that has this tileset already keeps its sprites and patterns, and the lump is not
    // read again.
    if (!data || data->num != tileset) {
        data = std::make_unique<TilesetData>(
            TilesetData{.num = tileset, .spr = tileset_load(tileset), .tastuf = loadtanim(tileset)});
    }
    // This must come before the lockstep, or it would wipe the state copied there.
    data->anim = {};
    if (lockstep) lockstep_tile_animation(tilesets, layer);
}

void unloadtilesetdata(std::unique_ptr<TilesetData>& tileset) {
    tileset.reset();
}

void lockstep_tile_animation(Tilesets& tilesets, int layer) {
    if (!has_index(tilesets, layer) || !tilesets[layer]) return;
    const auto& follower = tilesets[layer];
    for (const auto& other : tilesets) {
        if (other && other != follower && other->num == follower->num) {
            follower->anim = other->anim;
            return;
        }
    }
}

void loadmaptilesets(Tilesets& tilesets, const MapRecord& map, bool reset_animations) {
    for (int layer = 0; layer < MaxMapLayers; ++layer) {
        loadtilesetdata(tilesets, layer, layer_tileset(map, layer));
        // The lockstep may have copied a running state from a later layer that still holds the
        // same tileset from before this call. This clears it.
        if (reset_animations) tilesets[layer]->anim = {};
    }
}

void unloadmaptilesets(Tilesets& tilesets) {
    for (auto& tileset : tilesets) unloadtilesetdata(tileset);
}

void animatetilesets(Tilesets& tilesets) {
    for (const auto& tileset : tilesets) {
        if (tileset) cycletile(tileset->anim, tileset->tastuf);
    }
}

void cycletile(TileAnimStates& states, const TileAnimPatterns& patterns) {
    for (int pattern = 0; pattern < TileAnimPatternCount; ++pattern) tick_pattern(states[pattern], patterns[pattern]);
}

}  // namespace zyr
