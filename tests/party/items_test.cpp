/*
 * Exercises cures and items used outside battle, the items screen and the sorting of the
 * inventory. Each test starts a small game, sets up heroes, HP and items directly in the shared
 * state, and reads the outcome from there or from return values. A screen runs inside the tested
 * call, so key presses and the texts expected along the way are queued before that call.
 */
#include "gamedata/tagstore.h"
#include "party/outofbattle.h"
#include "party/partygame.h"
#include "party/screens/itemsmenu.h"
#include "party/screens/itemsorting.h"

namespace zyr {
namespace {

using testing::ElementsAre;

TEST(FieldUse, ARevivalIsForTheDeadOnly) {
    auto game = party_game().start();
    addhero(2, 2);
    hp_of(2) = 0;
    EXPECT_FALSE(chkoobtarg(2, Cure - 1));
    int target = 0;
    // The search moves on from slot 0, passing the living hero and the empty slot 1, and leaves 2
    // in target.
    ASSERT_TRUE(getoobtarg(1, target, Revive - 1, true));
    EXPECT_TRUE(outside_battle_cure(Revive - 1, target, WholeParty, 0));
    EXPECT_EQ(hp_of(2), 10);
    // Once revived, he is no DeadAlly any more. Nobody else is dead, so no next target remains.
    EXPECT_EQ(target, NoSlot);
}

TEST(FieldUse, ADividedCureIsSharedByOneTooMany) {
    auto game = party_game()
                    .attack(Cure - 1,
                            [](AttackData& attack) {
                                attack.base_atk_stat = BaseAttack::Hundred;
                                attack.divide_spread_damage = true;
                            })
                    .start();
    for (int slot = 1; slot < 4; ++slot) addhero(slot + 1, slot);
    hp_of(3) = 1;
    int target = 0;
    // The base of 100 is divided by 5, one more than the 4 targets passed here: 1 + 20 = 21 HP.
    outside_battle_cure(Cure - 1, target, WholeParty, 4);
    EXPECT_EQ(hp_of(3), 21);
}

TEST(FieldUse, ARaisedStatStaysRaisedAndAnEmptyPartyHasNoStrength) {
    auto game = party_game().attack(Cure - 1, [](AttackData& attack) { attack.targ_stat = Stat::Spd; }).start();
    oobcure(0, 0, Cure - 1, 0);
    EXPECT_EQ(stats_of(0).max[Stat::Spd], 20);
    doswap(0, 5);
    // With the only hero moved to slot 5, WholeParty has nobody active to draw on, so Spd may go
    // from 20 to 21 at most.
    oobcure(WholeParty, 5, Cure - 1, 0);
    EXPECT_LE(stats_of(5).max[Stat::Spd], 21);
}

TEST(FieldUse, UsingTheLastOfAnItemTurnsItsTagOff) {
    auto game = party_game().start();
    getitem(Potion);
    keys(game, "!x");
    EXPECT_TRUE(use_item_in_slot(0).consumed);
    EXPECT_FALSE(istag(5, true));
}

TEST(FieldUse, AnItemTeachesItsSpellOnce) {
    auto game = party_game()
                    .hero(0, [](HeroDef& hero) { hero.spell_lists[1][4] = {.attack = Cure}; })
                    .item(Junk - 1, [](ItemData& item) { item.teaches = Cure; })
                    .start();
    keys_show(game, "!", {"Hero learned Attack1"});
    keys(game, "!!");
    EXPECT_TRUE(use_item_by_id(Junk - 1).used);
    // The spell is already in the hero's list, so the second use has nothing to teach.
    EXPECT_FALSE(use_item_by_id(Junk - 1).used);
    EXPECT_EQ(state::spell[0][1][4], Cure);
}

TEST(FieldUse, ACureForAStatusShowsNamesInPlaceOfValues) {
    auto game = party_game().attack(Cure - 1, [](AttackData& attack) { attack.targ_stat = Stat::Mute; }).start();
    keys_show(game, "", {state::names[0]});
    keys(game, "!");
    EXPECT_TRUE(use_item_by_id(Potion - 1).used);
}

TEST(ItemsScreen, ACureIsOfferedAgainUntilItRunsOut) {
    auto game = party_game().start();
    addhero(2, 2);
    stats_of(2).cur[Stat::Mag] = 15;
    hp_of(0) = hp_of(2) = 50;
    getitem(Potion, 2);
    keys_show(game, "d", {"Heals a little"});
    keys_show(game, "!!!", {"62/100 HP", "50/100 HP"});
    // The first potion gave 12 HP to hero 0 alone. Pressing right spreads the second over both
    // heroes, and each gets the full 12.
    keys_show(game, "r!", {"Potion  x 0", "74/100 HP", "62/100 HP"});
    keys(game, "!x");
    EXPECT_EQ(items_menu(), 0);
    EXPECT_EQ(hp_of(0), 74);
}

TEST(ItemsScreen, AKeyItemCannotBeThrownAwayWhereverItIsMoved) {
    auto game = party_game().start();
    fill_inventory(Relic, Junk, Helm);
    keys_show(game, "d!l!!u", {"Cannot Discard Relic"});
    keys(game, "!xdl!ur!x");
    items_menu();
    // Relic and Helm have changed places, and the discarded Junk leaves the gap between them.
    EXPECT_THAT(items_in_slots(3), ElementsAre(Helm, 0, Relic));
}

TEST(ItemsScreen, PagesDownToAnItemThatOpensATextBox) {
    auto game = party_game().item(Relic - 1, [](ItemData& item) { item.field_use = -3; }).start();
    // Sixty full stacks push Relic to slot 60, out of view until the page is turned.
    getitem(Junk, 60 * MaxStackSize);
    getitem(Relic);
    game.screen.idle(3).press(Key::PageDown);
    keys_show(game, "", {"Relic"});
    keys(game, "!!");
    // A field_use of -3 closes the menu and comes back as text box 3, where a plain cancel returns
    // 0.
    EXPECT_EQ(items_menu(), 3);
}

TEST(Autosort, ClosesGapsAndFollowsTheGamesScheme) {
    auto game = party_game().start();
    const std::map<AutosortScheme, std::vector<int>> orders = {
        {AutosortScheme::ByType, {Potion, Sword, Helm, Relic, 0}},
        {AutosortScheme::UsableFirst, {Potion, Helm, Sword, Relic, 0}},
        {AutosortScheme::ByName, {Helm, Potion, Relic, Sword, 0}},
        {AutosortScheme::ById, {Potion, Sword, Helm, Relic, 0}},
        {AutosortScheme::CompactOnly, {Relic, Helm, Sword, Potion, 0}},
    };
    for (const auto& [scheme, order] : orders) {
        state::gen[Gen::AutosortScheme] = to_int(scheme);
        cleaninventory();
        for (const int item : {Relic, Junk, Helm, Sword, Potion}) getitem(item);
        // Leaves a gap in slot 1, so that even CompactOnly has something to move.
        delitem(Junk);
        InventoryMarks marks = mark_inventory();
        EXPECT_TRUE(items_menu_autosort(marks));
        EXPECT_EQ(items_in_slots(5), order) << to_int(scheme);
        // A second run finds everything in order and reports no change.
        EXPECT_FALSE(items_menu_autosort(marks));
    }
}

}  // namespace
}  // namespace zyr
