/*
 * Runs shops from their menu down to single deals: buying, selling, hiring, inns, and the way to
 * the equipment and team screens. Shops are defined before the game starts, and their entries name
 * goods by plain number, hence the - 1 after each item constant. Key presses are queued before
 * shop() is called, as it returns only after the shop has closed. Money, stock, tags and the
 * inventory are shared state, and the tests compare them after the call. The deal tests go round
 * the screens and pass their own stock counter along with an entry.
 */
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "gamedata/binsize.h"
#include "gamedata/tagstore.h"
#include "party/partygame.h"
#include "party/shops/buying.h"
#include "party/shops/inn.h"
#include "party/shops/selling.h"
#include "party/shops/shopmenu.h"
#include "state/requests.h"

namespace zyr {
namespace {

using testing::ElementsAre;
using enum ShopService;

TEST(Offers, PricesAndDescriptionsAreWordedAndBroken) {
    auto game = party_game().start();
    EXPECT_THAT(price_lines({.trade_ins = {{{Potion - 1, 3}}}}, ShopType::Buy), ElementsAre("Trade for 3 Potion"));
    // The empty trade-in in the middle is skipped, a count of one is worded as "a", and a line
    // that grows too long breaks at a space.
    EXPECT_THAT(price_lines({.price = 1000000, .trade_ins = {{{Potion - 1, 1}, {}, {Sword - 1, 22}}}}, ShopType::Buy),
                ElementsAre("1000000 Money and a Potion and 22", "Sword"));
    EXPECT_THAT(description_lines("Cuts through most things"), ElementsAre("Cuts through most", "things"));
    // A hyphen is a place to break as well, and stays at the end of its line.
    EXPECT_THAT(description_lines("A really double-edged sword"), ElementsAre("A really double-", "edged sword"));
}

TEST(Shops, TheLastOneIsBoughtAndSoldBack) {
    const ShopStuf sword{.name = "Fine sword",
                         .id = Sword - 1,
                         .stock = 1,
                         .buy_set_tag = 8,
                         .price = 30,
                         .sell_type = SellType::AddsToStock,
                         .sell_price = 12};
    const ShopStuf helm{.name = "Helm", .id = Helm - 1, .stock = -1, .price = 500};
    auto game = party_game().shop(0, {Buy, Sell, Inn, Team}, {sword, helm}).start();
    state::gold = 100;
    keys_show(game, "", {"Shop", "Sell", "Exit"});
    keys_show(game, "!", {"1 in stock", "Equip: Weapon", "30 Money"});
    keys_show(game, "!", {"Purchased Fine sword", "70 Money"});
    // The sold-out sword has left the list, so the same key now falls on the Helm.
    keys_show(game, "!", {"Cannot Afford Helm"});
    keys_show(game, "xd!", {"Worth 12 Money"});
    // Selling uses the item's own name, not the "Fine sword" of the shop's entry.
    keys_show(game, "!", {"Sold Sword"});
    keys(game, "xx");
    shop(0);
    // 100 - 30 + 12 = 82.
    EXPECT_EQ(state::gold, 82);
    // Stock is stored as SoldOut plus the number left. The purchase took it down to SoldOut, and
    // AddsToStock put one back.
    EXPECT_EQ(state::gam.stock[0][0], SoldOut + 1);
    EXPECT_TRUE(istag(8, false));
}

TEST(Shops, AHeroIsShownAndHiredAtTheShopsLevel) {
    const ShopStuf guard{.name = "Guard", .kind = StufKind::Hero, .id = 1, .stock = -1, .hero_level = 99};
    auto game = party_game().shop(0, {Hire}, {guard}).start();
    keys_show(game, "", {"900 HP"});
    // A shop with one service opens it directly, so these four presses are all attempts to hire.
    // Three guards join the first hero, and the fourth finds no room.
    keys_show(game, "!!!!", {"No Room in Party", "Cannot Hire Guard"});
    keys(game, "x");
    shop(0);
    // Counts the reserve too: it stays empty, as hired heroes go to the active party only.
    EXPECT_EQ(herocount(PartySlots - 1), 4);
    EXPECT_EQ(hp_of(3), 900);
}

TEST(Shops, LeadToTheEquipmentAndTeamScreens) {
    auto game = party_game().shop(0, {Equip, Team}).start();
    addhero(2, 1);
    getitem(Sword);
    keys_show(game, "!", {"Equip Who?"});
    keys(game, "r!!!x");
    keys_show(game, "d!", {"-REMOVE-"});
    keys(game, "!r!xx");
    shop(0);
    EXPECT_EQ(state::hero[0], 2);
    // Equipment is kept by party slot. The Sword was put on in slot 1 and is now in slot 0, so it
    // moved together with its hero.
    EXPECT_EQ(state::eqstuf[0][WeaponSlot], Sword);
}

TEST(Shops, OneWithNothingToOfferClosesAtOnce) {
    auto game = party_game().shop(0, {Buy}, {{.stock = 0}, {.stock = 1, .buy_require_tag = 9}}).shop(1, {}).start();
    // No keys are scripted, so these calls have to return by themselves. The goods are sold out or
    // wait for a tag that is off, the second shop has no services, and MaxShops is one past the
    // last valid number.
    for (const int id : {0, 1, MaxShops}) shop(id);
    EXPECT_THAT(game.log(), testing::HasSubstr("no shop 100"));
}

// Every shop has its fifty goods entries, so an old game with more than 655 shops has more entries than a count in the
// general data could hold. The game keeps the stock of its first hundred shops only, and opens no other.
TEST(Shops, SevenHundredInAnOldGameAreUpgradedAndTheFirstHundredOpen) {
    constexpr int Shops = 700;
    const ShopStuf helm{.name = "Helm", .id = Helm - 1, .stock = 2, .price = 30};
    auto game = party_game().shop(0, {Buy}, {helm}).shop(Shops - 1, {Buy}, {helm}).oldest_format().start();
    // The length is measured in records of the current size, so it also shows that the old file
    // was converted. The name needs its zyr:: because the local game hides it.
    EXPECT_EQ(file_length(zyr::game + ".stf"), Shops * ShopStufCount * curbinsize(BinsizeId::ShopStuff));
    state::gold = 100;
    keys_show(game, "!", {"Purchased Helm", "70 Money"});
    keys(game, "xx");
    shop(0);
    // Only writes to the log. The scripted keys were used up by the first shop.
    shop(Shops - 1);
    EXPECT_EQ(state::gam.stock[0][0], SoldOut + 1);
    EXPECT_THAT(game.log(), testing::HasSubstr("no shop 699"));
}

TEST(Deals, AFullInventoryRefusesWhatWouldBeLost) {
    auto game = party_game().start();
    fill_inventory(Junk, Helm, Potion);
    state::gold = 50;
    int stock = 5;
    EXPECT_FALSE(purchase({{.id = Sword - 1, .price = 10}, stock}));
    EXPECT_EQ(state::gold, 50);
    // Handing over the one Junk empties its slot, which makes room for the Sword.
    EXPECT_TRUE(purchase({{.id = Sword - 1, .trade_ins = {{{Junk - 1, 1}}}}, stock}));
    EXPECT_EQ(stock, 4);

    const Wares swap_shop = {{{.id = Potion - 1, .sell_exchange = {Knife - 1, 2}}, stock}};
    getitem(Potion);
    // Slot 2 holds two Potions, so selling one doesn't free it for the Knives. Once delitem has
    // taken one away, the same sale goes through.
    EXPECT_FALSE(sell_from_slot(swap_shop, 2));
    EXPECT_EQ(delitem(Potion), 0);
    EXPECT_TRUE(sell_from_slot(swap_shop, 2));
    EXPECT_THAT(items_in_slots(3), ElementsAre(Sword, Helm, Knife));
}

TEST(Deals, TermsOfSale) {
    auto game = party_game().start();
    int stock = 0;
    const int potion = Potion - 1;
    const std::pair<ShopStuf, std::string> cases[] = {
        {{.id = Junk - 1}, "Worth 3 Money"},
        {{.id = potion}, "Worth Nothing"},
        {{.id = potion, .sell_exchange = {Helm - 1, 1}}, "Trade for Helm"},
        {{.id = potion, .sell_price = 4, .sell_exchange = {Helm - 1, 2}}, "Worth 4 Money and 2 Helm"},
        {{.id = potion, .sell_type = SellType::Refused}, "CANNOT SELL"},
        {{.kind = StufKind::Hero, .id = potion, .sell_require_tag = 9}, "CANNOT SELL"},
    };
    for (const auto& [entry, text] : cases) EXPECT_EQ(describe_sale({{entry, stock}}, potion), text);
    // Relic is Unsellable by its own definition, so it is refused without any entry.
    EXPECT_TRUE(sale_terms({}, Relic - 1).refused);
}

TEST(Inns, TooLittleMoneyKeepsTheScreenOpen) {
    auto game = party_game().shop(0, {Inn}, {}, [](ShopDef& inn) { inn.inn_price = 20; }).start();
    hp_of(0) = 5;
    state::gold = 19;
    keys_show(game, "!", {"THE INN COSTS 20 Money", "You have 19 Money", "5/100"});
    // Hands out money while the inn is still open. The next press then pays: 25 - 20 = 5.
    game.screen.then([] { state::gold = 25; });
    keys(game, "!");
    shop(0);
    EXPECT_EQ(state::gold, 5);
    EXPECT_EQ(hp_of(0), 100);
    EXPECT_EQ(state::needf, 1);
}

TEST(Inns, AScriptClosesTheMenuInPlaceOfTheFade) {
    auto game = party_game().script(1, {}).shop(0, {Inn, Map}, {}, [](ShopDef& inn) { inn.inn_script = 1; }).start();
    // The first press picks the inn and the second accepts. No Esc follows, as the script closes
    // the whole shop.
    keys(game, "!!");
    shop(0);
    EXPECT_EQ(state::needf, 0);
}

TEST(Inns, ReviveUnlessTheGameSaysNot) {
    auto game = party_game().start();
    hp_of(0) = 0;
    // The order matters: the first round leaves the hero dead, which the second one needs to show
    // a revival.
    for (const bool stay_dead : {true, false}) {
        set_option(GameOption::InnsDoNotRevive, stay_dead);
        innrestore();
        EXPECT_EQ(hp_of(0), stay_dead ? 0 : 100);
    }
}

}  // namespace
}  // namespace zyr
