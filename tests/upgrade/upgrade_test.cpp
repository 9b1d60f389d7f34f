#include "upgrade/upgrade.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "foundation/cmdline.h"
#include "foundation/defaultfont.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/lumpfile.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/records.h"
#include "gamedata/attackwords.h"
#include "gamedata/lumpnames.h"
#include "gamedata/tilemaps.h"
#include "gamedata/tilesets.h"
#include "gamedata/wordbuffer.h"
#include "gamekit/gamebuilder.h"
#include "graphics/text.h"
#include "support/testfiles.h"
#include "support/testscreen.h"
#include "ui/menufiles.h"
#include "upgrade/storagesteps.h"

namespace zyr {
namespace {

using testing::ElementsAre;
using testing::FloatEq;
using testing::HasSubstr;
using testing::Not;

class Upgrade : public testing::Test {
protected:
    // Returns what was logged.
    std::string run() {
        take_log();
        textcolor(15, 0);
        upgrade(font);
        return take_log();
    }

    TestScreen screen;
    std::array<int, FontWords> font{};

private:
    // Options of the command line that some tests give.
    ScopedValue<bool> full_{full_upgrade};
    ScopedValue<bool> timed_{time_rpg_upgrade};
    ScopedValue<std::string> tmpdir_{tmpdir};
};

std::vector<int> clear_fix_bits() {
    std::vector<int> clear;
    for (int bit = 0; bit < FixBitCount; ++bit) {
        if (!getfixbit(static_cast<FixBit>(bit))) clear.push_back(bit);
    }
    return clear;
}

TEST_F(Upgrade, ACurrentGameNeedsNoStep) {
    GameBuilder().install();
    EXPECT_EQ(run(), "Partial game data upgrade...\n");
    EXPECT_EQ(screen.pages_shown(), 0);
}

TEST_F(Upgrade, TheOldestGameGoesThroughEveryStepOnce) {
    GameBuilder()
        .map({"@."})
        .layer(0, {".w"}, {{'w', 158}})
        .door(3, {4, 5})
        .textbox(5, {"Still here."}, [](TextBox& box) { box.after = 7, box.money = 9, box.no_box = true; })
        .lump(".sng", "\"Title, theme\"\r\n\r\n  Cave,Boss\n")
        .oldest_format()
        .install();

    EXPECT_THAT(run(), HasSubstr("rpgfix:Bumping RPG format version number from 6 to 16"));
    EXPECT_TRUE(screen.shows("Adjusting record count"));
    EXPECT_EQ(contents_of(workingdir + "/binsize.bin"),
              word_bytes({546, 84, 32, 34, 64, 52, 64, 126, 412, 32, 858, 734, 420}));
    EXPECT_THAT(clear_fix_bits(), ElementsAre(11, 12, 17, 18, 19, 21));
    EXPECT_EQ(readblock(loadtilemap(maplumpname(0, MapLump::Tiles)), 1, 0), 206);
    EXPECT_EQ(loadtanim(14)[1].first_tile, 112);
    EXPECT_EQ(readshort(game + ".pal", 1), 4444);
    EXPECT_THAT(font, testing::ElementsAreArray(font_data));

    Doors doors{};
    deserdoors(game + ".dox", doors, 0);
    EXPECT_EQ(doors[3], Door::at({4, 5}));
    const TextBox box = loadtextbox(5);
    EXPECT_EQ(std::tie(box.text[0], box.after, box.money, box.no_box), std::tuple("Still here.", 7, 0, false));
    MenuDef menu;
    loadmenudata(working_menu_set(), menu, 0);
    EXPECT_EQ(menu.items.size(), 9U);

    EXPECT_EQ(file_length(game + ".gen"), 1007);
    state::gen = {};
    xbload(game + ".gen", state::gen, "");
    EXPECT_EQ(state::gen[Gen::Version], 16);
    EXPECT_EQ(state::gen[Gen::ErrorLevel], 5);
    EXPECT_EQ(state::gen[Gen::MaxSong], 3);
    EXPECT_THAT(run(), Not(HasSubstr("rpgfix:")));
}

TEST_F(Upgrade, EarlyFormatsClearOnlyTheWordsAndBitsThatGainedAMeaning) {
    std::vector<int> attack(AttackWord::Extension, -1);
    std::vector<int> formation(FormationRecordWords, 9);
    GameBuilder().version(3).lump(".dt6", word_bytes(attack)).lump(".for", word_bytes(formation)).install();
    run();

    attack[18] = 1;
    std::ranges::copy(std::array{~0x0004, 0x001F, 0, 0x0800}, &attack[20]);
    formation[34] = formation[35] = 0;
    EXPECT_EQ(contents_of(game + ".dt6"), word_bytes(attack));
    EXPECT_EQ(contents_of(game + ".for"), word_bytes(formation));
}

TEST_F(Upgrade, OldHeroesGetFactorsAndNoPortraitAndHandPointsUnlessOneHasThem) {
    for (const int hand_b_y : {0, 5}) {
        GameBuilder old;
        for (const FixBit bit : {FixBit::HandPoints, FixBit::HeroPortraits, FixBit::HeroElementals}) {
            old.fixbit(bit, false);
        }
        old.hero(0,
                 [](HeroDef& hero) {
                     hero = {.bits = {0x0001, 0x0002, 0}};
                 })
            .hero(1, [&](HeroDef& hero) { hero = {.hand_b_y = hand_b_y}; })
            .word(Gen::NumElements, 3)
            .install(std::to_string(hand_b_y));

        EXPECT_THAT(run(), HasSubstr("rpgfix:Initialize hero portraits and elemental resists\n"));
        const HeroDef hero = loadherodata(0);
        EXPECT_THAT(std::span(hero.elementals).first(3), ElementsAre(2, -1, 1));
        EXPECT_EQ(hero.portrait, -1);
        EXPECT_EQ(hero.hand_b_x, hand_b_y == 0 ? -20 : 0);
    }
}

TEST_F(Upgrade, NoRecordGrowsIfItsNewSizeCannotBeNoted) {
    GameBuilder().record_size(BinsizeId::Hero, 636).without_lump("binsize.bin").install();
    make_file(workingdir + "/binsize.bin/in the way", "");
    EXPECT_THROW(run(), ProgramExit);
    EXPECT_THAT(log_text(), HasSubstr("Could not write " + workingdir + "/binsize.bin"));
    EXPECT_EQ(file_length(game + ".dt0"), 636);
}

TEST_F(Upgrade, OldElementalsReadTheSameAfterAPartialAndAFullUpgrade) {
    GameBuilder old;
    for (const FixBit bit :
         {FixBit::EnemyDissolve, FixBit::AttackElementFails, FixBit::EnemyElementals, FixBit::ItemElementals}) {
        old.fixbit(bit, false);
    }
    old.word(Gen::NumElements, 16)
        .patch(".itm", 70, 0x0101)
        .patch(".dt1", EnemyWord::Bits + 1, 1 << (25 - 16))
        .patch(".dt6", AttackWord::Bits + 1, 1 << (22 - 16) | 1 << (30 - 16))
        .install();

    for (const bool full : {false, true}) {
        const ScopedValue full_or_partial(full_upgrade, full);
        run();
        EXPECT_EQ(getfixbit(FixBit::EnemyElementals), full);
        EXPECT_THAT(loaditemdata(0).elementals[0], FloatEq(0.24F));
        EXPECT_THAT(loadenemydata(0).elementals[9], FloatEq(1.8F));
        EXPECT_EQ(loadattackdata(0).elemental_fail_conds[1], (AttackElementCondition{CompType::CompLt, 1}));
        EXPECT_EQ(loadattackdata(0).elemental_fail_conds[9], (AttackElementCondition{CompType::CompGt, 1}));
    }
}

TEST_F(Upgrade, OnlyAStunThatHarmsCancelsItsTargetsAttack) {
    const auto stun = [](int extra_damage) {
        return [=](AttackData& attack) {
            attack.targ_stat = Stat::Stun;
            attack.damage_math = DamageMath::PercentOfMax;
            attack.extra_damage = extra_damage;
        };
    };
    GameBuilder().attack(0, stun(-10)).attack(1, stun(0)).fixbit(FixBit::StunCancelsTarget, false).install();
    run();
    EXPECT_TRUE(loadattackdata(0).cancel_targets_attack);
    EXPECT_FALSE(loadattackdata(1).cancel_targets_attack);
}

TEST_F(Upgrade, BlankDoorLinksAfterTheFirstAreDisabledAndAMissingLumpStaysMissing) {
    GameBuilder().map(0, {"@"}).link({}).link({}).link({.dest = 4}).map(1, {"."}).without_lump(".d01").install();
    setfixbit(FixBit::BlankDoorLinks, false);
    run();

    DoorLinks links{};
    deserdoorlinks(maplumpname(0, MapLump::DoorLinks), links);
    EXPECT_THAT((std::array{links[0].source, links[1].source, links[2].source}), ElementsAre(0, -1, 0));
    EXPECT_FALSE(isfile(maplumpname(1, MapLump::DoorLinks)));
}

TEST_F(Upgrade, VehiclesComeFromTheTemplateAndStepsAreTimed) {
    make_file("kit/zyrkante.veh", std::string(3 * 80, 'v'));
    lumpfiles(std::vector<std::string>{"zyrkante.veh"}, "zyrkante.new", "kit");
    GameBuilder().without_lump(".veh").install();
    const ScopedValue temporary_folder(tmpdir, environment_variable("TMPDIR") + "/");
    const ScopedValue timed(time_rpg_upgrade, true);

    EXPECT_THAT(run(), testing::AllOf(HasSubstr("...done in 0.0ms"), HasSubstr("Total upgrade time = 0.000s")));
    EXPECT_EQ(file_length(game + ".veh"), 3 * 80);
    EXPECT_EQ(state::gen[Gen::MaxVehicle], 2);
}

TEST(SongNames, EndAtACommaOrALineEndUnlessQuoted) {
    EXPECT_THAT(parse_song_names("\"Title, theme\"\r\n\r\n  Cave,Boss\n\"open"),
                ElementsAre("Title, theme", "", "Cave", "Boss", "open"));
}

}  // namespace
}  // namespace zyr
