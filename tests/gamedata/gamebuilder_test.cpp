/*
 * Builds whole games with chained calls and reads them back through the ordinary loaders.
 * install() writes the lumps and makes the result the open game, setting workingdir, game and the
 * general data that the checks rely on, so it has to come before any of them. write_archive()
 * packs a game without touching that state.
 */
#include "gamekit/gamebuilder.h"

#include <gmock/gmock.h>

#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/lumpfile.h"
#include "foundation/records.h"
#include "gamedata/lumpnames.h"
#include "gamedata/names.h"
#include "gamedata/npclocations.h"
#include "gamedata/spritepalettes.h"
#include "gamedata/zonefile.h"
#include "support/testfiles.h"
#include "ui/menufiles.h"

namespace zyr {
namespace {

using state::gen;
using testing::ElementsAre;
using testing::StartsWith;

TEST(GameBuilder, AnUntouchedGameIsCurrentAndItsCountsMatchItsLumps) {
    GameBuilder().install();
    EXPECT_EQ(gen[Gen::Version], CurrentFormatVersion);
    EXPECT_EQ(getdisplayname(""), "Test Quest");
    EXPECT_EQ(read_file(workingdir + "/fixbits.bin"), "\xFF\xFF\x7F");

    const struct {
        const char* extension;
        int bytes;
    } lumps[] = {
        {".gen", 1007},  {".fnt", 2055},     {".dt0", 858},    {".dt1", 734}, {".dt6", 80},  {".itm", 420},
        {".say", 412},   {".for", 80},       {".veh", 80},     {".map", 64},  {".dox", 600}, {".til", 64000},
        {".mxs", 64000}, {".pt4", 4 * 1600}, {".pal", 5 * 16}, {".t00", 171}, {".p00", 171}, {".e00", 171},
        {".l00", 3007},  {".n00", 39},       {".d00", 2007},
    };
    for (const auto& lump : lumps) EXPECT_EQ(file_length(game + lump.extension), lump.bytes) << lump.extension;
    // The Max values are last indexes and NumBackdrops is a count. Four sets of 1600 bytes give 3,
    // and so do the four palettes of 16 bytes that follow a 16-byte header in .pal.
    EXPECT_EQ(gen[Gen::MaxWalkaboutPic], 3);
    EXPECT_EQ(gen[Gen::MaxPalette16], 3);
    EXPECT_EQ(gen[Gen::NumBackdrops], 1);

    MenuDef menu;
    loadmenudata(working_menu_set(), menu, 0);
    EXPECT_EQ(menu.items.size(), 8);
    EXPECT_EQ(log_text(), "");
}

TEST(GameBuilder, AMapIsDrawnAsText) {
    // Each character is a tile: "@" is the start, a digit an NPC, "#" a wall, "A" a door, "^" a
    // treetop, "*" a foe and "z" the terrain declared above it. The checks below use column and
    // row counted from 0, so "#" is at 2, 1.
    GameBuilder()
        .terrain('z', {.zone = 7})
        .map(1, {"....",  //
                 "@2#A",  //
                 "^*z"})
        .map_name("Meadow")
        .layer(4, {".9"})
        .zone(3, {"..x", "", "..x"}, "Shore")
        .npc(2, {.textbox = 5})
        .place_npc(0, {8, 9}, DirectionCode::Left)
        .link({.source = 0, .dest = 4, .dest_map = 0})
        .install();

    EXPECT_THAT((std::array{gen[Gen::MaxMap], gen[Gen::StartMap], gen[Gen::StartX], gen[Gen::StartY]}),
                ElementsAre(1, 1, 0, 1));
    EXPECT_EQ(getmapname(1), "Meadow");

    const std::vector<TileMap> layers = loadtilemaps(maplumpname(1, MapLump::Tiles));
    ASSERT_EQ(layers.size(), 5);
    // The drawing is only 4 by 3, and the map is enlarged to the smallest legal size.
    EXPECT_EQ((XYPair{layers[0].wide, layers[0].high}), GameMap::LeastLegalSize);
    EXPECT_EQ(readblock(layers[0], 2, 1), DefaultTile::Wall);
    EXPECT_EQ(readblock(layers[2], 0, 2), DefaultTile::Treetop);
    EXPECT_EQ(readblock(layers[4], 1, 0), 9);
    EXPECT_EQ(readblock(loadtilemap(maplumpname(1, MapLump::Walls)), 2, 1), PassBits::AllWalls);
    EXPECT_EQ(readblock(loadtilemap(maplumpname(1, MapLump::Foes)), 1, 2), 1);

    ZoneMap zones;
    loadzonemap(zones, maplumpname(1, MapLump::Zones));
    // The tile at 2, 2 gets zone 7 from the "z" terrain and zone 3 from the last row of the zone
    // drawing.
    EXPECT_THAT(getzonesattile(zones, 2, 2), testing::UnorderedElementsAre(3, 7));

    NPCInstances npcs;
    loadnpcl(maplumpname(1, MapLump::NpcLocations), npcs);
    // Positions are in pixels with 20 to a tile, so the "2" at column 1, row 1 is at 20, 20. The
    // NPC placed by a call comes after the drawn one.
    EXPECT_EQ(npcs[0].pos(), (XYPair{20, 20}));
    EXPECT_EQ(loadnpcd(maplumpname(1, MapLump::NpcDefinitions)).at(npcs[0].definition()).textbox, 5);
    EXPECT_EQ(npcs[1].dir, DirectionCode::Left);

    Doors doors;
    DoorLinks links;
    deserdoors(game + ".dox", doors, 1);
    deserdoorlinks(maplumpname(1, MapLump::DoorLinks), links);
    EXPECT_EQ(doors[0], Door::at({3, 1}));
    EXPECT_EQ(links[0].dest, 4);
    // A source of -1 marks a link that is not used.
    EXPECT_EQ(links[1].source, -1);
}

TEST(GameBuilder, NamingARecordMakesThoseBeforeIt) {
    GameBuilder()
        .hero(2, [](HeroDef& hero) { hero.lev0[Stat::Hp] = 7; })
        .item(3)
        .attack(1)
        .enemy(4)
        .formation(1, {4, 0})
        .formation_set(2, 30, {1})
        .textbox(9, {"Good morning."})
        .shop(1, {ShopService::Buy}, {{.name = "Herb", .id = 3, .price = 8}})
        .menu(2, {{.caption = "Only"}}, [](MenuDef& menu) { menu.name = "Small"; })
        .tag_name(5, "Met the king")
        .song(1, "CBMF", "bam", "Overture")
        .install();

    // Hero 1 was never asked for. It exists with a default name because hero 2 was, as do Item3,
    // Attack1 and Slime4, whose calls gave no name.
    EXPECT_EQ(loadherodata(1).name, "Hero1");
    EXPECT_EQ(loadherodata(2).lev0[Stat::Hp], 7);
    EXPECT_EQ(loaditemdata(3).name, "Item3");
    EXPECT_EQ(loadattackdata(1).name, "Attack1");
    EXPECT_EQ(loadenemydata(load_formation(1, FormationFile::Game).slots[0].enemy).name, "Slime4");
    EXPECT_EQ(load_formation_set(2).formations[0], 1);
    EXPECT_EQ(loadtextbox(9).text[0], "Good morning.");
    EXPECT_EQ(loadshopstuf(1)[load_shop(1).last_stuf].name, "Herb");
    EXPECT_EQ(getmenuname(2), "Small");
    EXPECT_EQ(getsongname(1), "Overture");
    EXPECT_EQ(read_file(workingdir + "/song1.bam"), "CBMF");
    EXPECT_EQ(gen[Gen::MaxTagName], file_length(game + ".tmn") / 42 + 1);
    EXPECT_EQ(log_text(), "");
}

TEST(GameBuilder, OneChangedTextLeavesTheOthersAsTheyWere) {
    GameBuilder().text(TextSlot::QuitPlaying, "Really give up now?").install();
    // The text has 19 characters, so the limit has to be passed for it to come back whole.
    EXPECT_EQ(readglobalstring(TextSlot::QuitPlaying, "", 20), "Really give up now?");
    EXPECT_EQ(readglobalstring(TextSlot::NewGame, ""), "New Game");
    // The fallback shows that the lump ends before this slot, whereas the slot of NewGame was
    // filled with its usual text.
    EXPECT_EQ(readglobalstring(TextSlot::QuitYes, "fallback"), "fallback");
}

TEST(GameBuilder, PicturesAreStretchedAndEncoded) {
    GameBuilder()
        .sprites(SpriteKind::Weapon, 5, {Drawing(Rows{"3.", "a."})}, 2)
        .backdrop(1, Drawing(Rows{".x"}, {{'x', 200}}))
        .glyph('A', {"#", "", ".#"})
        .install();

    // Sets 0 to 4 come first at 576 bytes each. The 2 by 2 drawing is stretched to 24 by 24 and
    // stored by columns with two pixels to a byte, so 12 pixels of colour 3 make six bytes of
    // 0x33, and 12 of colour 10 six of 0xAA.
    const std::string weapon = read_file(game + ".pt5").value().substr(5 * std::size_t{576});
    EXPECT_THAT(weapon, StartsWith(std::string(6, '\x33') + std::string(6, '\xAA')));
    EXPECT_EQ(weapon.size(), 576);
    // The last argument of sprites() is the default palette of the set.
    EXPECT_EQ(getdefaultpal(SpriteKind::Weapon, 5), 2);
    // Backdrop 1 starts after 64000 bytes. A byte run holds every fourth pixel, so a row of 320
    // takes 80 bytes: half blank, half colour 200 (0xC8).
    EXPECT_THAT(read_file(game + ".mxs").value().substr(64000),
                StartsWith(std::string(40, '\0') + std::string(40, '\xC8')));
    // A glyph is eight bytes, one for each column with the top row in bit 0. Column 0 is 0x01 and
    // column 1 is 0x04, read as one word with the low byte first. The offset counts from 1, past a
    // header of seven bytes.
    EXPECT_EQ(readshort(game + ".fnt", 8 + 'A' * 8), 0x0401);
}

TEST(GameBuilder, TheOldestFormatHasShortRecordsAndFewerLumps) {
    // The patch position is in words: an old hero record has 636 / 2 = 318, and word 21 of hero 1
    // is def_level.
    GameBuilder().hero(1).oldest_format().patch(".dt0", 318 + 21, 33).lump("extra.txt", "raw").install();
    EXPECT_EQ(gen[Gen::Version], 0);
    for (const char* lump : {"binsize.bin", "fixbits.bin", "attack.bin", "menus.bin", "quest.dox"}) {
        EXPECT_FALSE(isfile(workingdir + "/" + lump)) << lump;
    }
    EXPECT_EQ(file_length(game + ".dt0"), 2 * 636);
    EXPECT_EQ(file_length(game + ".n00"), 7 + 30);
    EXPECT_EQ(file_length(game + ".pal"), 7 + 1600);
    EXPECT_EQ(loadherodata(1).def_level, 33);
    EXPECT_EQ(read_file(workingdir + "/extra.txt"), "raw");
}

TEST(GameBuilder, AnArchiveHoldsTheSameLumpsAndLeavesTheOpenGameAlone) {
    const std::string folder = GameBuilder().word(Gen::StartMoney, 50).install();
    // This builder does not set StartMoney, so a value still at 50 shows that the open game was
    // not replaced.
    const std::string archive = GameBuilder().write_archive();
    EXPECT_EQ(workingdir, folder);
    EXPECT_EQ(gen[Gen::StartMoney], 50);

    makedir("unpacked");
    unlump(archive, "unpacked");
    // Only the lists of files are compared, not their contents.
    EXPECT_EQ(findfiles("unpacked"), findfiles(folder));
}

}  // namespace
}  // namespace zyr
