/*
 * Checks the shop records in quest.sho and the entries for sale in quest.stf by comparing whole
 * lumps and structs. stuf_lump and orb describe the same entry as bytes and as fields, so a change
 * to one needs the other changed to match. An entry's length comes from the binsize table, not
 * from the lump, so the two have to agree when it is read.
 */
#include "gamedata/shops.h"

#include <gtest/gtest.h>

#include "foundation/file.h"
#include "foundation/globals.h"
#include "gamedata/binsize.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

class Shops : public testing::Test {
protected:
    Shops() {
        workingdir = ".";
        game = "quest";
    }

    // Entry 2 of shop 1, in a lump of two shops whose entries have that many words.
    static std::string stuf_lump(std::size_t entry_words) {
        // Items are stored plus one and amounts less one, so the trade {4, 3} is the 5 after the
        // price and, five words later, a 2. The 2 right after that 5 stands for both hero_level
        // and sell_type.
        std::vector<int> entry = {3,  'O', 'r', 'b', 0,  0,  0,  0,   0, 0, 0,  0, 0, 0, 0, 0, 0,  //
                                  0,  9,   -1,  20,  21, 22, 23, 500, 5, 2, 75, 7, 1, 2,           //
                                  11, 0,   0,   0,   13, 4};
        entry.resize(entry_words, 0);
        // A shop has 50 entries, so 50 + 2 come before this one and 47 after.
        return std::string(52 * entry_words * 2, '\0') + word_bytes(entry) + std::string(47 * entry_words * 2, '\0');
    }

    const ShopStuf orb{
        .name = "Orb",
        .id = 9,
        .stock = UnlimitedStock,
        .buy_require_tag = 20,
        .sell_require_tag = 21,
        .buy_set_tag = 22,
        .sell_set_tag = 23,
        .price = 500,
        .trade_ins = {{{4, 3}, {10, 1}, {}, {12, 5}}},
        .hero_level = 2,
        .sell_type = SellType::AddsToStock,
        .sell_price = 75,
        .sell_exchange = {6, 2},
    };
};

TEST_F(Shops, AShopIsTwentyWords) {
    // The name takes sixteen words, its length and then one character each. 0x88 sets bits 3 and
    // 7, the two services below.
    const std::string lump =
        word_bytes(std::vector<int>{3, 'I', 'n', 'n', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0x88, 25, 300});
    ShopDef inn{.name = "Inn", .last_stuf = 4, .inn_price = 25, .inn_script = 300};
    inn.services[ShopService::Inn] = inn.services[ShopService::Team] = true;

    save_shop(inn, 0);
    EXPECT_EQ(read_file("quest.sho"), lump);
    EXPECT_EQ(load_shop(0), inn);
    for (const int absent : {-1, 1}) EXPECT_EQ(load_shop(absent), ShopDef{});
}

TEST_F(Shops, WildLengthsAreCut) {
    write_file("quest.sho", word_bytes(std::vector<int>(20, 'x')));
    EXPECT_EQ(load_shop(0).name, std::string(15, 'x'));
    EXPECT_EQ(load_shop(0).last_stuf, ShopStufCount - 1);
}

TEST_F(Shops, EntriesAreAsLongAsTheGameSays) {
    for (const int words : {32, 42, 50}) {
        SCOPED_TRACE(words);
        setbinsize(BinsizeId::ShopStuff, words * 2);
        ShopStufList expected;
        expected[2] = orb;
        write_file("quest.stf", "");
        saveshopstuf(expected, 1);
        EXPECT_EQ(read_file("quest.stf"), stuf_lump(words));

        // The fourth trade is in words 35 and 36, which a 32-word entry lacks. The second keeps
        // its item in word 31, and its lost amount reads as 0, meaning 1.
        if (words == 32) expected[2].trade_ins[3] = {};
        EXPECT_EQ(loadshopstuf(1), expected);
    }
}

TEST_F(Shops, WhatTheLumpLacksIsBlank) {
    EXPECT_EQ(loadshopstuf(0), ShopStufList{});
    write_file("quest.stf", stuf_lump(32));
    for (const int absent : {-1, 2}) EXPECT_EQ(loadshopstuf(absent), ShopStufList{});
    setbinsize(BinsizeId::ShopStuff, -64);
    EXPECT_EQ(loadshopstuf(1), ShopStufList{});
}

}  // namespace
}  // namespace zyr
