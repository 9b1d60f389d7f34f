/*
 * Copies the tree of a saved game into the state of the running game, one section at a time.
 * gamestate_from_reload() takes the "state" section first, because the map number in it decides
 * which NPCs are read and how far positions are shifted. Lists go through entries(), which lets
 * only usable indexes through, while many plain values are stored as they stand and left for
 * check_loaded_game() at the end. Elements that the save leaves out mostly keep what the state
 * held, so a full load expects a game that has just been reset. The preview reader fills a
 * structure of its own instead and leaves the running game alone.
 */
#include "saves/savereader.h"

#include <fmt/core.h>

#include <span>
#include <vector>

#include "foundation/buildinfo.h"
#include "foundation/globals.h"
#include "foundation/records.h"
#include "foundation/reloadext.h"
#include "foundation/util.h"
#include "graphics/palette.h"
#include "saves/savechecks.h"
#include "saves/saveformat.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/partytables.h"
#include "state/playclock.h"
#include "state/scriptvalues.h"
#include "state/tags.h"
#include "ui/popups.h"

namespace zyr {
namespace {

using namespace reload;
using namespace saveformat;
using state::gam;
using state::gen;

// The low 32 bits.
int number(Node* parent, std::string_view name, int fallback = 0) {
    // For example, 4294967301 reads as 5. Where a large number must not pass for a small one, the
    // value is read and tested at 64 bits instead, as entries() does with keys.
    return static_cast<int>(getchildnodeint(parent, name, fallback));
}

XYPair position(Node* parent) {
    return {number(parent, "x"), number(parent, "y")};
}

void take_words(Node* parent, std::span<const Named<Gen>> words) {
    // A word that the save lacks becomes 0; it does not keep its earlier value.
    for (const auto& [name, word] : words) gen[word] = number(parent, name);
}

void rsav_warn_wrong(std::string_view expected, const Node* node) {
    rsav_warn(fmt::format("expected {} but found {}", expected, nodename(node)));
}

void rsav_check_children_names(Node* parent, std::string_view expected) {
    for (const Node* child : children_of(parent)) {
        if (nodename(child) != expected) rsav_warn_wrong(expected, child);
    }
}

struct Entry {
    int key;
    Node* node;
};

// The keyed entries whose keys are below `count`. Each of the others is warned of as an invalid `what`.
std::vector<Entry> entries(Node* parent, std::string_view name, int count, std::string_view what) {
    // Children with another name are only warned of here; the loop below passes over them. Entries
    // stay in the order of the file, and a repeated key is kept, so for callers that simply
    // assign, the last one wins.
    rsav_check_children_names(parent, name);
    std::vector<Entry> valid;
    for (Node* node : children_of(parent, name)) {
        const std::int64_t key = getinteger(node);
        // Tested before the key is narrowed to int: 4294967296 would otherwise turn into 0 and
        // overwrite the first element.
        if (key >= 0 && key < count) {
            valid.push_back({static_cast<int>(key), node});
        } else {
            rsav_warn(fmt::format("invalid {} {}", what, key));
        }
    }
    return valid;
}

void warn_of_newer_version() {
    rsav_warn("new save file on old game player. Some data might get lost");
    fadein();
    std::string warning =
        "This saved game was made by a newer version of the program. Some things will not load correctly. "
        "Please download the latest version";
    // The full stop is added afterwards, so that the sentence ends properly with or without an
    // address.
    if (!build::WebAddress.empty()) warning += fmt::format(" from {}", build::WebAddress);
    pop_warning(warning + '.');
    fadeout(0, 0, 0);
}

void caterpillar_from_reload(Node* caterpillar) {
    // Needs gam.map.id, which must already be that of the save. Positions were saved relative to
    // the map's offset, so adding it gives the place on the map as it is now: with an offset of 2
    // tiles across, a saved x of 0 becomes 2 * TileSize.
    const XYPair offset = load_map_pos_save_offset(gam.map.id) * TileSize;
    for (const auto& [rank, hero] : entries(caterpillar, "hero", ActivePartySlots, "caterpillar hero index")) {
        set_trail_pos(trail_entry(rank), position(hero) + offset);
        // The number may be no direction at all until check_view() has replaced such values.
        state::catd[trail_entry(rank)] = static_cast<DirectionCode>(number(hero, "d"));
    }
}

void gamestate_state_from_reload(Node* root) {
    constexpr int UsualLevelCap = 99;
    Node* section = getchildbyname(root, "state");
    // Must come before the caterpillar and the maps section, which both depend on it.
    gam.map.id = number(section, "current_map");
    caterpillar_from_reload(getchildbyname(section, "caterpillar"));
    gam.random_battle_countdown = number(section, "random_battle_countdown");

    Node* camera = getchildbyname(section, "camera");
    state::mapx = number(camera, "x");
    state::mapy = number(camera, "y");
    take_words(camera, CameraWords);

    state::gold = number(section, "gold");
    take_words(getchildbyname(section, "playtime"), PlayTimeWords);
    take_words(getchildbyname(section, "textbox"), TextBoxWords);
    take_words(getchildbyname(section, "status_char"), StatusGlyphWords);
    gen[Gen::DamageCap] = number(section, "damage_cap");
    // A save without a cap gets the usual one, and the game's own maximum limits either. Where
    // that maximum is 50, a saved or assumed 99 becomes 50.
    gen[Gen::LevelCap] = small(number(section, "level_cap", UsualLevelCap), gen[Gen::MaxLevel]);
    for (const auto& [stat, entry] : entries(getchildbyname(section, "stats"), "stat", StatCount, "stat cap index")) {
        stat_cap(static_cast<Stat>(stat)) = number(entry, "cap");
    }
}

int script_trigger_from_reload(Node* parent, std::string_view node_name) {
    Node* trigger = getchildbyname(parent, node_name);
    // 0 means no script. A missing trigger is normal and gives it silently, while a trigger stored
    // by name gives it with a warning.
    if (trigger == nullptr) return 0;
    if (getchildnodeexists(trigger, "name")) {
        rsav_warn("still don't have code to lookup a script id by string!");
        return 0;
    }
    if (!getchildnodeexists(trigger, "id")) rsav_warn("neither 'id' nor 'name' found in script trigger node");
    return number(trigger, "id");
}

void gamestate_script_from_reload(Node* root) {
    Node* section = getchildbyname(root, "script");
    gamestate_globals_from_reload(section, 0, GlobalCount - 1);
    // With this option the triggers keep the values that they had before the load.
    if (!option(GameOption::IgnoreSavedScripts)) {
        for (const auto& [name, word] : ScriptTriggers) gen[word] = script_trigger_from_reload(section, name);
    }
    Node* suspend = getchildbyname(section, "suspend");
    // Called for absent flags too, since a missing node means that the activity is not suspended
    // and any earlier suspension must be lifted.
    for (const auto& [name, activity] : SuspendFlags) set_suspended(activity, getchildnodeexists(suspend, name));
    gen[Gen::ScriptBackdrop] = number(section, "backdrop");
}

void gamestate_npcs_from_reload(Node* parent, int map) {
    const XYPair offset = load_map_pos_save_offset(map);
    for (const auto& [slot, npc] : entries(getchildbyname(parent, "npcs"), "npc", NPCSlotCount, "npc instance")) {
        // The same offset as for the heroes, so that both keep their places relative to each other
        // when the map has grown.
        load_npc_loc(npc, state::npc[slot], offset);
    }
}

void gamestate_maps_from_reload(Node* root) {
    Node* section = getchildbyname(root, "maps");
    rsav_check_children_names(section, "map");
    bool found = false;
    for (Node* map : children_of(section, "map")) {
        // NPCs are held for the current map alone, so the data of other maps is passed over.
        if (getinteger(map) != gam.map.id) continue;
        gamestate_npcs_from_reload(map, gam.map.id);
        found = true;
    }
    // Only a warning: the NPC slots then stay as they were, and loading goes on.
    if (!found) rsav_warn(fmt::format("couldn't find saved data for current map {}", gam.map.id));
}

void gamestate_tags_from_reload(Node* root, const TagRange& tags) {
    Node* section = getchildbyname(root, tags.name);
    const std::int64_t count = getchildnodeint(section, "count");
    if (count < 0) rsav_warn(fmt::format("invalid tag count {}", count));
    if (count > tags.count) rsav_warn(fmt::format("too many saved tags {} < {}", tags.count, count));

    const Node* data = getchildbyname(section, "data");
    // Bit 5 of the one-time tags is tag 1005. Both limits are needed: a count of 1200 for the 1000
    // ordinary tags must not run on into the one-time tags, and a smaller count leaves the
    // remaining tags as they were. A negative count reads nothing.
    for (int bit = 0; bit < count && bit < tags.count; ++bit) settag(tags.first + bit, getbitset(data, bit));
}

void hero_stat_from_reload(Node* values, HeroState& hero, int stat) {
    hero.stat.cur[stat] = number(values, "cur");
    hero.stat.max[stat] = number(values, "max");
}

// All but the stats.
void hero_numbers_from_reload(Node* entry, HeroState& hero) {
    // Unlike stats, which change only where an entry exists, these fields become 0 when the save
    // lacks them.
    for (const auto& [name, field] : HeroNumbers) hero.*field = number(entry, name);
    for (const HeroPicture& picture : HeroPictures) {
        hero.*picture.pic = number(getchildbyname(entry, picture.name), "pic");
        hero.*picture.pal = number(getchildbyname(entry, picture.name), "pal");
    }
    hero.rename_on_status = getchildnodeexists(entry, "rename_on_status");
}

void hero_state_from_reload(Node* entry, HeroState& hero) {
    for (const auto& [stat, values] : entries(getchildbyname(entry, "stats"), "stat", StatCount, "stat id")) {
        hero_stat_from_reload(values, hero, stat);
    }
    hero_numbers_from_reload(entry, hero);
}

// Looks up each stat by its number, and so warns of nothing: loading the game does that.
void hero_preview_from_reload(Node* entry, HeroState& hero) {
    for (int stat = 0; stat < StatCount; ++stat) {
        if (Node* values = nodebypath(entry, fmt::format("/stats/stat[{}]", stat)))
            hero_stat_from_reload(values, hero, stat);
    }
    hero_numbers_from_reload(entry, hero);
}

// The definition gives the factors of the elements that the game has gained since the save.
void elements_from_reload(Node* elements, int slot) {
    ElementFactors& factors = gam.hero[slot].elementals;
    // The hero number comes straight from the save and is not checked until the end of the load,
    // so it is tested here before a definition is read with it. An empty slot gives -1 and fails
    // the test.
    if (in_bound(state::hero[slot] - 1, 0, gen[Gen::MaxHero])) {
        std::copy_n(loadherodata(state::hero[slot] - 1).elementals.begin(), element_count(), factors.begin());
    }
    for (Node* element : children_of(elements, "element")) {
        const std::int64_t key = getinteger(element);
        // No warning for other keys: in a game with 8 elements, a saved element 9 is simply
        // dropped. An entry without "damage" counts as a factor of 1.
        if (key >= 0 && key < element_count())
            factors[key] = static_cast<float>(getchildnodefloat(element, "damage", 1));
    }
}

// A place holds 0 for nothing, an attack's number + 1, or a negative value for the items menu or a
// spell list. The kind is told by which child is there, tried in the order attack, items, spells.
// An entry with none of them leaves its place as it was.
void battle_menu_from_reload(Node* menus, BattleMenu& menu) {
    for (const auto& [place, entry] : entries(menus, "menu", BattleMenuEntries, "battle menu id")) {
        if (getchildnodeexists(entry, "attack")) {
            // A saved attack 4 is stored as 5. Anything below -1 is raised to 0, because a
            // negative result would be read as the items menu or a spell list.
            menu[place] = large(number(entry, "attack") + 1, 0);
        } else if (getchildnodeexists(entry, "items")) {
            menu[place] = ItemsMenuEntry;
        } else if (const int list = number(entry, "spells", -1); in_bound(list, 0, SpellListCount - 1)) {
            menu[place] = spell_list_entry(list);
        } else if (getchildnodeexists(entry, "spells")) {
            // Reached only when the child is there but its number is out of range; the fallback of
            // -1 sends a missing child past the branch above as well.
            rsav_warn(fmt::format("invalid spell list id {}", list));
        }
    }
}

void gamestate_spelllist_from_reload(int hero_slot, int spell_list, Node* list) {
    Node* spells = getchildbyname(list, "spells");
    if (getinteger(spells) != spell_list) {
        // Reading goes on all the same, and the spells go into the list named by the outer entry's
        // key.
        rsav_warn(fmt::format("spell list id mismatch {}<>{}", spell_list, getinteger(spells)));
    }
    for (const auto& [place, spell] : entries(spells, "spell", SpellsPerList, "spell list slot")) {
        state::spell[hero_slot][spell_list][place] = number(spell, "attack") + 1;
    }
}

void party_slot_from_reload(Node* entry, int slot) {
    const auto child = [&](std::string_view name) { return getchildbyname(entry, name); };
    // The node itself is tested, because a missing id would read as 0 and put hero 0 in an empty
    // slot. This must precede the elements, which look up the hero's definition.
    if (child("id")) state::hero[slot] = number(entry, "id") + 1;
    state::names[slot] = getchildnodestr(entry, "name");
    // Set here but not cleared, so an unlocked hero relies on the mask having been reset before
    // the load.
    if (child("locked")) state::hmask[slot] = true;
    hero_state_from_reload(entry, gam.hero[slot]);
    elements_from_reload(child("elements"), slot);
    battle_menu_from_reload(child("battle_menus"), state::bmenu[slot]);

    for (const auto& [list, node] : entries(child("spell_lists"), "list", SpellListCount, "spell list id")) {
        gamestate_spelllist_from_reload(slot, list, node);
    }
    for (const auto& [level, node] : entries(child("level_mp"), "lev", SpellLevels, "level mp slot")) {
        state::lmp[slot][level] = number(node, "val");
    }
    for (const auto& [place, node] : entries(child("equipment"), "equip", EquipSlots, "equip slot")) {
        // Stored as item + 1, so that 0 can mean an empty place. Numbers beyond the game's items
        // are dropped later by check_party_slot().
        state::eqstuf[slot][place] = number(node, "item") + 1;
    }
}

void gamestate_party_from_reload(Node* root) {
    for (const auto& [slot, entry] : entries(getchildbyname(root, "party"), "slot", PartySlots, "hero party slot")) {
        party_slot_from_reload(entry, slot);
    }
}

void gamestate_inventory_from_reload(Node* root) {
    Node* section = getchildbyname(root, "inventory");
    gen[Gen::InventorySize] = number(section, "size");
    Node* slots = getchildbyname(section, "slots");
    // Limited by the size of the table and not by the saved inventory size, which has not been
    // checked yet.
    for (const auto& [slot, entry] : entries(slots, "slot", MaxInventorySlots, "inventory slot id")) {
        state::inventory[slot] = {.used = true, .id = number(entry, "item"), .num = number(entry, "num")};
    }
}

void gamestate_shops_from_reload(Node* root) {
    // MaxShop is the highest shop number, so 4 means 5 shops. The cap at MaxShops keeps the index
    // within the stock table whatever the game says.
    const int shop_count = small(gen[Gen::MaxShop], MaxShops - 1) + 1;
    for (const auto& [shop, node] : entries(getchildbyname(root, "shops"), "shop", shop_count, "shop id")) {
        const std::string what = fmt::format("shop {} stuff slot", shop);
        for (const Entry& slot : entries(getchildbyname(node, "slots"), "slot", load_shop(shop).last_stuf + 1, what)) {
            gam.stock[shop][slot.key] = number(slot.node, "stock");
        }
    }
}

void gamestate_vehicle_from_reload(Node* root) {
    Node* section = getchildbyname(root, "vehicle");
    // Without an id there is nothing to restore, and the vehicle state is left alone.
    if (!getchildnodeexists(section, "id")) return;
    VehicleState& vehicle = state::vstate;
    Node* riding = getchildbyname(section, "state");
    vehicle.active = number(riding, "active") != 0;
    vehicle.npc = number(riding, "npc");
    vehicle.old_speed = number(riding, "old_speed");
    for (const auto& [name, phase] : VehicleFlags) vehicle.*phase = getchildnodeexists(riding, name);

    vehicle.id = number(section, "id");
    // The save holds only the vehicle's number. Its definition comes from the game's own file, so
    // changes made to the vehicle since the save take effect. A negative number has no record to
    // load.
    if (vehicle.id >= 0) vehicle.dat = loadvehicle(game + ".veh", vehicle.id);
}

}  // namespace

void gamestate_from_reload(Node* root) {
    if (nodename(root) != "rsav") rsav_warn("root node is not rsav");
    // The player is told, but the load is not given up: what this version knows is still read.
    if (getchildnodeint(root, "ver") > Version) warn_of_newer_version();

    gamestate_state_from_reload(root);
    gamestate_script_from_reload(root);
    gamestate_maps_from_reload(root);
    gamestate_tags_from_reload(root, OrdinaryTags);
    gamestate_tags_from_reload(root, OneTimeTags);
    gamestate_party_from_reload(root);
    gamestate_inventory_from_reload(root);
    gamestate_shops_from_reload(root);
    gamestate_vehicle_from_reload(root);
    // Has to be last, since it compares values from several sections with each other and with the
    // limits of the game.
    check_loaded_game();
}

void gamestate_globals_from_reload(Node* script, int first, int last) {
    for (const auto& [id, entry] : entries(getchildbyname(script, "globals"), "global", GlobalCount, "global id")) {
        // Valid globals outside the range are passed over without a warning. Those that the tree
        // lacks are not touched here; new_loadglobalvars() sets its range to 0 beforehand for that
        // reason.
        if (in_bound(id, first, last)) state::global[id] = number(entry, "int");
    }
}

SaveSlotPreview new_get_save_slot_preview(Node* root) {
    Node* time = nodebypath(root, "/state/playtime");
    // The map number is passed on as saved; save_slot_loadable() compares it with the maps of the
    // game.
    SaveSlotPreview preview{.valid = true,
                            .cur_map = number(getchildbyname(root, "state"), "current_map"),
                            .playtime = playtime(number(time, "days"), number(time, "hours"), number(time, "minutes"))};
    // Backwards, so that the first hero is the last to be taken for the leader.
    for (int slot = ActivePartySlots - 1; slot >= 0; --slot) {
        Node* entry = nodebypath(root, fmt::format("/party/slot[{}]", slot));
        // A slot without an id is empty: its hero_id stays 0, and it cannot supply the leader's
        // name or level.
        if (!getchildnodeexists(entry, "id")) continue;
        preview.hero_id[slot] = number(entry, "id") + 1;
        hero_preview_from_reload(entry, preview.hero[slot]);
        preview.leader_name = getchildnodestr(entry, "name");
        preview.leader_lev = preview.hero[slot].lev;
    }
    return preview;
}

}  // namespace zyr
