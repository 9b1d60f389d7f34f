/*
 * Keeps the slices of heroes and NPCs in step with the game's state. For each update, positions,
 * heights and frames are copied from the trail and the NPC slots. Which NPCs have slices at all is
 * decided by tags: visnpc() looks at every slot and records which slots test which tag, and
 * npcs_follow_tags() then re-checks just the slots behind the changed tags. That record holds only
 * while slots and definitions stay put, so a load, or an NPC's walkabout deleted from outside,
 * sends the next change of tags back to the full look.
 */
#include "world/walkabout.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "foundation/debuglog.h"
#include "foundation/util.h"
#include "gamedata/tagstore.h"
#include "graphics/uilook.h"
#include "party/roster.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/tags.h"
#include "ui/slices/ellipseslice.h"
#include "ui/slices/gameslices.h"
#include "ui/slices/lookupcodes.h"
#include "ui/slices/reports.h"
#include "ui/slices/spriteslice.h"
#include "world/mapgeometry.h"
#include "world/npcs.h"
#include "world/vehicles.h"

namespace zyr {
namespace {

using state::gam;
using state::vstate;

Slice* walker_layer(Slice* own_layer, std::string_view whose) {
    const int layering = state::gmap[GMap::WalkerLayering];
    Slice* layer = layering == to_int(WalkerLayering::Together) ? state::slicetable.walkabout : own_layer;
    if (layer == nullptr) debug("Warning: null {} layer, gmap(16)={}", whose, layering);
    return layer;
}

Slice* sprite_of(Slice* container) {
    return lookupslice(lookupcode::WalkaboutSpriteComponent, container);
}

Slice* shadow_of(Slice* container) {
    return container != nullptr ? lookupslice(lookupcode::WalkaboutShadowComponent, container) : nullptr;
}

Slice* sprite_to_change(Slice* container, std::string_view caller) {
    Slice* sprite = container != nullptr ? sprite_of(container) : nullptr;
    if (sprite == nullptr) debug("null {} slice in {}", container != nullptr ? "sprite" : "container", caller);
    return sprite;
}

void stand_at_bottom_center(Slice& slice) {
    slice.set_anchor(SliceEdge::Center, SliceEdge::Bottom);
    slice.set_align(SliceEdge::Center, SliceEdge::Bottom);
}

void update_walkabout_hero_slices() {
    const bool whole_party = should_show_normal_caterpillar();
    const int shown_ranks = whole_party ? herocount() : 1;
    for (int rank = 0; rank < ActivePartySlots; ++rank) {
        const int entry = trail_entry(rank);
        set_walkabout_vis(gam.caterp[rank], rank < shown_ranks && !should_hide_hero_caterpillar());
        // With the caterpillar off, the followers are hidden and just the leader is moved. With it
        // on, slots past the end of the party are moved as well, but stay hidden.
        if (whole_party || rank == 0) update_walkabout_pos(gam.caterp[rank], trail_pos(entry), state::catz[entry]);
        if (rank < shown_ranks)
            set_walkabout_frame(gam.caterp[rank], walkabout_frame(state::catd[entry], state::wtog[rank]));
    }
}

void update_npc_slice(int slot) {
    NPCInst& npc = state::npc[slot];
    int elevation = 0;
    if (carries_party(slot)) {
        // The vehicle's NPC takes the leader's height, so both rise and sink together. Its shadow
        // shows just while it is off the ground.
        elevation = state::catz[0];
        if (Slice* shadow = shadow_of(npc.sl)) shadow->visible = elevation > 0 && !vstate.dat.disable_flying_shadow;
    }
    update_walkabout_pos(npc.sl, npc.pos(), elevation);
    set_walkabout_frame(npc.sl, walkabout_frame(npc.dir, npc.frame));
    if (npc.sl != nullptr) npc.sl->sorter = slot;
}

void update_walkabout_npc_slices() {
    for (int slot = 0; slot < NPCSlotCount; ++slot) {
        NPCInst& npc = state::npc[slot];
        if (npc.visible()) {
            update_npc_slice(slot);
        } else if (npc.id < 0 && npc.sl != nullptr) {
            debug("Sloppy housekeeping: delete npc sl {} [update_walkabout_npc_slices]", slot);
            deleteslice(npc.sl);
        }
    }
}

// A definition without a one-time tag still tests the first of them, so setting that hides all such NPCs.
bool tags_show(const NPCType& definition) {
    return istag(definition.tag1, true) && istag(definition.tag2, true) && !istag(one_time_tag(definition), false);
}

// For each tag, the slots whose definitions test it, as the NPCs were when they were last all looked at. A change of
// tags re-checks only those, which is what a look at every slot would change, as long as nothing else has changed
// the slots or the definitions since.
struct TagFollowing {
    bool known = false;
    const NPCType* definitions = nullptr;  // Where state::npcs was, since a load replaces it.
    // Indexed by tag number. A slot is listed twice under a tag that two of its conditions test,
    // which does no harm, since npcs_follow_tags() collects the slots as bits.
    std::vector<std::vector<std::int16_t>> slots_testing = std::vector<std::vector<std::int16_t>>(TagCount);
    int npcs_changed = 0;
};

TagFollowing following;

// While an NPC's walkabout that has been let go of is deleted.
bool deleting_own_walkabout = false;

void learn_npc_conditions() {
    for (std::vector<std::int16_t>& slots : following.slots_testing) slots.clear();
    for (int slot = 0; slot < NPCSlotCount; ++slot) {
        const int definition = state::npc[slot].definition();
        // Slots without a valid definition are left out. Hidden NPCs are not, as they keep their
        // definition in a negative id and must be found when a tag brings them back.
        if (!has_index(state::npcs, definition)) continue;
        const NPCType& conditions = state::npcs[definition];
        for (const std::int64_t condition : {conditions.tag1, conditions.tag2, one_time_tag(conditions)}) {
            const std::int64_t tag = std::abs(condition);
            // The others are constants, or beyond the store, and never change.
            if (tag > NeverTag && tag < TagCount)
                following.slots_testing[tag].push_back(static_cast<std::int16_t>(slot));
        }
    }
    following.definitions = state::npcs.data();
    following.known = true;
}

// Shows or hides one NPC as its tags say. `always` also sets the sprite of one that stays shown.
void show_as_tags_say(NPCInst& npc, bool always) {
    const int definition = npc.definition();
    const bool shown = has_index(state::npcs, definition) && tags_show(state::npcs[definition]);
    // An NPC that should be shown but has lost its slices does not count as unchanged, so it gets
    // new ones below.
    if (!always && shown == npc.visible() && (npc.sl != nullptr) == shown) return;
    ++following.npcs_changed;
    // The sign holds the visibility and the rest the definition: definition 4 becomes 5 when shown
    // and -5 when hidden.
    npc.id = shown ? definition + 1 : -(definition + 1);
    if (shown) {
        if (npc.sl == nullptr) npc.sl = create_walkabout_slices(npc_layer());
        set_walkabout_sprite(npc.sl, state::npcs[definition].picture, state::npcs[definition].palette);
    } else if (Slice* walkabout = std::exchange(npc.sl, nullptr)) {
        // It holds no other walkabout, since they cannot be moved, so none is to be looked for.
        deleting_own_walkabout = true;
        deleteslice(walkabout);
        deleting_own_walkabout = false;
    }
}

// These changes reach only the sprites. visnpc() sets each shown NPC from its definition again, so
// a picture or palette that the definition does not also have lasts until then at most.
void change_npcs_of(int definition, std::optional<int> picture, std::optional<int> palette) {
    for (const NPCInst& npc : state::npc) {
        if (npc.visible() && npc.definition() == definition) set_walkabout_sprite(npc.sl, picture, palette);
    }
}

}  // namespace

int next_walk_phase(int counter) {
    return loopvar(counter, 0, 3, 1);
}

int walkabout_frame(DirectionCode facing, int counter) {
    // Facing 2 with counter 3 gives 2 * 2 + 3 / 2 = 5. Counters 0 and 1 give a direction's first
    // frame, 2 and 3 its second; a counter of 4 would already fall into the next direction.
    return to_int(facing) * 2 + counter / 2;
}

Slice* hero_layer() {
    return walker_layer(state::slicetable.herolayer, "hero");
}

Slice* npc_layer() {
    return walker_layer(state::slicetable.npclayer, "npc");
}

Slice* create_walkabout_slices(Slice* parent) {
    Slice* container = newsliceoftype(SliceType::Container, parent);
    container->set_size({TileSize, TileSize});
    // forget_walkabout() passes over slices without this flag, so a container that lacked it would
    // leave a dangling pointer behind when deleted along with its parent.
    container->protect = true;

    Slice* sprite = newsliceoftype(SliceType::Sprite, container, lookupcode::WalkaboutSpriteComponent);
    changespriteslice(sprite, {.spritetype = SpriteKind::Walkabout});
    stand_at_bottom_center(*sprite);
    sprite->protect = true;
    return container;
}

void set_walkabout_sprite(Slice* container, std::optional<int> picture, std::optional<int> palette) {
    Slice* sprite = sprite_to_change(container, "set_walkabout_sprite");
    if (sprite == nullptr) return;
    // Every change of tags comes here for every NPC, and a change has the picture and its palette loaded again.
    const auto* shown = sprite->data<SpriteSliceData>();
    if (shown && shown->spritetype == SpriteKind::Walkabout && shown->record == picture && shown->pal == palette)
        return;
    changespriteslice(sprite, {.spritetype = SpriteKind::Walkabout, .record = picture, .pal = palette});
}

void set_walkabout_frame(Slice* container, int frame) {
    if (Slice* sprite = sprite_to_change(container, "set_walkabout_frame")) changespriteslice(sprite, {.frame = frame});
}

void set_walkabout_vis(Slice* container, bool visible) {
    if (!logged_if_null(container, "null container slice in set_walkabout_vis")) container->visible = visible;
}

void update_walkabout_pos(Slice* container, XYPair position, int elevation) {
    if (container == nullptr) return;
    container->set_pos(XYPair{state::mapx, state::mapy} + framewalkabout(position));
    if (Slice* sprite = sprite_of(container)) {
        // Height moves the sprite alone, upward since y grows downward: a foot offset of 5 and an
        // elevation of 20 give -15. The container stays at the ground position, and so does a
        // shadow in it.
        sprite->y = state::gmap[GMap::FootOffset] - elevation;
    } else {
        debug("update_walkabout_pos: null sprite slice for walkabout slice {}", slice_address(container));
    }
}

void create_walkabout_shadow(Slice* container) {
    if (logged_if_null(container, "create_walkabout_shadow: null walkabout container")) return;
    Slice* sprite = sprite_of(container);
    if (logged_if_null(sprite, "create_walkabout_shadow: null walkabout sprite")) return;

    Slice* shadow = newsliceoftype(SliceType::Ellipse, container, lookupcode::WalkaboutShadowComponent);
    shadow->set_size({12, 6});
    stand_at_bottom_center(*shadow);
    shadow->y = state::gmap[GMap::FootOffset];
    // Hidden until update_npc_slice() finds the vehicle off the ground.
    shadow->visible = false;
    changeellipseslice(shadow, {.bordercol = uilook[UiColor::Shadow], .fillcol = uilook[UiColor::Shadow]});
    insertslicebefore(sprite, shadow);
}

void delete_walkabout_shadow(Slice* container) {
    if (logged_if_null(container, "delete_walkabout_shadow: null walkabout container")) return;
    Slice* shadow = shadow_of(container);
    if (!logged_if_null(shadow, "delete_walkabout_shadow: no shadow to delete")) deleteslice(shadow);
}

void update_walkabout_slices() {
    update_walkabout_hero_slices();
    update_walkabout_npc_slices();
}

// Between them, these two make "do not hide leader" hide the followers, and "do not hide party" show them.
bool should_hide_hero_caterpillar() {
    // This is false while the party still walks on or off, so the heroes can be seen boarding.
    return party_is_aboard() && !vstate.dat.do_not_hide_leader && !vstate.dat.do_not_hide_party;
}

bool should_show_normal_caterpillar() {
    // Tests `active` rather than party_is_aboard(), so with "do not hide leader" the followers
    // vanish from the start of boarding until the ride has ended.
    return option(GameOption::Caterpillar) && !(vstate.active && vstate.dat.do_not_hide_leader);
}

void visnpc() {
    for (NPCInst& npc : state::npc) show_as_tags_say(npc, true);
    // Learning the conditions and emptying the list of changes go together: from here on, changes
    // of tags are counted from this look.
    learn_npc_conditions();
    forget_tag_changes();
}

void npcs_follow_tags() {
    const std::optional<std::span<const int>> changes = tag_changes();
    // Any doubt about the record leads to the full look: no list of changes to be had, conditions
    // not learned or since forgotten, or definitions that now lie elsewhere in memory.
    if (!changes || !following.known || following.definitions != state::npcs.data()) return visnpc();
    if (changes->empty()) return;
    // In the order of the slots, as a look at every slot makes and deletes their walkabouts.
    constexpr int SlotsInAWord = 64;
    // One bit for each slot: slot 70 is bit 6 of word 1. Setting a bit twice changes nothing, so a
    // slot that tests several changed tags is checked once.
    std::array<std::uint64_t, (NPCSlotCount + SlotsInAWord - 1) / SlotsInAWord> due{};
    bool any_due = false;  // Most tags that scripts change are tested by no NPC.
    for (const int tag : *changes) {
        for (const int slot : following.slots_testing[tag]) due[slot / SlotsInAWord] |= 1ULL << slot % SlotsInAWord;
        any_due = any_due || !following.slots_testing[tag].empty();
    }
    // Not before the loop above, which still reads the changes through a span that does not own
    // them.
    forget_tag_changes();
    if (!any_due) return;
    for (std::size_t word = 0; word < due.size(); ++word) {
        // Each turn takes the lowest set bit and then clears it with `slots & (slots - 1)`, so
        // 0b1010 yields 1 and then 3.
        for (std::uint64_t slots = due[word]; slots != 0; slots &= slots - 1) {
            show_as_tags_say(state::npc[word * SlotsInAWord + std::countr_zero(slots)], false);
        }
    }
}

int npcs_changed_by_tags() {
    return following.npcs_changed;
}

void forget_npc_conditions() {
    following.known = false;
}

void reset_npc_tag_following() {
    following = {};
}

void vishero() {
    // Cleared first, so ranks past the end of the present party keep no sprite from before.
    state::herow = {};
    for (int rank = 0; rank < herocount(); ++rank) {
        const HeroState& hero = gam.hero[partybyrank(rank)];
        load_sprite_and_pal(state::herow[rank], SpriteKind::Walkabout, hero.pic, hero.pal);
        set_walkabout_sprite(gam.caterp[rank], hero.pic, hero.pal);
    }
}

void change_npc_def_sprite(int definition, int picture) {
    change_npcs_of(definition, picture, std::nullopt);
}

void change_npc_def_pal(int definition, int palette) {
    change_npcs_of(definition, std::nullopt, palette);
}

void forget_walkabout(const Slice& slice) {
    // A slice without `protect` cannot be a walkabout's container, which spares the search. Below,
    // the slice is only compared by address with the stored pointers.
    if (!slice.protect || deleting_own_walkabout) return;
    for (Slice*& walker : gam.caterp) {
        if (walker == &slice) walker = nullptr;
    }
    for (NPCInst& npc : state::npc) {
        if (npc.sl != &slice) continue;
        npc.sl = nullptr;
        forget_npc_conditions();  // The next change of tags gives it a walkabout again.
    }
}

}  // namespace zyr
