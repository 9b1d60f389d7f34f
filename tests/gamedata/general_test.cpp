// The general data, tags, texts, names and level curves.
#include "gamedata/barelumps.h"
#include "gamedata/globaltext.h"
#include "gamedata/levels.h"
#include "gamedata/names.h"

namespace zyr {
namespace {

using General = BareLumps;

// SkipTitle is bit 11 of slot 101 and OldElementalFailure bit 9 of slot 177, while suspensions
// have slot 44 to themselves. Setting one must leave the bits already there.
TEST_F(General, OptionsSpanTwoWords) {
    state::gen[101] = 1 << 11;
    EXPECT_TRUE(option(GameOption::SkipTitle));
    EXPECT_FALSE(option(GameOption::RecreateMapSlices));
    set_option(GameOption::OldElementalFailure, true);
    set_suspended(Suspend::AmbientMusic, true);
    EXPECT_THAT(ints(state::gen[101], state::gen[177], state::gen[44]), ElementsAre(1 << 11, 1 << 9, 1 << 9));
}

TEST_F(General, SizesThatScriptsCanSetStayInsideTheirTables) {
    // The inventory is shown in rows of three, so the last slot is rounded up to the end of its
    // row: size 10 gives 11, and size 12 gives 14 because slot 12 opens a new row. Zero means all
    // 600 slots, and a negative size still leaves one row.
    const std::map<int, int> last_slots = {{0, 599}, {10, 11}, {12, 14}, {600, 599}, {2147483647, 599}, {-50, 2}};
    for (const auto& [size, last] : last_slots) {
        state::gen[Gen::InventorySize] = size;
        EXPECT_EQ(last_inv_slot(), last) << size;
    }
    state::gen[Gen::NumElements] = 1000;
    EXPECT_EQ(getelementnames().size(), 64);
    state::gen[Gen::NumElements] = -1;
    EXPECT_THAT(getelementnames(), IsEmpty());
}

TEST_F(General, TagConditions) {
    // Tags 0, 1 and 5 are set here, and 2047 is bit 15 of word 127. Tag 1 counts as off whatever
    // its bit says, so -1 holds and 1 fails. Zero and numbers past 2047 give the fallback, even
    // the lowest int, which has no positive counterpart.
    state::tag[0] = 0b100011;
    state::tag[127] = 0x8000;
    for (const bool fallback : {false, true}) {
        for (const int holds : {5, -6, 2047, -1}) EXPECT_TRUE(istag(holds, fallback)) << holds;
        for (const int fails : {-5, 6, -2047, 1}) EXPECT_FALSE(istag(fails, fallback)) << fails;
        for (const int none : {0, 2048, -2048, -2147483647 - 1}) EXPECT_EQ(istag(none, fallback), fallback) << none;
    }
}

TEST_F(General, TagCaptions) {
    // A name takes 42 bytes, so this is tag 5. Its trailing space does not reach the caption.
    make_file("quest.tmn", zeros(5 * 42) + word_bytes(sparse(21, {{0, 3}, {1, 'U'}, {2, 'p'}, {3, ' '}})));
    EXPECT_EQ(tag_condition_caption(-5), "Tag 5=OFF (Up)");
    EXPECT_EQ(tag_condition_caption(6), "Tag 6=ON");
    EXPECT_EQ(tag_condition_caption(0, "", "Never"), "0=ON (Never)");
    EXPECT_EQ(tag_condition_caption(-1, "", "Never"), "1=OFF (Always)");
}

TEST_F(General, ATextFallsBackOnlyWhenTheLumpEndsBeforeItsSlot) {
    // A slot is 11 bytes, so 605 bytes end just before slot 55, which has only its length byte
    // here. The limit of 5 does not shorten the fallback, and an empty text within the lump stays
    // empty.
    make_file("quest.stt", zeros(605) + "\x19");
    loadglobalstrings();
    EXPECT_EQ(readglobalstring(TextSlot::QuitPlaying, "Quit Playing?", 5), "Quit Playing?");
    EXPECT_EQ(readglobalstring(TextSlot::Pause, "PAUSE"), "");
    EXPECT_EQ(readglobalstring(-1, "none"), "none");

    // The length byte says 25 but only 22 characters follow, and the text ends with them. It also
    // runs on past its own slot of 11 bytes.
    make_file("quest.stt", zeros(605) + "\x19Is that all for today?");
    loadglobalstrings();
    EXPECT_EQ(readglobalstring(55, "", 20), "Is that all for toda");
    EXPECT_EQ(readglobalstring(55, "", 255), "Is that all for today?");

    // Loading for a game without this lump has to drop the texts of the one before.
    game = "./another";
    loadglobalstrings();
    EXPECT_EQ(readglobalstring(TextSlot::Pause, "PAUSE"), "PAUSE");
}

TEST_F(General, StatsAndElementsAreNamedFromTheirSlots) {
    const auto load_texts_named_by_slot = [](int slots) {
        std::string lump;
        for (int slot = 0; slot < slots; ++slot) lump += "\3" + std::to_string(1000 + slot).substr(1) + zeros(7);
        make_file("quest.stt", lump);
        loadglobalstrings();
        return getelementnames();
    };
    auto names = load_texts_named_by_slot(0);
    // Names are cut to 14 characters, which shortens "-killer" differently after 8 and 15. Numbers
    // 8 to 15 count as enemy types, and beyond them plain elements resume.
    EXPECT_THAT((std::vector{names[7], names[8], names[15], names[16]}),
                ElementsAre("Element8", "EnemyType8-kil", "EnemyType15-ki", "Element17"));
    // 177 texts end at slot 176, just enough to name element 1.
    names = load_texts_named_by_slot(177);
    EXPECT_THAT((std::vector{names[1], names[2], names[8]}), ElementsAre("176", "019", "009-killer"));
    EXPECT_THAT(getstatnames(),
                ElementsAre("000", "001", "002", "003", "005", "006", "029", "030", "008", "007", "031", "004"));
}

// Each lump is written for one record and uses a length word or byte before the text. The map
// length of 255 is cut to 39, and the "?" in the word after the attack's length is skipped. The
// second item starts at word 210, with its description nine words after its name.
TEST_F(General, SingleNames) {
    make_file("quest.mn", zeros(80) + "\xFF" + std::string(79, 'm'));
    make_file("quest.dt6", word_bytes(sparse(40, {{24, 2}, {25, '?'}, {26, 'A'}, {27, 'x'}})));
    make_file("quest.itm", word_bytes(sparse(420, {{210, 1}, {211, 'N'}, {219, 1}, {220, 'D'}})));
    make_file("songdata.bin", zeros(32) + word_bytes({3}) + "Air");
    EXPECT_EQ(getmapname(1), std::string(39, 'm'));
    EXPECT_EQ(readattackname(0), "Ax");
    EXPECT_EQ(readitemname(1) + readitemdescription(1), "ND");
    EXPECT_EQ(getsongname(1, true), "1 Air");
    EXPECT_EQ(getsongname(-1), "-none-");
    EXPECT_EQ(getmapname(2) + readattackname(-1) + readitemname(2) + getsongname(2), "");
    EXPECT_EQ(log_text(), "");
}

TEST(Levels, ExperienceGrowsByAFifthUpToAMillion) {
    // Each level costs a fifth more than the last plus 5: 30 * 1.2 + 5 = 41. Level 55 is the first
    // to reach the cap. Totals add the costs, so level 3 needs 30 + 41 + 54 = 125.
    const std::map<int, int> costs = {{-3, 30}, {0, 0}, {1, 30}, {2, 41}, {3, 54}, {4, 70}, {10, 258}, {55, 1000000}};
    for (const auto& [level, cost] : costs) EXPECT_EQ(exptolevel(level), cost) << level;
    EXPECT_THAT(exptolevel(54), testing::AllOf(testing::Lt(1000000), testing::Gt(1000000 / 1.2)));
    EXPECT_EQ(total_exp_to_level(-1), 0);
    EXPECT_EQ(total_exp_to_level(3), 125);
    EXPECT_EQ(total_exp_to_level(57) - total_exp_to_level(54), 3000000);
    EXPECT_GT(total_exp_to_level(2196), 0);
    EXPECT_LT(total_exp_to_level(2197), 0);
}

TEST(Levels, StatCurves) {
    // The curve lies below a straight line, which would give 257 at level 50.
    const std::map<int, int> values = {{-1, 0}, {0, 10}, {50, 170}, {99, 500}};
    for (const auto& [level, value] : values) EXPECT_EQ(atlevel(level, 10, 500), value) << level;

    state::gen[Gen::MaxLevel] = 40;
    // Level 20 is halfway to 40, where a share of 0.3 of the way from 100 to 200 is reached, plus
    // 0.1. With a top level of 0 there is no halfway, and the final value is returned.
    EXPECT_DOUBLE_EQ(atlevel_quadratic(20, 100, 200, 0.3), 130.1);
    state::gen[Gen::MaxLevel] = 0;
    EXPECT_EQ(atlevel_quadratic(20, 100, 200, 0.3), 200);
}

}  // namespace
}  // namespace zyr
