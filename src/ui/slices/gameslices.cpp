/*
 * Builds the fixed upper part of the game's slice tree and records its slices in one global table,
 * which every function here works on. The helpers take their parents from that table, so the order
 * of setup matters: the root comes before the map root, and the walkabout layer before the hero
 * and NPC layers. Deleting the root ends the tree, and the table is emptied with it.
 */
#include "ui/slices/gameslices.h"

#include "ui/slices/layout.h"
#include "ui/slices/mapslice.h"

namespace zyr {

SliceTable state::slicetable;

namespace {

Slice* new_walker_layer(Slice* parent, int lookup_code, AutoSortMode order) {
    Slice* layer = newsliceoftype(SliceType::Container, parent, lookup_code);
    layer->fill = true;
    layer->protect = true;
    layer->autosort = order;
    return layer;
}

Slice* new_map_layer(int lookup_code, const MapChange& settings) {
    Slice* layer = newsliceoftype(SliceType::Map, state::slicetable.maproot, lookup_code);
    changemapslice(layer, settings);
    return layer;
}

Slice* new_screen_layer(int lookup_code) {
    Slice* layer = newsliceoftype(SliceType::Special, state::slicetable.root, lookup_code);
    layer->fill = true;
    // Filling takes effect only when a slice is placed, so this gives the layer its place and size
    // now, not at the first draw.
    refreshslicescreenpos(layer);
    return layer;
}

}  // namespace

void setupgameslices() {
    SliceTable& table = state::slicetable;
    table.root = newsliceoftype(SliceType::Root, nullptr);
    table.maproot = newsliceoftype(SliceType::Container, table.root, lookupcode::MapRoot);
    table.maproot->protect = true;
    setupmapslices(MapLayerSlices - 1);
    table.scriptsprite = new_screen_layer(lookupcode::ScriptLayer);
    table.textbox = new_screen_layer(lookupcode::TextboxLayer);
    table.scriptstring = newsliceoftype(SliceType::Special, table.root, lookupcode::StringLayer);
}

void setupmapslices(int to_max) {
    SliceTable& table = state::slicetable;
    // The second bound keeps the index inside `maplayer`, however large `to_max` is. A negative
    // `to_max` makes no tile layers, but the overhead and walkabout layers still follow.
    for (int layer = 0; layer <= to_max && layer < MapLayerSlices; ++layer) {
        table.maplayer[layer] = new_map_layer(lookupcode::map_layer(layer), {.transparent = layer > 0});
    }
    table.obsoleteoverhead = new_map_layer(lookupcode::ObsoleteOverhead, {.overlay = OverheadMode::OnlyOverhead});
    table.walkabout = new_walker_layer(table.maproot, lookupcode::WalkaboutLayer, AutoSortMode::None);
    setup_hero_layer();
    setup_npc_layer();
}

void setup_hero_layer() {
    state::slicetable.herolayer = new_walker_layer(state::slicetable.walkabout, lookupcode::HeroLayer, AutoSortMode::Y);
}

void setup_npc_layer() {
    state::slicetable.npclayer =
        new_walker_layer(state::slicetable.walkabout, lookupcode::NPCLayer, AutoSortMode::Custom);
}

void destroygameslices(bool dumpdebug) {
    deleteslice(state::slicetable.root, dumpdebug ? 1 : 0);
    // The pointers would otherwise go on referring to deleted slices.
    state::slicetable = {};
}

Slice* lookupslice(int lookup_code) {
    return lookupslice(lookup_code, state::slicetable.root);
}

}  // namespace zyr
