/*
 * Checks that a slot of the older save format, given as numbered words, ends up in the right parts
 * of the state. A test starts a small game, writes a slot that is zero but for the words it names,
 * loads it after a reset, and compares the state, the preview or the log with what those words
 * mean.
 */
#include "foundation/fileutil.h"
#include "gamedata/tagstore.h"
#include "saves/savedgame.h"
#include "state/currentmap.h"

namespace zyr {
namespace {

using testing::ElementsAre;

constexpr int Second = 15000;  // The first word of a slot's second record.

void load_old(std::map<int, int> words) {
    // Adds the version only where the test gives none of its own.
    words.try_emplace(0, 3);
    write_old_slot(1, words);
    reset_and_load(1);
}

TEST(OldSave, RestoresThePlaceAndTheGeneralData) {
    auto game = two_map_game().start();
    gen[Gen::JoystickCalibrated] = 0;
    load_old({{1, 1},
              {2, 60},
              {3, 80},
              {4, 3},
              {7, 11},
              {9, '1'},
              {10, '2'},
              {11, 300},
              {12, '3'},
              {13, '4'},
              {34 + 52, 6},
              {34 + 60, 1},
              {34 + 76, 50},
              {34 + 96, 999},
              {535, 5},
              {2636 + 126, -32768},
              {Second + 5010, 1},
              {Second + 51, 4}});
    // Positions are stored without map 1's save offset of (2, 3) tiles: 60 + 2 * 20 = 100 and 80 +
    // 3 * 20 = 140.
    EXPECT_EQ(leader_pos(), (XYPair{100, 140}));
    EXPECT_EQ(state::catd[0], DirectionCode::Left);
    EXPECT_EQ(trail_pos(15), (XYPair{41, 60}));
    EXPECT_EQ(state::npc[0].pos(), (XYPair{45, 60}));
    EXPECT_EQ(state::mapx, 11);
    // The gold is stored as characters, and 300, which is no digit, is passed over.
    EXPECT_EQ(state::gold, 1234);
    EXPECT_EQ(gen[Gen::PlayHours], 6);
    EXPECT_EQ(gen[76], 50);
    EXPECT_NE(gen[Gen::StartMoney], 999);
    EXPECT_EQ(gen[Gen::JoystickCalibrated], 0);
    // Tag 2031 is bit 15 of word 126 of the tags, as 126 * 16 + 15 = 2031, and -32768 is that bit
    // alone.
    EXPECT_TRUE(istag(2031, false));
    EXPECT_EQ(gam.stock[1][1], 4);
}

TEST(OldSave, RestoresAndPreviewsAHero) {
    auto game = two_map_game().start();
    std::map<int, int> words{
        {2764, 3},          {3333, 40},        {3345, 7},   {3347, 50},   {4459, ItemsMenuEntry}, {4699 + 175 + 23, 2},
        {8814, 3},          {9179, '8'},       {9205, '9'}, {11276, 'A'}, {11277, 'l'},           {14604, 6},
        {Second + 5000, 2}, {Second + 6067, 1}};
    load_old(words);
    const HeroState& hero = gam.hero[1];
    EXPECT_THAT((std::array{hero.stat.cur[0], hero.lev, hero.stat.max[0], hero.exp_cur, hero.exp_next}),
                ElementsAre(40, 7, 50, 8, 9));
    EXPECT_THAT((std::array{state::bmenu[1][0], state::spell[1][3][23], state::lmp[1][7], state::eqstuf[1][4]}),
                ElementsAre(ItemsMenuEntry, 2, 3, 6));
    EXPECT_TRUE(state::hmask[1]);
    EXPECT_EQ(hero.elementals[1], 0.25F);
    EXPECT_THAT((std::array{hero.battle_pic, hero.pic, hero.def_wep}), ElementsAre(2, 3, 5));  // The definition's.

    // Without this mark the pictures come from the hero's definition; with it, from the slot.
    words[Second + 6060] = 4444;
    load_old(words);
    EXPECT_EQ(hero.battle_pic, 1);
    const SaveSlotPreview preview = get_save_slot_preview(1);
    EXPECT_EQ(preview.leader_name, "Al");
    EXPECT_EQ(preview.leader_lev, 7);
    EXPECT_EQ(preview.hero[1].battle_pic, 1);
}

TEST(OldSave, JoinsTheHalvesOfGlobals) {
    auto game = two_map_game().start();
    const auto values = [] {
        return std::array{state::global[0], state::global[1024], state::global[1025], state::global[4095]};
    };
    load_old({{Second + 5013, -1},
              {Second + 6037, 1},
              {Second + 7537, 2},
              {Second + 7538, -2},
              {Second + 7539, -1},
              {Second + 13678, 9}});
    // Global 1024 is 2 * 65536 + 1, with its low half in one block and its high half in another.
    // From 1025 on the two halves are neighbours: -2 and then -1 make -2.
    EXPECT_THAT(values(), ElementsAre(65535, 0x20001, -2, 9));

    state::global.fill(5);
    loadglobalvars(1, 1024, 1025);
    loadglobalvars(20, 4095, 4095);  // Beyond the end of the file.
    EXPECT_THAT(values(), ElementsAre(5, 0x20001, -2, 0));
}

TEST(OldSave, RestoresTheVehicleWithItsDefinition) {
    auto game = two_map_game().start();
    constexpr int Vehicle = Second + 6038;
    load_old({{Vehicle, 1},
              {Vehicle + 5, 12},
              {Vehicle + 6, 0b100},
              {Vehicle + 8, 10},
              {Vehicle + 9, 0x100},
              {Vehicle + 21, 30}});
    const VehicleState& vehicle = state::vstate;
    EXPECT_TRUE(vehicle.active && vehicle.falling && vehicle.dat.disable_flying_shadow);
    // The speed is the slot's own 10, not the 5 of the vehicle in the game's data, and no vehicle
    // id is known.
    EXPECT_THAT((std::array{vehicle.id, vehicle.npc, vehicle.dat.speed, vehicle.dat.elevation}),
                ElementsAre(-1, 12, 10, 30));
}

TEST(OldSave, CountsOnlySlotsOfTheLastVersion) {
    auto game = two_map_game().start();
    write_old_slot(0, {{0, 3}});
    ASSERT_TRUE(rename_file(OwnName("quest.sav"), "QUEST.SAV"));
    EXPECT_EQ(count_used_save_slots(), 1);
    EXPECT_FALSE(get_save_slot_preview(1).valid);

    safekill("QUEST.SAV");
    // Version 2 still loads, though it is not counted, and a facing that does not exist only
    // causes a warning.
    load_old({{0, 2}, {9, '7'}, {4, 9}});
    EXPECT_EQ(count_used_save_slots(), 0);
    EXPECT_EQ(state::gold, 7);
    EXPECT_EQ(gen[Gen::Version], 3);
    EXPECT_THAT(game.log(), HasSubstr("Save slot 1: invalid facing 9"));
}

}  // namespace
}  // namespace zyr
