/*
 * Writes small lumps by hand, reads them through the NPC loaders and compares fields, logs and the
 * bytes written back. Definitions are flat records of words whose length comes from the binsize
 * table, so that must match the lump being read. Placed NPCs are covered in three forms: a fixed
 * lump, the word array of an old save, and reload nodes.
 */
#include "gamedata/npcs.h"

#include "foundation/reloadext.h"
#include "gamedata/barelumps.h"
#include "gamedata/binsize.h"
#include "gamedata/npclocations.h"

namespace zyr {
namespace {

using Npcs = BareLumps;

TEST_F(Npcs, DefinitionLayout) {
    make_file("npcs", zeros(7) + word_bytes(numbered(32)) + zeros(10));
    const std::vector<NPCType> definitions = loadnpcd("npcs");
    ASSERT_EQ(definitions.size(), 2);
    const NPCType& n = definitions[1];
    EXPECT_EQ(ints(n.picture, n.palette, n.movetype, n.speed, n.textbox, n.facetype, n.item, n.pushtype, n.activation,
                   n.tag1, n.tag2, n.usetag, n.script, n.scriptarg, n.vehicle, n.defaultzone),
              numbered(16, 16));
    // A stored speed of 3 is loaded as 10 and saved as 3 again, while the 19 in the other
    // definition passes unchanged.
    EXPECT_EQ(definitions[0].speed, 10);
    savenpcd("npcs", definitions);
    EXPECT_EQ(contents_of("npcs"), zeros(7) + word_bytes(numbered(32)));
}

TEST_F(Npcs, DefinitionsOfOtherSizes) {
    make_file("npcs", zeros(7) + word_bytes(numbered(34)));
    setbinsize(BinsizeId::Npc, 30);
    EXPECT_THAT(ints(loadnpcd("npcs").at(1).picture, loadnpcd("npcs").at(1).defaultzone), ElementsAre(15, 0));
    EXPECT_THAT(loadnpcd("missing"), IsEmpty());

    setbinsize(BinsizeId::Npc, 34);
    std::vector<NPCType> one(1);
    // With false the vector keeps its one element, though the return value still counts the two
    // records in the file. A 17-word record has one word more than there are fields, hence the log
    // for offset 16.
    EXPECT_EQ(loadnpcd_internal("npcs", one, false), 2);
    EXPECT_EQ(take_log(), "Attempt to write NPC data out-of-range. offset=16 value=16\n");
    savenpcd("state", loadnpcd("npcs"));
    EXPECT_EQ(loadnpcd("state").at(1).picture, 17);

    setbinsize(BinsizeId::Npc, 0);
    EXPECT_THAT(loadnpcd("npcs"), IsEmpty());
}

TEST_F(Npcs, ScriptsAddressDefinitionsByWord) {
    NPCType definition;
    setnpcd(definition, 13, 100000);
    EXPECT_THAT(ints(definition.scriptarg, getnpcd(definition, 13), getnpcd(definition, 16)),
                ElementsAre(100000, 100000, 0));
    EXPECT_EQ(take_log(), "Attempt to read NPC data out-of-range. offset=16\n");
}

TEST_F(Npcs, TheLocationLumpCountsRowsFromOneAndSparesSwitches) {
    // Five columns of 300 words: x, y, id, dir and frame. Tiles are 20 pixels, so x is 3 * 20 =
    // 60, but y is (5 - 1) * 20 = 80.
    make_file("places", zeros(7) + word_bytes(sparse(1500, {{2, 3}, {302, 5}, {602, 7}, {902, 2}, {1202, 1}})));
    NPCInstances npcs;
    npcs[2] = {.xgo = 20, .ignore_walls = true};
    loadnpcl("places", npcs);
    const NPCInst& n = npcs[2];
    EXPECT_THAT(ints(n.x, n.y, n.id, n.dir, n.frame, n.xgo, n.ignore_walls), ElementsAre(60, 80, 7, 2, 1, 0, 1));
    loadnpcl("missing", npcs);
    EXPECT_EQ(n.id, 0);
}

TEST_F(Npcs, AnOldSaveIsReadNoFurtherThanEitherArrayGoes) {
    std::array<NPCInst, 2> npcs;
    // Each field takes three words from position 10 on, so npcs[1] finds x at word 11 and xgo at
    // 26. Its ygo would be word 29, past the 28 given, and reads as 0. The position still moves by
    // 3 * 7 = 21.
    int position = 10;
    desernpcl(npcs, position, numbered(28), 3, {100, 200});
    const NPCInst& n = npcs[1];
    EXPECT_THAT(ints(n.x, n.y, n.id, n.dir, n.frame, n.xgo, n.ygo), ElementsAre(111, 214, 17, 20, 23, 26, 0));
    EXPECT_EQ(position, 31);
}

TEST_F(Npcs, ANodeIsRelativeToTheMapOffsetAndForgetsBeingHidden) {
    const reload::DocPtr doc = reload::createdocument("npcs");
    // The offset {2, 1} is 40 by 20 pixels, so 100, 60 is stored as 60, 40. The id is stored
    // without its sign and one lower: -6 becomes 5 and loads as 6.
    save_npc_loc(documentroot(*doc), 4,
                 {.x = 100, .y = 60, .id = -6, .ygo = -4, .extra = {0, 0, 9}, .suspend_ai = true}, {2, 1});
    reload::Node* node = nodebypath(documentroot(*doc), "/npc[4]");
    std::string children;
    for (reload::Node* child : children_of(node)) children += std::string(child->name) + "=" + getstring(child) + " ";
    EXPECT_EQ(children, "id=5 x=60 y=40 d=0 fr=0 ygo=-4 extra=2 suspend_move= edit=0 ");

    setkeyvaluenode(node, "extra", 3, 1, "int");
    NPCInst n{.xgo = 8, .extra = {1, 1, 1}, .suspend_use = true};
    load_npc_loc(node, n, {2, 1});
    EXPECT_THAT(ints(n.id, n.x, n.y, n.xgo, n.ygo, n.suspend_use, n.suspend_ai), ElementsAre(6, 100, 60, 0, -4, 0, 1));
    EXPECT_THAT(n.extra, ElementsAre(0, 0, 9));
    EXPECT_EQ(take_log(), "bad npc extra 3\n");
}

TEST_F(Npcs, ALocationFileEmptiesTheSlotsThatItDoesNotName) {
    NPCInstances npcs;
    npcs[17].id = 2;
    save_npc_locations(OwnName("state"), npcs);
    npcs[17].id = 0;
    npcs[4].id = 1;
    load_npc_locations("missing", npcs);
    EXPECT_EQ(npcs[4].id, 1);
    load_npc_locations("state", npcs);
    EXPECT_THAT(ints(npcs[4].id, npcs[17].id), ElementsAre(0, 2));
    EXPECT_EQ(take_log(), "load_npc_locations: file doesn't exist: 'missing'\n");
}

}  // namespace
}  // namespace zyr
