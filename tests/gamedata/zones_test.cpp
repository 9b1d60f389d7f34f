/*
 * Exercises zone maps, which record the zones that each tile belongs to, both in memory and
 * through saved documents. Tiles are grouped in segments that share slots for zone ids, so an edit
 * on one tile can affect how its neighbours are stored. The fixture starts with an empty map of 10
 * by 5, and its helpers save that map and either read back one row's runs or load it again after
 * changing the document.
 */
#include <random>
#include <set>

#include "foundation/reloadext.h"
#include "foundation/reloadfile.h"
#include "gamedata/barelumps.h"
#include "gamedata/zonefile.h"

namespace zyr {
namespace {

class Zones : public BareLumps {
protected:
    Zones() { cleanzonemap(zones, 10, 5); }

    std::string saved_spans(std::string_view path, std::optional<RectType> area = {}) const {
        savezonemap(zones, OwnName("zones"), area);
        const reload::DocPtr doc = reload::loaddocument("zones");
        return getchildnodestr(nodebypath(documentroot(*doc), path), "spans");
    }

    // Saves the zones, lets `damage` change the document, and loads it. Returns the log.
    std::string load_damaged(const std::function<void(reload::Node*)>& damage) {
        savezonemap(zones, OwnName("zones"));
        const reload::DocPtr doc = reload::loaddocument("zones", reload::LoadOptions::OptNoDelay);
        damage(documentroot(*doc));
        serializebin("zones", *doc);
        // This loads over the map that was just saved, so a refused document leaves the old tiles
        // in place, which the callers can check.
        loadzonemap(zones, "zones");
        return take_log();
    }

    ZoneMap zones;
};

TEST_F(Zones, ASlotIsFreedWhenItsSegmentStopsUsingIt) {
    setzonetile(zones, 7, 0, 0);
    setzonetile(zones, 7, 3, 3);
    setzonetile(zones, 8, 0, 0);
    // Tile (3, 3) still uses the slot of 7, so 9 must take a third one, or (3, 3) would end up in
    // 9. Once that tile lets go, 10 gets the first slot and is therefore listed first.
    unsetzonetile(zones, 7, 0, 0);
    setzonetile(zones, 9, 0, 0);
    unsetzonetile(zones, 7, 3, 3);
    setzonetile(zones, 10, 0, 0);
    EXPECT_THAT(getzonesattile(zones, 0, 0), ElementsAre(10, 8, 9));
}

TEST_F(Zones, ASixteenthZoneFitsASegmentButNotATile) {
    for (int id = 1; id <= 15; ++id) setzonetile(zones, id, 0, 0);
    setzonetile(zones, 2, 1, 1);
    // The segment already has 15 ids, as many as one tile can hold, yet this tile is only in zone
    // 2, so the sixteenth still fits.
    EXPECT_TRUE(setzonetile(zones, 16, 1, 1));
    EXPECT_THAT(getzonesattile(zones, 1, 1), ElementsAre(16, 2));

    EXPECT_FALSE(setzonetile(zones, 16, 0, 0));
    EXPECT_EQ(take_log(), "SetZoneTile: tile too full\n");
    EXPECT_EQ(getzoneinfo(zones, 16).numtiles, 1);
}

TEST_F(Zones, BadTilesAndIdsChangeNothing) {
    for (const XYPair tile : {XYPair{-1, 0}, {10, 0}, {0, 5}}) {
        EXPECT_FALSE(setzonetile(zones, 1, tile.x, tile.y));
        unsetzonetile(zones, 1, tile.x, tile.y);
        EXPECT_THAT(getzonesattile(zones, tile.x, tile.y), IsEmpty());
    }
    for (const int id : {0, -1, 65537}) EXPECT_FALSE(setzonetile(zones, id, 0, 0));
    EXPECT_THAT(zones.zones, IsEmpty());
}

TEST_F(Zones, CrowdedEditsAgreeWithPlainSetsAndSurviveSaving) {
    std::mt19937 generator(1);
    std::set<int> expected[5][10];
    for (int edit = 0; edit < 5000; ++edit) {
        // mt19937 with a fixed seed gives the same numbers on every platform, so a failure
        // repeats. With 24 ids for at most 15 places, tiles do fill up.
        const int x = generator() % 10, y = generator() % 5, id = 1 + generator() % 24;
        if (generator() % 2 == 0) {
            unsetzonetile(zones, id, x, y);
            expected[y][x].erase(id);
        } else if (expected[y][x].size() < 15) {
            ASSERT_TRUE(setzonetile(zones, id, x, y));
            expected[y][x].insert(id);
        }
    }
    savezonemap(zones, OwnName("zones"));
    ZoneMap loaded;
    loadzonemap(loaded, "zones");
    for (int tile = 0; tile < 50; ++tile) {
        const auto matches = testing::UnorderedElementsAreArray(expected[tile / 10][tile % 10]);
        EXPECT_THAT(getzonesattile(zones, tile % 10, tile / 10), matches);
        EXPECT_THAT(getzonesattile(loaded, tile % 10, tile / 10), matches);
    }
    for (const ZoneInfo& zone : zones.zones) EXPECT_EQ(getzoneinfo(loaded, zone.id).numtiles, zone.numtiles);
}

TEST_F(Zones, RowsAreSavedAsRuns) {
    for (int x = 2; x <= 4; ++x) setzonetile(zones, 3, x, 1);
    // Spans alternate gap and run: skip 2, fill 3, then 5 to the edge.
    EXPECT_EQ(saved_spans("/rows/y[1]/zone[3]"), hex_bytes("02 03 05"));
    EXPECT_EQ(saved_spans("/rows/y[0]/zone[3]", RectType{3, 1, 4, 1}), hex_bytes("00 02 02"));
    // Seen from -300 the run starts at 302. One byte reaches 255, so an empty run splits the gap
    // into 255, 0, 47. The last gap ends at the map's edge, not the area's.
    EXPECT_EQ(saved_spans("/rows/y[2]/zone[3]", RectType{-300, -1, 900, 9}), hex_bytes("FF 00 2F 03 05"));

    cleanzonemap(zones, 600, 1);
    for (int x = 0; x < 600; ++x) setzonetile(zones, 1, x, 0);
    // A long run is split by empty gaps: 255 + 255 + 90 = 600.
    EXPECT_EQ(saved_spans("/rows/y[0]/zone[1]"), hex_bytes("00 FF 00 FF 00 5A"));
    loadzonemap(zones, "zones");
    EXPECT_EQ(getzoneinfo(zones, 1).numtiles, 600);
}

TEST_F(Zones, AnEmptyZoneIsSavedOnlyIfItHasSomethingToSay) {
    // Asking for a zone creates it, so zone 1 exists in memory but has no name, extra or tile to
    // save.
    getzoneinfo(zones, 1);
    getzoneinfo(zones, 2).name = "Lake";
    getzoneinfo(zones, 3).extra[1] = -7;
    EXPECT_EQ(load_damaged([](reload::Node*) {}), "");
    ASSERT_EQ(zones.numzones(), 2);
    EXPECT_EQ(zones.zones[0].name, "Lake");
    EXPECT_THAT(zones.zones[1].extra, ElementsAre(0, -7, 0));
}

TEST_F(Zones, AHugeZoneMapIsBelievedOnlyForAMapThatLarge) {
    constexpr XYPair Huge = {30000, 40};
    savezonemap(zones, OwnName("zones"), RectType{0, 0, Huge.x, Huge.y});
    loadzonemap(zones, "zones", {10, 5});
    EXPECT_EQ(take_log(), "LoadZoneMap: zones - bad size 30000*40\n");
    EXPECT_EQ(zones.wide, 10);

    loadzonemap(zones, "zones", Huge);
    EXPECT_EQ(zones.wide, Huge.x);
}

TEST_F(Zones, DamagedDocuments) {
    using reload::Node;
    // The first three are refused before the map is replaced, so its one tile remains. In the
    // last, a gap of 7 and a run of 127 fill columns 7, 8 and 9 before leaving the map, which
    // makes three. The other damage leaves no tiles.
    const struct {
        std::function<void(Node*)> damage;
        const char* complaint;
        int tiles_left;
    } cases[] = {
        {[](Node* root) { renamenode(root, "npcs"); }, "does not appear to be a zonemap: root is named npcs", 1},
        {[](Node* root) { setchildnode(root, "w", 40000); }, "bad size 40000*5", 1},
        {[](Node* root) { freenode(getchildbyname(root, "zones")); }, "'zones' missing", 1},
        {[](Node* root) { freenode(getchildbyname(root, "rows")); }, "No 'rows' node!", 0},
        {[](Node* root) { setcontent(nodebypath(root, "/zones/zone"), 0); }, "zones - bad zone id", 0},
        {[](Node* root) { setcontent(nodebypath(root, "/rows/y/zone"), 65537); }, "bad zone id 65537", 0},
        {[](Node* root) { setcontent(nodebypath(root, "/rows/y"), 5); }, "row 5 is outside the map", 0},
        {[](Node* root) { setcontent(nodebypath(root, "/rows/y/zone/spans"), "\7\x7F"); }, "leaves the map at 10 0", 3},
    };
    for (const auto& each : cases) {
        cleanzonemap(zones, 10, 5);
        setzonetile(zones, 1, 0, 0);
        EXPECT_THAT(load_damaged(each.damage), HasSubstr(each.complaint));
        EXPECT_EQ(getzoneinfo(zones, 1).numtiles, each.tiles_left) << each.complaint;
    }
}

}  // namespace
}  // namespace zyr
