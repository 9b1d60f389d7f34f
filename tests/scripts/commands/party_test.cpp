// The commands for the party's money, items, heroes and spells.

#include <gmock/gmock.h>

#include "harness/commandsteps.h"
#include "state/gamestate.h"
#include "state/partytables.h"
#include "state/requests.h"

namespace zyr {
namespace {

using namespace zs;

// Last argument of the stat commands: which of a stat's two values is meant.
constexpr int Current = 0;
constexpr int Maximum = 1;

void make_weapon(ItemData& item) {
    item.equip_type = EquipType::Weapon;
    // Sets the first entry alone, so hero 0 can wield the weapon.
    item.equippable = {true};
}

TEST(MoneyCommands, OnlyGettingCanRunIntoDebt) {
    auto game = TestGame().start();
    // Setting a negative sum is ignored and leaves 30. Paying 31 fails with 0, paying 30 succeeds
    // with -1 and leaves nothing. Losing stops at 0, while getting -5 goes below it.
    expect_steps({
        {cmd(Cmd::SetMoney, 30)},
        {cmd(Cmd::SetMoney, -1)},
        {cmd(Cmd::PayMoney, 31), 0},
        {cmd(Cmd::PayMoney, 30), -1},
        {cmd(Cmd::LoseMoney, 5)},
        {cmd(Cmd::PartyMoney), 0},
        {cmd(Cmd::GetMoney, -5)},
        {cmd(Cmd::PartyMoney), -5},
    });
}

TEST(ItemCommands, KeepTheItemsTagsUpToDate) {
    auto game = TestGame()
                    .item(1, [](ItemData& item) { item.own_tag = 5, item.field_use = -1; })
                    .textbox(1, {"A note"})
                    .start();
    // A slot does not take a count of 100, so 120 items need more than one. Getting -3 changes
    // nothing, and deleting 500 removes the 120 there are, which turns the tag off. The last step
    // uses the item although none is left.
    expect_steps({
        {cmd(Cmd::GetItem, 1, 120)},
        {cmd(Cmd::GetItem, 1, -3)},
        {cmd(Cmd::GetItem, 2, 1), 0, "(4): getitem: invalid item ID 2"},
        {cmd(Cmd::Inventory, 1), 120},
        {cmd(Cmd::CheckTag, 5), 1},
        {cmd(Cmd::DeleteItem, 1, 500)},
        {cmd(Cmd::CheckTag, 5), 0},
        {cmd(Cmd::UseItem, 1), 1},
    });
    EXPECT_EQ(state::wantbox, 1);
}

TEST(ItemCommands, ANewDefaultWeaponIsWieldedOnlyInPlaceOfTheOldOne) {
    auto game = TestGame().item(1, make_weapon).item(2, make_weapon).item(3, make_weapon).start();
    // A node is a piece of script, not a result, so the weapon is looked up anew in each step that
    // uses it.
    const Node wielded = cmd(Cmd::CheckEquipment, 0, 1);
    // Weapon 1 is wielded at once because the hero held the old default. Weapon 2 is put on by
    // force and stays when the default becomes 3; taking it off brings 3 into the hand. Weapon 2
    // then goes to the inventory, but the replaced default 1 does not, for a default weapon is not
    // an owned item.
    expect_steps({
        {cmd(Cmd::EquipWhere, 0, 1), 1},
        {cmd(Cmd::EquipWhere, 1, 1), 0},
        {cmd(Cmd::SetDefaultWeapon, 0, 1)},
        {wielded, 1},
        {cmd(Cmd::ForceEquip, 0, 1, 2)},
        {cmd(Cmd::SetDefaultWeapon, 0, 3)},
        {wielded, 2},
        {cmd(Cmd::Unequip, 0, 1)},
        {wielded, 3},
        {cmd(Cmd::Inventory, 2), 1},
        {cmd(Cmd::Inventory, 1), 0},
        {cmd(Cmd::CheckEquipment, 0, 99), -1},
    });
}

TEST(RosterCommands, SomeoneAlwaysStaysInTheActiveParty) {
    auto game = TestGame().hero(1).start();
    // Deleting the last active hero is refused, which the room for three more shows. Hero 1 joins
    // in slot 1, and only then can hero 0 be moved out, to slot 40. Slot 0 is now empty, so the
    // leader is in slot 1 with rank 0. A swap with position 99 does nothing.
    expect_steps({
        {cmd(Cmd::DeleteHero, 0)},
        {cmd(Cmd::AddHero, 2), 0},
        {cmd(Cmd::RoomInActiveParty), 3},
        {cmd(Cmd::AddHero, 1), 1},
        {cmd(Cmd::SwapOutHero, 0)},
        {cmd(Cmd::FindHero, 0), 40},
        {cmd(Cmd::Leader), 1},
        {cmd(Cmd::RankInCaterpillar, 1), 0},
        {cmd(Cmd::HeroBySlot, 0), -1},
        {cmd(Cmd::SwapInHero, 0)},
        {cmd(Cmd::HeroByRank, 1), 1},
        {cmd(Cmd::SwapByPosition, 0, 99)},
        {cmd(Cmd::DeleteHero, 1)},
        {cmd(Cmd::FindHero, 0), 0},
        {cmd(Cmd::FindHero, 1), -1},
    });
    // Hero 0 holds one slot, so counting from 2 adds PartySlots - 1 heroes and fills the rest. The
    // next one gets -1.
    run_script_now({{for_(local(0), 2, PartySlots, {cmd(Cmd::AddHero, 1)})}});
    expect_steps({{cmd(Cmd::AddHero, 1), -1}});
}

TEST(HeroCommands, ReadAndWriteStatsLooksAndResistances) {
    auto game = TestGame().hero(0, [](HeroDef& hero) { hero.alive_tag = 5, hero.walk_sprite = 1; }).start();
    // Read back below through slot 45 and stat 99: the slot is taken as 40, and that stat number
    // gives this field.
    state::gam.hero[40].wep_pic = 8;
    // The tag follows the hero's current hit points and goes off at 0, while the maximum stays
    // 100. Picture 999 is held to 3, and a reset returns to the defined 1. Raising the number of
    // elements to 1000 does not make element 64 valid.
    expect_steps({
        {cmd(Cmd::GetHeroStat, 45, 99, Current), 8},
        {cmd(Cmd::CheckTag, 5), 1},
        {cmd(Cmd::SetHeroStat, 0, Stat::Hp, 0, Current)},
        {cmd(Cmd::CheckTag, 5), 0},
        {cmd(Cmd::GetHeroStat, 0, Stat::Hp, Maximum), 100},
        {cmd(Cmd::SetHeroPicture, 0, 999, 1)},
        {cmd(Cmd::GetHeroPicture, 0, 1), 3},
        {cmd(Cmd::ResetHeroPicture, 0, 2), 0, "invalid in or out of battle 2"},
        {cmd(Cmd::ResetHeroPicture, 0, 1)},
        {cmd(Cmd::GetHeroPicture, 0, 1), 1},
        {cmd(Cmd::SetHeroResistance, 0, 2, 150)},
        {cmd(Cmd::HeroBaseResistance, 0, 2), 150},
        {cmd(Cmd::HeroTotalResistance, 0, 2), 150},
        {cmd(Cmd::HeroBaseResistance, 1, 2), 0, "(5): cmd498: Party hero slot 1 is empty"},
        {cmd(Cmd::WriteGeneral, Gen::NumElements, 1000)},
        {cmd(Cmd::SetHeroResistance, 0, 64, 1), 0, "invalid element number 64"},
    });
}

TEST(HeroCommands, LevelsTeachSpellsAndCanTakeThemBack) {
    auto game = TestGame()
                    .attack(3)
                    .hero(0,
                          [](HeroDef& hero) {
                              // Each pair is an attack and the level that teaches it, both stored
                              // one higher: 3 means level 2, 6 means level 5. A level of 0 is not
                              // taught by levels.
                              hero.spell_lists[1] = {{{2, 3}, {3, 6}, {4, 0}}};
                          })
                    .start();
    // Level 5 teaches the first two spells. SpellsLearnt gives the attack's own number, 2, where
    // ReadSpell gives the stored 3. One point short of level 3 is level 2, so the spell of level 5
    // is forgotten, and one more point reaches level 3. StatCount in place of a stat reads the
    // level. The third spell can be taught directly, and forgetting it works once.
    expect_steps({
        {cmd(Cmd::SetHeroLevel, 0, 5, 0)},
        {cmd(Cmd::HeroLevelled, 0), 5},
        {cmd(Cmd::TotalExperience, 0) - cmd(Cmd::ExperienceToLevel, 5), 0},
        {cmd(Cmd::SpellsLearnt, 0, -1), 2},
        {cmd(Cmd::SpellsLearnt, 0, 1), 2},
        {cmd(Cmd::ReadSpell, 0, 1, 1), 3},
        {cmd(Cmd::SetExperience, 0, cmd(Cmd::ExperienceToLevel, 3) - 1, 1)},
        {cmd(Cmd::KnowsSpell, 0, 3), 0},
        {cmd(Cmd::ExperienceToNextLevel, 0), 1},
        {cmd(Cmd::GiveExperience, 0, 1)},
        {cmd(Cmd::GetHeroStat, 0, StatCount, Current), 3},
        {cmd(Cmd::CanLearnSpell, 0, 4, 0), 1},
        {cmd(Cmd::TeachSpell, 0, 4, 0), 1},
        {cmd(Cmd::CanLearnSpell, 0, 4, 0), 0},
        {cmd(Cmd::ForgetSpell, 0, 4), 1},
        {cmd(Cmd::ForgetSpell, 0, 4), 0},
        {cmd(Cmd::CanLearnSpell, 1, 4, 0), 0, "(4): can learn spell: fail on empty party slot 1"},
    });
}

TEST(HeroCommands, AnEmptySlotGainsLevelsWithoutAHerosRecord) {
    auto game = TestGame().start();
    // Slot 7 has no hero whose definition could be loaded, and the empty log shows that none of
    // the four commands complains.
    run_script_now({{cmd(Cmd::SetHeroLevel, 7, 5, 1), cmd(Cmd::GiveExperience, 7, 5000),
                     cmd(Cmd::SetExperience, 7, 10, 1), cmd(Cmd::LearnSpellsForLevel, 7, 1)}});
    EXPECT_EQ(game.log(), "");
}

TEST(HeroCommands, AnAttackIsCastByEitherOfItsNumbers) {
    auto game = TestGame().attack(1, [](AttackData& attack) { attack.cure_instead_of_harm = true; }).start();
    const Node hp = cmd(Cmd::GetHeroStat, 0, Stat::Hp, Current);
    // Both mean the same attack: OutsideBattleCure counts from zero and UseAttackOutsideBattle
    // from one, which is why 0 is invalid for the latter.
    for (const Node& cure : {cmd(Cmd::OutsideBattleCure, 1, 0, 0), cmd(Cmd::UseAttackOutsideBattle, 2, 0, -1)}) {
        // Hit points are set to 1 before each cure, so that the second has something to heal as
        // well.
        expect_steps({{cmd(Cmd::SetHeroStat, 0, Stat::Hp, 1, Current)}, {cure, 1}, {hp > 1, 1}});
    }
    expect_steps({{cmd(Cmd::UseAttackOutsideBattle, 0, 0, 0), 0, "invalid attack ID 0"}});
}

}  // namespace
}  // namespace zyr
