/*
 * Drives the spell, equipment, status, team, hero choice and renaming screens with scripted keys,
 * and calls some of the functions beneath them directly. The script has to be complete before a
 * screen is opened, because the call that opens it returns only when the screen closes. Checks on
 * displayed text run in the middle of the script, and checks on state follow the call. Heroes,
 * their stats, their equipment and the inventory are shared state, which a test prepares before it
 * queues its keys.
 */
#include "party/equipping.h"
#include "party/partygame.h"
#include "party/screens/equipmenu.h"
#include "party/screens/heropicker.h"
#include "party/screens/renamehero.h"
#include "party/screens/spellbook.h"
#include "party/screens/spellsmenu.h"
#include "party/screens/statusmenu.h"
#include "party/screens/teammenu.h"
#include "state/joystick.h"

namespace zyr {
namespace {

using testing::ElementsAre;

// Gives a hero one list paid with plain MP, one paid with level MP, and a third that has a name
// but no spells. Cure sits in slot 7 of the second list, which belongs to the third MP level as
// there are three spells to a level.
void make_caster(HeroDef& hero) {
    hero.def_level = 5;
    hero.list_name = {"White", "Prayers", "Empty"};
    hero.list_type[1] = SpellListType::LevelMp;
    hero.spell_lists[0][0] = hero.spell_lists[1][7] = {.attack = Cure, .learned = 1};
    hero.set(HeroBit::HideEmptySpellLists);
}

TEST(SpellsScreen, ASpellIsOfferedAgainWhileTheMpLast) {
    auto game = party_game().hero(0, make_caster).start();
    // With Foc at 50 the cost of 9 drops to 5. The MP go 12, 7, 2, and a third cast can't be paid.
    stats_of(0).cur[Stat::Foc] = 50;
    stats_of(0).cur[Stat::Mp] = stats_of(0).max[Stat::Mp] = 12;
    keys_show(game, "!", {"5 MP 12/12"});
    keys_show(game, "!!", {"5 MP 7/12"});
    keys(game, "!!u!x");
    spells_menu(0);
    EXPECT_EQ(stats_of(0).cur[Stat::Mp], 2);
}

TEST(SpellsScreen, ALevelMpSpellTakesWhateverMpThereIs) {
    auto game = party_game().hero(0, make_caster).start();
    stats_of(0).cur[Stat::Mp] = 3;
    // Two rows down and one to the right reach slot 2 * 3 + 1 = 7. At level 5 the hero has one
    // point of third-level MP.
    keys_show(game, "d!ddr", {"Level MP 3:  1"});
    keys(game, "!!dddddd!x");
    spells_menu(0);
    EXPECT_EQ(state::lmp[0][2], 0);
    // The spell costs 9 but the hero has 3 MP. Level MP pays for the cast, and the plain MP just
    // run down to 0.
    EXPECT_EQ(stats_of(0).cur[Stat::Mp], 0);
}

TEST(SpellsScreen, OffersAtMostFourListsAndHidesEmptyOnes) {
    auto game = party_game().hero(0, make_caster).start();
    EXPECT_EQ(offered_spell_lists(0).size(), 2);
    // Six entries, with -1 repeated: duplicates are not merged, and the list is cut at four.
    state::bmenu[0] = {-1, -1, -7, -1, -1, -1};
    EXPECT_EQ(offered_spell_lists(0).size(), 4);
}

TEST(EquipScreen, PreviewsWithinTheCapAndRemovesAll) {
    auto game = party_game().start();
    stat_cap(Stat::Str) = 99;
    doequip(Knife, 0, WeaponSlot, Fist);
    doequip(Helm, 0, 1, Fist);
    // Set while the Knife's 5 points are in the stat. The Sword would give 90 - 5 + 20 = 105, so
    // the preview shows the capped 99, while the difference is still worded as +15.
    stats_of(0).max[Stat::Str] = 90;
    getitem(Sword);
    keys_show(game, "", {"Weapon", "Knife", "-REMOVE-"});
    keys_show(game, "!", {"Atk+15", "99", "Fist"});
    keys(game, "!uu!d!");
    equip(0);
    // Fist stands for the bare hand. It fills the emptied weapon slot and never shows up among the
    // items.
    EXPECT_THAT(state::eqstuf[0], ElementsAre(Fist, 0, 0, 0, 0));
    EXPECT_THAT(items_in_slots(4), ElementsAre(Sword, Knife, Helm, 0));
}

TEST(Equipping, AFullInventoryLosesNothing) {
    auto game = party_game().start();
    doequip(Knife, 0, WeaponSlot, Fist);
    fill_inventory(Junk, Sword, Relic);
    EXPECT_FALSE(take_off_equipment(0, WeaponSlot));
    // Works without a free slot, because the Sword leaves slot 1 just as the Knife needs one.
    EXPECT_TRUE(change_equipment(0, WeaponSlot, Sword));
    EXPECT_THAT(items_in_slots(3), ElementsAre(Junk, Knife, Relic));
    // Makes a stack of two Knives. Taking one no longer empties the slot, so the Sword would have
    // nowhere to go and the change is refused.
    getitem(Knife);
    EXPECT_FALSE(change_equipment(0, WeaponSlot, Knife));
    EXPECT_EQ(state::eqstuf[0][WeaponSlot], Sword);
}

TEST(Equipping, ListsOnlyWhatTheHeroCanWear) {
    auto game = party_game()
                    .item(Knife - 1, [](ItemData& item) { item.equippable[0] = false; })
                    .item(Junk - 1, [](ItemData& item) { item.equip_type = EquipType{9}; })
                    .start();
    fill_inventory(Knife, Junk, Sword);
    // The lists hold inventory slots, not item numbers: the Sword is in slot 2.
    EXPECT_EQ(equippable_items(0), (std::array<EquippableList, EquipSlots>{{{2}}}));
}

TEST(StatusScreen, DescribesDamageFactors) {
    auto game = party_game().text(TextSlot::WeakTo, "$E $X $D").start();
    // $E is the element, $D the damage and $X its distance from 100%, so 1.5 gives 50% and 150%. A
    // factor of 1 has no line at all.
    const std::map<float, std::string> lines = {
        {1.5F, "Ice 50% 150%"}, {0.5F, "Strong to Ice"}, {0.0F, "Immune to Ice"}, {-1.0F, "Absorb Ice"}, {1.0F, ""}};
    for (const auto& [factor, line] : lines) EXPECT_EQ(hero_elemental_resist_msg("Ice", factor), line);
}

TEST(StatusScreen, TurnsItsPagesAndEndsWithACancelledRenaming) {
    auto game = party_game().hero(0, make_caster).hero(0, [](HeroDef& hero) { hero.portrait = 0; }).start();
    addhero(2, 3);
    state::gam.hero[0].elementals.fill(2);
    state::gam.hero[3].rename_on_status = true;
    keys_show(game, "", {"Level 5", "3/2/1/0", "0 Money", "Experience for next Level"});
    keys_show(game, "!dd", {"Weak to"});
    // Moves from slot 0 past the two empty ones to the hero in slot 3, who has no elemental
    // changes.
    keys_show(game, "r", {"No Elemental Effects"});
    keys_show(game, "!", {"Name the Hero"});
    game.screen.type("zz");
    keys(game, "x");
    int slot = 0;
    status(slot);
    EXPECT_EQ(state::names[3], "Hero1");
    EXPECT_EQ(slot, 3);  // The hero last shown.
}

TEST(TeamScreen, ALockedHeroChangesPlacesButCannotLeave) {
    auto game = party_game().start();
    addhero(2, 1);
    addhero(3, 7);
    state::hmask[0] = true;
    keys_show(game, "", {"Hero2", "-REMOVE-"});
    keys(game, "!d!ur!l!u!");  // He is refused, and changes places. Then the other one leaves.
    keys(game, "x");
    hero_swap_menu(true);
    EXPECT_THAT(std::span(state::hero).first(5), ElementsAre(0, 1, 0, 0, 2));

    // No new lock is set here. The one put on slot 0 has to have moved with the hero to slot 1.
    set_option(GameOption::LockedHeroesKeepOrder, true);
    keys(game, "!r!xx");
    hero_swap_menu(false);
    EXPECT_EQ(state::hero[1], 1);
}

TEST(TeamScreen, TheLastActiveHeroStaysAndAFullReserveHasNoWayOut) {
    auto game = party_game().start();
    keys(game, "!d!xx");
    hero_swap_menu(true);
    EXPECT_EQ(state::hero[0], 1);

    for (int slot = 1; slot < PartySlots; ++slot) addhero(2, slot);
    // Locks all slots but the first. With every slot taken, the one hero who is free to leave has
    // no place to go.
    state::hmask.set().reset(0);
    keys(game, "!d!x");
    hero_swap_menu(true);
    EXPECT_EQ(state::hero[0], 1);
}

TEST(HeroPicker, SkipsEmptySlotsEvenWhenAllAre) {
    auto game = party_game().start();
    // With a single hero there is nothing to ask, so no key is needed.
    EXPECT_EQ(onwho("Who?"), 0);
    addhero(2, 2);
    keys_show(game, "r", {"Who?"});
    keys(game, "!");
    EXPECT_EQ(onwho("Who?"), 2);

    state::hero = {};
    // Pressing left must come to an end even though there is no filled slot to stop at.
    keys(game, "lx");
    EXPECT_EQ(onwho("Who?", true), NoSlot);
}

TEST(Renaming, NeitherCancelNorSpaceNorAnUncalibratedJoystickEndsIt) {
    auto game = party_game().hero(0, [](HeroDef& hero) { hero.max_name_len = 7; }).start();
    game.screen.joystick(JoystickState{}).then(detect_joysticks).idle(3).type("zz");
    // Esc drops the typed letters and brings back "Hero", but the screen stays open. The text
    // typed next is added to that name, and " Bob" is cut at 7 characters.
    keys(game, "x");
    game.screen.type(" Bob");
    keys(game, "!");
    renamehero(0, false);
    EXPECT_EQ(state::names[0], "Hero Bo");
}

}  // namespace
}  // namespace zyr
