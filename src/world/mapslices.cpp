/*
 * Brings the slice tree into line with the current map's tile layers and record.
 * refresh_map_slice() sets the size, the tiles and the sorters, and ends by arranging the walkers'
 * layers; recreate_map_slices() deletes the NPC slices, and under a game option the map's slices
 * too, before it calls that. Walkers hang in layers that may be deleted, so the order is to orphan
 * them, change the layers and then reparent them. All of it works on the shared slicetable, with
 * the walkers' own slices held in state::gam.caterp and state::npc.
 */
#include "world/mapslices.h"

#include "foundation/debuglog.h"
#include "foundation/util.h"
#include "gamedata/general.h"
#include "state/currentmap.h"
#include "state/gamestate.h"
#include "ui/slices/gameslices.h"
#include "ui/slices/mapslice.h"
#include "ui/slices/sorting.h"
#include "world/walkabout.h"

namespace zyr {
namespace {

using state::slicetable;

int layer_count() {
    return static_cast<int>(state::maptiles.size());
}

// Null tiles make it empty.
void show_tiles(Slice* slice, const TileMap* tiles) {
    if (slice == nullptr) return;
    changemapslice(slice, {.tiles = tiles, .pass = tiles != nullptr ? &state::pass : nullptr});
}

// The walkers take the sorter just after the last layer below them, and the layers above move up
// by one to leave room. With three layers and a WalkaboutLayer of 2, layers 0 and 1 keep their
// numbers, the walkers get 2, layer 2 gets 3 and the overhead 4. The lower bound of 1 keeps the
// bottom layer under the walkers whatever the record says.
void order_map_slices() {
    const int below_walkers = bound(state::gmap[GMap::WalkaboutLayer], 1, layer_count());
    for (int layer = 0; layer < MaxMapLayers; ++layer) {
        const bool in_use = layer < layer_count();
        if (Slice* slice = slicetable.maplayer[layer]) {
            slice->sorter = in_use && layer >= below_walkers ? layer + 1 : layer;
        } else if (in_use) {
            debug("Null map layer {} when sorting in refresh_map_slice", layer);
        }
    }
    slicetable.walkabout->sorter = below_walkers;
    slicetable.obsoleteoverhead->sorter = layer_count() + 1;
    customsortchildslices(slicetable.maproot, true);
}

// The sorters of the two layers decide who is in front, so the walkabout slice must not sort by
// itself as it does when walkers are together.
void separate_heroes_from_npcs(bool npcs_on_top) {
    slicetable.walkabout->autosort = AutoSortMode::None;
    if (slicetable.herolayer == nullptr) setup_hero_layer();
    if (slicetable.npclayer == nullptr) setup_npc_layer();
    slicetable.herolayer->sorter = npcs_on_top ? 0 : 1;
    slicetable.npclayer->sorter = npcs_on_top ? 1 : 0;
    customsortchildslices(slicetable.walkabout, true);
}

void delete_if_present(Slice*& slice) {
    if (slice != nullptr) deleteslice(slice);
}

void delete_npc_slices() {
    for (NPCInst& npc : state::npc) delete_if_present(npc.sl);
}

// The heroes' slices are taken out first, because everything still under the map root is deleted.
// The old layer pointers are then cleared, since their slices are gone.
void rebuild_map_slices() {
    orphan_hero_slices();
    deleteslicechildren(slicetable.maproot);
    slicetable.maplayer = {};
    setupmapslices(layer_count() - 1);
    reparent_hero_slices();
    refresh_map_slice_tilesets();
    visnpc();
}

}  // namespace

void refresh_map_slice() {
    slicetable.maproot->set_size(map_size_in_pixels());
    for (int layer = 0; layer < MaxMapLayers; ++layer) {
        // Slices past the last layer get null, or they would go on showing tiles of an earlier map
        // with more layers.
        show_tiles(slicetable.maplayer[layer], layer < layer_count() ? &state::maptiles[layer] : nullptr);
    }
    show_tiles(slicetable.obsoleteoverhead, &state::maptiles.front());
    order_map_slices();
    refresh_walkabout_layer_sort();
}

void refresh_map_slice_tilesets() {
    for (int layer = 0; layer < MaxMapLayers; ++layer) {
        if (Slice* slice = slicetable.maplayer[layer]) changemapslicetileset(slice, state::tilesets[layer].get());
    }
    if (Slice* slice = slicetable.obsoleteoverhead) changemapslicetileset(slice, state::tilesets[0].get());
}

// Both kinds of walker leave the tree before either layer is deleted, and return once hero_layer()
// and npc_layer() can answer for the new arrangement.
void refresh_walkabout_layer_sort() {
    orphan_hero_slices();
    orphan_npc_slices();
    const auto layering = static_cast<WalkerLayering>(state::gmap[GMap::WalkerLayering]);
    if (layering == WalkerLayering::Together) {
        delete_if_present(slicetable.herolayer);
        delete_if_present(slicetable.npclayer);
        slicetable.walkabout->autosort = AutoSortMode::Y;
    } else {
        separate_heroes_from_npcs(layering == WalkerLayering::NpcsOverHeroes);
    }
    reparent_hero_slices();
    reparent_npc_slices();
}

// The refresh comes last, so that slices which were just rebuilt also get their size, tiles and
// order.
void recreate_map_slices() {
    delete_npc_slices();
    if (option(GameOption::RecreateMapSlices)) rebuild_map_slices();
    refresh_map_slice();
}

void reparent_hero_slices() {
    for (Slice* walker : state::gam.caterp) {
        if (walker != nullptr) setsliceparent(walker, hero_layer());
    }
}

void orphan_hero_slices() {
    for (Slice* walker : state::gam.caterp) {
        if (walker != nullptr) orphanslice(walker);
    }
}

void reparent_npc_slices() {
    for (const NPCInst& npc : state::npc) {
        if (npc.sl != nullptr) setsliceparent(npc.sl, npc_layer());
    }
}

void orphan_npc_slices() {
    for (const NPCInst& npc : state::npc) {
        if (npc.sl != nullptr) orphanslice(npc.sl);
    }
}

void cleanup_game_slices() {
    for (Slice*& walker : state::gam.caterp) delete_if_present(walker);
    delete_npc_slices();
    if (slicetable.root != nullptr) destroygameslices();
}

}  // namespace zyr
