/*
 * Turns the state of the running game into a tree of named nodes below a root that the caller
 * supplies. The public entry point writes the version and build first, then calls one function for
 * each section, which hangs its own child on the root and fills it from the state globals, gam and
 * gen. Single values are set by name, while repeated things are appended as entries keyed by their
 * number. Much that is 0, empty or false gets no node, so whoever reads the tree must take a
 * missing node as that default. Tables of names paired with words or members drive many of the
 * loops.
 */
#include "saves/savewriter.h"

#include <span>
#include <vector>

#include "foundation/buildinfo.h"
#include "foundation/records.h"
#include "foundation/reloadext.h"
#include "foundation/util.h"
#include "gamedata/tagstore.h"
#include "saves/saveformat.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/partytables.h"
#include "state/scriptvalues.h"

namespace zyr {
namespace {

using namespace reload;
using namespace saveformat;
using state::gam;
using state::gen;

// The node itself is the flag and carries no value. A flag that is off leaves no node, so a reader
// has to test for presence.
void put_flag(Node* parent, std::string_view name, bool set) {
    if (set) setchildnode(parent, name);
}

void put_words(Node* parent, std::span<const Named<Gen>> words) {
    for (const auto& [name, word] : words) setchildnode(parent, name, gen[word]);
}

void put_position(Node* parent, XYPair position) {
    setchildnode(parent, "x", position.x);
    setchildnode(parent, "y", position.y);
}

// A keyed entry with one value.
void put_entry(Node* parent, std::string_view key_name, int key, std::string_view value_name, int value) {
    // The key is the value of the entry node and the value hangs below it: key 3 with value 50
    // becomes an entry 3 with one child holding 50. It appends, so a second call with the same key
    // makes a second entry.
    setchildnode(appendchildnode(parent, key_name, key), value_name, value);
}

// An entry for each of the references, which are a number + 1, that names something.
void put_references(Node* parent, std::string_view key_name, std::string_view value_name,
                    std::span<const int> references) {
    for (int key = 0; key < std::ssize(references); ++key) {
        // Taking off the 1 gives the plain number again: a reference of 6 at place 2 is written as
        // key 2, value 5. A 0 is an empty place and gets no entry.
        if (references[key] > 0) put_entry(parent, key_name, key, value_name, references[key] - 1);
    }
}

void caterpillar_to_reload(Node* caterpillar) {
    // The offset counts tiles, so it is scaled to the unit of the trail positions before it is
    // taken off them.
    const XYPair offset = load_map_pos_save_offset(gam.map.id) * TileSize;
    // Every rank of the active party gets an entry, whether or not a hero walks there.
    for (int rank = 0; rank < ActivePartySlots; ++rank) {
        Node* hero = appendchildnode(caterpillar, "hero", rank);
        put_position(hero, trail_pos(trail_entry(rank)) - offset);
        setchildnode(hero, "d", to_int(state::catd[trail_entry(rank)]));
    }
}

void gamestate_state_to_reload(Node* root) {
    Node* section = setchildnode(root, "state");
    setchildnode(section, "current_map", gam.map.id);
    caterpillar_to_reload(setchildnode(section, "caterpillar"));
    setchildnode(section, "random_battle_countdown", gam.random_battle_countdown);

    Node* camera = setchildnode(section, "camera");
    // The camera is written as it stands, without the map offset that is taken off the heroes'
    // positions.
    put_position(camera, {state::mapx, state::mapy});
    put_words(camera, CameraWords);

    setchildnode(section, "gold", state::gold);
    put_words(setchildnode(section, "playtime"), PlayTimeWords);
    put_words(setchildnode(section, "textbox"), TextBoxWords);
    put_words(setchildnode(section, "status_char"), StatusGlyphWords);
    setchildnode(section, "damage_cap", gen[Gen::DamageCap]);
    setchildnode(section, "level_cap", gen[Gen::LevelCap]);

    Node* stats = setchildnode(section, "stats");
    // Unlike a hero's stats, the caps are written for each stat, even where the cap is 0.
    for (int stat = 0; stat < StatCount; ++stat)
        put_entry(stats, "stat", stat, "cap", stat_cap(static_cast<Stat>(stat)));
}

// The script's number goes into a child of the trigger node, not into the node itself, and it is
// written even when it is 0.
void script_trigger_to_reload(Node* parent, std::string_view node_name, int script_id) {
    setchildnode(setchildnode(parent, node_name), "id", script_id);
}

void gamestate_script_to_reload(Node* root) {
    Node* section = setchildnode(root, "script");
    // The range includes both ends, hence the - 1.
    gamestate_globals_to_reload(section, 0, GlobalCount - 1);
    for (const auto& [name, word] : ScriptTriggers) script_trigger_to_reload(section, name, gen[word]);

    Node* suspend = setchildnode(section, "suspend");
    for (const auto& [name, activity] : SuspendFlags) put_flag(suspend, name, suspended(activity));
    setchildnode(section, "backdrop", gen[Gen::ScriptBackdrop]);
}

// The format has room for where the NPCs stand, but they start afresh in a loaded game.
void gamestate_npcs_to_reload(Node* map) {
    setchildnode(map, "npcs");
}

void gamestate_maps_to_reload(Node* root) {
    // Only the current map gets an entry. Its number is the value of the map node.
    gamestate_npcs_to_reload(appendchildnode(setchildnode(root, "maps"), "map", gam.map.id));
}

// Copies the range to a bitset of its own that starts at bit 0. With a first tag of 1000, tag 1003
// ends up as bit 3.
void gamestate_tags_to_reload(Node* root, const TagRange& tags) {
    // The division cuts off, so one word is added for the remainder. If a word had 16 bits, 1000
    // tags would take 63 words, the last of them holding 8 tags. A count that divides evenly
    // leaves a spare word of zeros.
    std::vector<int> words(tags.count / BitsPerWord + 1);
    for (int bit = 0; bit < tags.count; ++bit) setbit(words, 0, bit, readbit(state::tag, 0, tags.first + bit));

    Node* section = setchildnode(root, tags.name);
    // The data is padded to whole words, so its length alone does not tell how many tags it holds.
    setchildnode(section, "count", tags.count);
    savebitsetarray(setchildnode(section, "data"), words);
}

void hero_state_to_reload(Node* entry, const HeroState& hero) {
    Node* stats = setchildnode(entry, "stats");
    for (int stat = 0; stat < StatCount; ++stat) {
        // Both must be 0 for a stat to be left out. A current value of 0 with a maximum of 50 is
        // still written.
        if (hero.stat.cur[stat] == 0 && hero.stat.max[stat] == 0) continue;
        Node* values = appendchildnode(stats, "stat", stat);
        setchildnode(values, "cur", hero.stat.cur[stat]);
        setchildnode(values, "max", hero.stat.max[stat]);
    }
    for (const auto& [name, number] : HeroNumbers) setchildnode(entry, name, hero.*number);
    for (const HeroPicture& picture : HeroPictures) {
        Node* node = setchildnode(entry, picture.name);
        setchildnode(node, "pic", hero.*picture.pic);
        setchildnode(node, "pal", hero.*picture.pal);
    }
}

// One number stands for several kinds of entry, and each kind gets a child of its own name. An
// attack is kept as its number + 1, so 8 is written as attack 7. An entry that passes none of the
// tests is written without a child, which keeps its place in the menu.
void battle_menu_to_reload(Node* menus, const BattleMenu& menu) {
    for (int place = 0; place < BattleMenuEntries; ++place) {
        Node* entry = appendchildnode(menus, "menu", place);
        if (menu[place] > 0) setchildnode(entry, "attack", menu[place] - 1);
        if (is_spell_list_entry(menu[place])) setchildnode(entry, "spells", spell_list_of_entry(menu[place]));
        put_flag(entry, "items", menu[place] == ItemsMenuEntry);
    }
}

void gamestate_spelllist_to_reload(int hero_slot, int spell_list, Node* list) {
    // The list's number is the value of this node as well as the key of the entry around it.
    put_references(setchildnode(list, "spells", spell_list), "spell", "attack", state::spell[hero_slot][spell_list]);
}

void magic_to_reload(Node* entry, int slot) {
    Node* lists = setchildnode(entry, "spell_lists");
    for (int list = 0; list < SpellListCount; ++list) {
        gamestate_spelllist_to_reload(slot, list, appendchildnode(lists, "list", list));
    }
    Node* level_mp = setchildnode(entry, "level_mp");
    for (int level = 0; level < SpellLevels; ++level) {
        if (state::lmp[slot][level] != 0) put_entry(level_mp, "lev", level, "val", state::lmp[slot][level]);
    }
}

// An empty slot is written too, with whatever its last hero left in it.
void party_slot_to_reload(Node* entry, int slot) {
    const HeroState& hero = gam.hero[slot];
    // Only an occupied slot gets an id, so the missing id is what tells a reader that the slot is
    // empty, whatever else stands in it.
    if (slot_occupied(slot)) setchildnode(entry, "id", state::hero[slot] - 1);
    setchildnode(entry, "name", state::names[slot]);
    put_flag(entry, "locked", state::hmask[slot]);
    hero_state_to_reload(entry, hero);
    battle_menu_to_reload(setchildnode(entry, "battle_menus"), state::bmenu[slot]);
    magic_to_reload(entry, slot);
    put_references(setchildnode(entry, "equipment"), "equip", "item", state::eqstuf[slot]);
    // What follows is written for a real hero only, so anything an empty slot should keep as well
    // has to come before this line.
    if (!slot_occupied(slot)) return;

    Node* elements = setchildnode(entry, "elements");
    for (int element = 0; element < element_count(); ++element) {
        setchildnode(appendchildnode(elements, "element", element), "damage", double{hero.elementals[element]});
    }
    put_flag(entry, "rename_on_status", hero.rename_on_status);
}

void gamestate_party_to_reload(Node* root) {
    Node* section = setchildnode(root, "party");
    for (int slot = 0; slot < PartySlots; ++slot) party_slot_to_reload(appendchildnode(section, "slot", slot), slot);
}

void gamestate_inventory_to_reload(Node* root) {
    Node* section = setchildnode(root, "inventory");
    // The size is only recorded. The loop below runs over all slots there can be, so a stack
    // beyond the current size is kept too.
    setchildnode(section, "size", gen[Gen::InventorySize]);
    Node* slots = setchildnode(section, "slots");
    for (int slot = 0; slot < MaxInventorySlots; ++slot) {
        const InventSlot& stack = state::inventory[slot];
        if (!stack.used) continue;
        Node* entry = appendchildnode(slots, "slot", slot);
        setchildnode(entry, "item", stack.id);
        setchildnode(entry, "num", stack.num);
    }
}

// Stock that is unlimited from the start is left out. Stock that a sale has made unlimited must be remembered.
void shop_stock_to_reload(Node* slots, int shop) {
    const int last = load_shop(shop).last_stuf;
    const ShopStufList goods = loadshopstuf(shop);
    // The last number belongs to the shop's goods, so a shop whose last number is 0 still has one.
    for (int slot = 0; slot <= last; ++slot) {
        const int stock = gam.stock[shop][slot];
        // Below 0 means unlimited. Goods that start with 5 and now stand at -1 are written, goods
        // that were -1 and still are get skipped, and a sold-out 0 is written.
        if (stock >= 0 || goods[slot].stock >= 0) put_entry(slots, "slot", slot, "stock", stock);
    }
}

void gamestate_shops_to_reload(Node* root) {
    Node* section = setchildnode(root, "shops");
    // The limit keeps the loop below MaxShops even if the word in gen is higher.
    for (int shop = 0; shop <= small(gen[Gen::MaxShop], MaxShops - 1); ++shop) {
        shop_stock_to_reload(setchildnode(appendchildnode(section, "shop", shop), "slots"), shop);
    }
}

void gamestate_vehicle_to_reload(Node* root) {
    const VehicleState& vehicle = state::vstate;
    Node* section = setchildnode(root, "vehicle");
    // The section has been made by now, so an empty one means that there is no vehicle.
    if (vehicle.id < 0) return;
    setchildnode(section, "id", vehicle.id);
    Node* riding = setchildnode(section, "state");
    // This one is a number, -1 or 0, and is present in both cases, unlike the flags below.
    setchildnode(riding, "active", vehicle.active ? -1 : 0);
    setchildnode(riding, "npc", vehicle.npc);
    setchildnode(riding, "old_speed", vehicle.old_speed);
    for (const auto& [name, phase] : VehicleFlags) put_flag(riding, name, vehicle.*phase);
}

}  // namespace

void gamestate_to_reload(Node* root) {
    setchildnode(root, "ver", Version);
    Node* client = setchildnode(root, "game_client", build::Product);
    setchildnode(client, "branch_name", build::Branch);
    setchildnode(client, "revision", build::Revision);

    gamestate_state_to_reload(root);
    gamestate_script_to_reload(root);
    gamestate_maps_to_reload(root);
    gamestate_tags_to_reload(root, OrdinaryTags);
    gamestate_tags_to_reload(root, OneTimeTags);
    gamestate_party_to_reload(root);
    gamestate_inventory_to_reload(root);
    gamestate_shops_to_reload(root);
    gamestate_vehicle_to_reload(root);
}

// Both ends belong to the range. They are not checked here, so the caller must keep them within
// the array of globals.
void gamestate_globals_to_reload(Node* script, int first, int last) {
    Node* globals = setchildnode(script, "globals");
    for (int id = first; id <= last; ++id) {
        if (state::global[id] != 0) put_entry(globals, "global", id, "int", state::global[id]);
    }
}

}  // namespace zyr
