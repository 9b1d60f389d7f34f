/*
 * Moves NPC instances between a map's slots and three stored forms: the lump, the word buffer of
 * old saved games and a Reload tree. The two older forms hold columns of words, and their loaders
 * empty the slots with cleannpcl before filling them. The tree has one node per occupied slot,
 * numbered by slot, which save_npc_loc writes and load_npc_loc reads. The file overloads of the
 * tree functions create or load a document and pass its root to the node overloads.
 */
#include "gamedata/npclocations.h"

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/reloadext.h"
#include "foundation/reloadfile.h"
#include "foundation/util.h"
#include "gamedata/recordfields.h"
#include "gamedata/scriptextras.h"
#include "graphics/tilemap.h"

namespace zyr {
namespace {

constexpr int LumpColumns = 5;
constexpr int OldSaveColumns = 7;

// A switch is on when its node exists.
struct Switch {
    std::string_view node_name;
    bool NPCInst::*member;
};

// save_npc_loc and load_npc_loc both walk this table, so a switch added here is saved and loaded
// alike. The node names are part of the stored format and may differ from the member, as
// suspend_move does from suspend_ai.
constexpr Switch Switches[] = {
    {"ignore_walls", &NPCInst::ignore_walls},
    {"not_obstruction", &NPCInst::not_obstruction},
    {"suspend_use", &NPCInst::suspend_use},
    {"suspend_move", &NPCInst::suspend_ai},
};

std::string_view name_of(const reload::Node* node) {
    return node != nullptr ? reload::nodename(node) : "";
}

int child_int(reload::Node* node, std::string_view name) {
    return static_cast<int>(reload::getchildnodeint(node, name));
}

// Clamps `count` to the span: 400 for 300 slots gives 300, and a negative count gives none.
std::span<NPCInst> first_slots(std::span<NPCInst> npcs, int count) {
    return npcs.first(bound(count, 0, static_cast<int>(npcs.size())));
}

}  // namespace

void cleannpcinst(NPCInst& npc) {
    npc.x = npc.y = npc.xgo = npc.ygo = 0;
    npc.id = 0;
    npc.dir = DirectionCode::Up;
    npc.frame = 0;
    npc.extra = {};
}

void cleannpcl(std::span<NPCInst> npcs, int count) {
    for (NPCInst& npc : count == -1 ? npcs : first_slots(npcs, count)) cleannpcinst(npc);
}

void loadnpcl(const std::string& file, std::span<NPCInst> npcs) {
    cleannpcl(npcs);
    const auto words = read_words_at(file, LumpHeaderBytes, LumpColumns * NPCSlotCount);
    if (!words) return;
    FieldReader{*words}.columns(NPCSlotCount, npcs, &NPCInst::x, &NPCInst::y, &NPCInst::id, &NPCInst::dir,
                                &NPCInst::frame);
    for (NPCInst& npc : first_slots(npcs, NPCSlotCount)) {
        npc.x *= TileSize;
        npc.y = (npc.y - 1) * TileSize;  // Rows are stored counting from 1.
    }
}

void desernpcl(std::span<NPCInst> npcs, int& position, std::span<const int> buffer, int count, XYPair offset) {
    cleannpcl(npcs);
    // A position outside the buffer gives an empty span, since calling subspan past the end is
    // undefined.
    const auto words = has_index(buffer, position) ? buffer.subspan(position) : std::span<const int>();
    FieldReader{words}.columns(count, npcs, &NPCInst::x, &NPCInst::y, &NPCInst::id, &NPCInst::dir, &NPCInst::frame,
                               &NPCInst::xgo, &NPCInst::ygo);
    for (NPCInst& npc : first_slots(npcs, count)) {
        npc.x += offset.x;
        npc.y += offset.y;
    }
    // Advances by the full size of the block even when fewer slots were filled, so that the
    // caller's next read stays aligned: 300 NPCs take 2100 words.
    position += OldSaveColumns * large(count, 0);
}

void save_npc_locations(const OwnName& file, std::span<const NPCInst> npcs) {
    const reload::DocPtr doc = reload::createdocument("npcs");
    if (!doc) return;
    save_npc_locations(reload::documentroot(*doc), npcs);
    reload::serializebin(file, *doc);
}

void save_npc_locations(reload::Node* npcs_node, std::span<const NPCInst> npcs) {
    if (reload::firstchild(npcs_node) != nullptr) {
        debug("WARNING: saving NPC locations to a Reload node that already has {} children!",
              reload::numchildren(npcs_node));
    }
    for (int slot = 0; slot < std::ssize(npcs); ++slot) {
        // The slot number goes into the node, so the gaps left by empty slots survive a save and
        // load.
        if (npcs[slot].id != 0) save_npc_loc(npcs_node, slot, npcs[slot]);
    }
}

void load_npc_locations(const std::string& file, std::span<NPCInst> npcs) {
    if (!isfile(file)) {
        debug("load_npc_locations: file doesn't exist: '{}'", file);
        return;
    }
    if (const reload::DocPtr doc = reload::loaddocument(file)) load_npc_locations(reload::documentroot(*doc), npcs);
}

void load_npc_locations(reload::Node* npcs_node, std::span<NPCInst> npcs) {
    if (name_of(npcs_node) != "npcs") {
        debug("WARNING: load_npc_locations expected a node named 'npcs' but found '{}' instead.", name_of(npcs_node));
    }
    for (int slot = 0; slot < std::ssize(npcs); ++slot) {
        // Cleared first so that a slot without a node ends up empty. Its other fields keep their
        // old values, as id 0 alone marks the slot as unused.
        npcs[slot].id = 0;
        reload::Node* node = reload::nodebypath(npcs_node, fmt::format("/npc[{}]", slot));
        if (node != nullptr) load_npc_loc(node, npcs[slot]);
    }
}

void save_npc_loc(reload::Node* parent, int index, const NPCInst& npc, XYPair map_offset) {
    reload::Node* node = reload::appendchildnode(parent, "npc", index);
    // Subtracts the offset that load_npc_loc adds, so a different offset on loading shifts the NPC
    // by whole tiles.
    const XYPair position = npc.pos() - map_offset * TileSize;
    // Ids 5 and -5 both give 4 here, which loads as 5.
    reload::appendchildnode(node, "id", npc.definition());
    reload::appendchildnode(node, "x", position.x);
    reload::appendchildnode(node, "y", position.y);
    reload::appendchildnode(node, "d", to_int(npc.dir));
    reload::appendchildnode(node, "fr", npc.frame);
    if (npc.xgo != 0) reload::appendchildnode(node, "xgo", npc.xgo);
    if (npc.ygo != 0) reload::appendchildnode(node, "ygo", npc.ygo);
    save_script_extras(node, npc.extra);
    for (const Switch& each : Switches) {
        if (npc.*each.member) reload::appendchildnode(node, each.node_name);
    }
    reload::appendchildnode(node, "edit", 0);
}

void load_npc_loc(reload::Node* node, NPCInst& npc, XYPair map_offset) {
    if (name_of(node) != "npc") {
        debug("load_npc_loc: loading npc location data into a node named \"{}\"", name_of(node));
    }
    // A node without an id empties the slot and leaves the rest of it alone.
    if (!reload::getchildnodeexists(node, "id")) {
        npc.id = 0;
        return;
    }
    npc.id = child_int(node, "id") + 1;
    npc.x = child_int(node, "x") + map_offset.x * TileSize;
    npc.y = child_int(node, "y") + map_offset.y * TileSize;
    npc.dir = static_cast<DirectionCode>(child_int(node, "d"));
    npc.frame = child_int(node, "fr");
    npc.xgo = child_int(node, "xgo");
    npc.ygo = child_int(node, "ygo");
    npc.extra = load_script_extras(node, "bad npc extra");
    // Assigns false as well as true, so a switch left on by the slot's former NPC is turned off
    // when its node is absent.
    for (const Switch& each : Switches) npc.*each.member = reload::getchildnodeexists(node, each.node_name);
}

}  // namespace zyr
