// The commands that read and change formations, enemies, zones, maps, item slots and colours.

#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdio>

#include "foundation/globals.h"
#include "foundation/paths.h"
#include "harness/commandsteps.h"
#include "state/lumpreloading.h"
#include "state/partytables.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

using namespace zs;

// Scripts give the bottom centre of an enemy, while the formation stores its top left corner. An
// add goes into the wanted slot if that is free, else into the first free one, and gives the slot
// used or -1.
TEST(FormationCommands, AnAddedEnemyReadsBackWhereItStands) {
    auto game = TestGame().enemy(1, [](EnemyDef& enemy) { enemy.size = EnemySize::Large; }).formation(0, {0}).start();
    // Slot 5 is taken at the second add, so that enemy goes to slot 1, and its place is held
    // within bounds: 999,0 becomes 230,80. Enemy 2 does not exist and is refused. Searching for
    // enemy -1 counts the occupied slots, here 0, 1 and 5; otherwise the last number picks a match
    // counted from zero, so match 1 of enemy 1 is in slot 5. Song -3 is refused and leaves -2.
    expect_steps({
        {cmd(Cmd::AddEnemyToFormation, 0, 1, 100, 150, 5), 5},
        {cmd(Cmd::FormationSlotX, 0, 5), 100},
        {cmd(Cmd::FormationSlotY, 0, 5), 150},
        {cmd(Cmd::AddEnemyToFormation, 0, 1, 999, 0, 5), 1},
        {cmd(Cmd::FormationSlotX, 0, 1), 230},
        {cmd(Cmd::FormationSlotY, 0, 1), 80},
        {cmd(Cmd::AddEnemyToFormation, 0, 2, 0, 0, -1), -1},
        {cmd(Cmd::FindEnemyInFormation, 0, -1, -1), 3},
        {cmd(Cmd::FindEnemyInFormation, 0, 1, 1), 5},
        {cmd(Cmd::FindEnemyInFormation, 0, 1, 2), -1},
        {cmd(Cmd::DeleteEnemyFromFormation, 0, 1)},
        {cmd(Cmd::FormationSlotEnemy, 0, 1), -1},
        {cmd(Cmd::FormationSlotEnemy, 0, 8), -1, "invalid formation slot 8"},
        {cmd(Cmd::SetFormationSong, 0, -2), 0},
        {cmd(Cmd::SetFormationSong, 0, -3), -1},
        {cmd(Cmd::GetFormationSong, 0), -2},
        {cmd(Cmd::FormationSongWord, 0), -1},
    });
    // A large enemy is 80 by 80, so 100,150 is stored as 100 - 40 = 60 and 150 - 80 = 70.
    EXPECT_EQ(load_formation(0, FormationFile::WorkingCopy).slots[5], (FormationSlot{1, {60, 70}}));
    // The change went to the working copy and left the game's own file as it was.
    EXPECT_FALSE(load_formation(0, FormationFile::Game).slots[5].occupied());

    // Slots 0 and 5 are still occupied after the deletion, so counting starts at 2. Once the rest
    // are filled, the next add finds no slot and gives -1.
    for (int count = 2; count < FormationSlotCount; ++count) call_command(Cmd::AddEnemyToFormation, 0, 0, 0, 0, -1);
    EXPECT_EQ(call_command(Cmd::AddEnemyToFormation, 0, 0, 0, 0, -1), -1);
}

TEST(FormationCommands, ReadSetsAndTheWordsOfEnemies) {
    // Commands number the sets from one, so set 1 here is set 2 to them. Formation 3 has one of
    // its eight places: 100 / 8 = 12.5 percent.
    auto game = TestGame().enemy(1).formation_set(1, 9, {0, 0, 0, 0, 0, 0, 0, 3}).start();
    // An empty set has probability 0 and gives -1 as its random formation. Words keep 16 bits with
    // a sign: 0x1FFFE is cut to 0xFFFE, which reads back as -2. Word 107 takes no value and reads
    // as 0.
    expect_steps({
        {cmd(Cmd::FormationSetFrequency, 2), 9},
        {cmd(Cmd::FormationProbability, 2, 3), 12},  // 12.5 goes to the even side.
        {cmd(Cmd::FormationProbability, 1, 0), 0},
        {cmd(Cmd::RandomFormation, 1), -1},
        {cmd(Cmd::WriteEnemyData, 1, EnemyWord::Pic, 0x1FFFE)},
        {cmd(Cmd::ReadEnemyData, 1, EnemyWord::Pic), -2},
        {cmd(Cmd::WriteEnemyData, 1, 107, 5)},
        {cmd(Cmd::ReadEnemyData, 1, 107), 0},
    });
    EXPECT_EQ(loadenemydata(1, EnemyFile::WorkingCopy).pic, -2);
}

// The working copy of the enemies is the player's own: a link in its place is not it, and is neither read nor written.
TEST(FormationCommands, TheWordsOfEnemiesAreNeverTakenThroughALinkInTheWorkingCopysPlace) {
    auto game = TestGame().enemy(1, [](EnemyDef& enemy) { enemy.pic = 7; }).start();
    const std::string copy = tmpdir + "dt1.tmp";
    const std::string elsewhere = absolute_path("elsewhere.dt1");
    // The real data moves behind the link, so following the link would find a valid enemy whose
    // picture is 7.
    ASSERT_EQ(std::rename(copy.c_str(), elsewhere.c_str()), 0);
    ASSERT_EQ(symlink(elsewhere.c_str(), copy.c_str()), 0);
    const std::string before = contents_of(elsewhere);

    // The result is 0, not the 7 that lies behind the link.
    EXPECT_EQ(call_command(Cmd::ReadEnemyData, 1, EnemyWord::Pic), 0);
    call_command(Cmd::WriteEnemyData, 1, EnemyWord::Pic, 9);
    EXPECT_EQ(contents_of(elsewhere), before);
}

TEST(ZoneCommands, ListTheZonesOfATileUpToFifteen) {
    auto game = TestGame().map({"@."}).start();
    // The tile was not in zone 3, yet clearing it there still leaves the zone map marked as
    // changed.
    expect_steps({{cmd(Cmd::WriteZone, 3, 1, 0, 0)}});
    EXPECT_TRUE(state::lump_reloading.zonemap.dirty);
    // The tile joins zones 2, 4, 6 and so on up to 30, which makes fifteen.
    for (int zone = 1; zone <= 15; ++zone) call_command(Cmd::WriteZone, zone * 2, 1, 0, 1);
    // Zone 99 would be the sixteenth and is refused. With -1, ZoneAtSpot gives the number of
    // zones; from 0 on it gives the zone at that place in the list, so 1 gives zone 4, and 15 is
    // past the end and gives 0. Extra data numbers end at 2.
    expect_steps({
        {cmd(Cmd::WriteZone, 99, 1, 0, 1), 1,
         "(2): writezone: the maximum number of zones, 15, already overlap at 1,0;"},
        {cmd(Cmd::ZoneAtSpot, 1, 0, -1), 15},
        {cmd(Cmd::ZoneAtSpot, 1, 0, 1), 4},
        {cmd(Cmd::ZoneAtSpot, 1, 0, 15), 0},
        {cmd(Cmd::ZoneAtSpot, 1, 0, -2), 0, "(5): zone at spot: bad 'count' argument -2"},
        {cmd(Cmd::TileIsInZone, 4, 1, 0), 1},
        {cmd(Cmd::ZoneTileCount, 4), 1},
        {cmd(Cmd::SetZoneExtra, 7, 2, 55)},
        {cmd(Cmd::GetZoneExtra, 7, 2), 55},
        {cmd(Cmd::GetZoneExtra, 7, 3), 0, "invalid extra data number 3"},
    });
}

TEST(MapSizeCommands, MeasureTheCurrentMapOrAnother) {
    auto game = TestGame().map({"@"}).map_size({20, 12}).map(1, {"."}).map_size({30, 14}).start();
    // Both no argument and -1 mean the current map. Maps 0 and 1 exist, so 2 is the first invalid
    // number.
    expect_steps({
        {cmd(Cmd::MapWidth, 1), 30},
        {cmd(Cmd::MapWidth), 20},
        {cmd(Cmd::MapHeight, -1), 12},
        {cmd(Cmd::MapHeight, 2), 0, "(5): mapheight: invalid map number 2"},
    });
}

TEST(PartySlotCommands, FillCountAndEmptyAnInventorySlot) {
    auto game = TestGame().item(1).start();
    // A count can be set only once the slot holds an item, which starts with a count of 1. The
    // refused 100 leaves the count at 12.
    expect_steps({
        {cmd(Cmd::SetItemCountInSlot, 4, 5), 0, "(4): set item count in slot: can't set count for empty slot 4"},
        {cmd(Cmd::SetItemInSlot, 4, 1)},
        {cmd(Cmd::ItemCountInSlot, 4), 1},
        {cmd(Cmd::SetItemCountInSlot, 4, 12)},
        {cmd(Cmd::SetItemCountInSlot, 4, 100), 0, "invalid count 100"},
    });
    // The slot's text is the name padded to eight characters, then byte 1, then the count. An
    // octal escape ends after three digits, so the 12 is text.
    EXPECT_EQ(state::inventory[4].text, "Item1   \00112");
    expect_steps({
        {cmd(Cmd::SetItemInSlot, 4, -1)},
        {cmd(Cmd::ItemInSlot, 4), -1},
        {cmd(Cmd::ItemCountInSlot, 4), 0},
    });
}

TEST(PartySlotCommands, ListTheSpellsJustLearntAsStored) {
    auto game = TestGame().start();
    state::spell[0][1][2] = 8;
    // The second bit lies two places into list 1 and so points at the 8 stored above. With -1 the
    // command gives the number of bits set, otherwise the spell at that place counted from zero,
    // and 0 past the end.
    state::learnmask[0].reset().set(0).set(SpellsPerList + 2);
    expect_steps({
        {cmd(Cmd::SpellLearnt, 0, -1), 2},
        {cmd(Cmd::SpellLearnt, 0, 1), 8},
        {cmd(Cmd::SpellLearnt, 0, 2), 0},
    });
}

TEST(ColorCommands, PackAColourIntoOneOpaqueNumber) {
    auto game = TestGame().start();
    // The top byte is always full in a packed colour, so pure blue is 0xFF0000FF, which is
    // -16776961 as a signed number. Rgb holds its parts within 0 to 255: 300 becomes FF and -5
    // becomes 00. ExtractColor gives parts 0 to 2 and has 0 for the top byte.
    expect_steps({
        {cmd(Cmd::SetColor, 9, 255)},
        {cmd(Cmd::GetColor, 9), -16776961},
        {cmd(Cmd::GetColor, 256), 0},
        {cmd(Cmd::Rgb, 300, -5, 128), static_cast<int>(0xFFFF0080)},
        {cmd(Cmd::ExtractColor, 0x04010203, 0), 1},
        {cmd(Cmd::ExtractColor, 0x04010203, 2), 3},
        {cmd(Cmd::ExtractColor, 0x04010203, 3), 0},
    });
}

}  // namespace
}  // namespace zyr
