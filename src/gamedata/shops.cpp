/*
 * Converts shops and their stock between structs and the word records of two lumps, ".sho" for the
 * shop itself and ".stf" for what it offers. A shop's stock is one block of fifty entries, whose
 * stored size comes from record_words, while the code here decodes and encodes in a buffer of 42
 * words. Both directions use the same tables of word positions, so moving a field there moves it
 * for reading and writing alike.
 */
#include "gamedata/shops.h"

#include <algorithm>
#include <vector>

#include "foundation/globals.h"
#include "foundation/records.h"
#include "gamedata/binsize.h"
#include "gamedata/wordbuffer.h"

namespace zyr {
namespace {

// The name is a length word and 15 characters of a word each, words 0 to 15, which puts the next
// field at 16.
struct ShopWord {
    static constexpr int Name = 0;
    static constexpr int LastStuf = 16;
    static constexpr int Services = 17;
    static constexpr int InnPrice = 18;
    static constexpr int InnScript = 19;
};
constexpr int ShopRecordWords = 20;
constexpr int MaxShopNameLength = 15;

struct TradeWords {
    int item;
    int count;
};

// The first trade-in has its item in word 25 but its count in word 30, so the two words of a trade
// can't be assumed to be neighbours.
struct StufWord {
    static constexpr int Name = 0;
    static constexpr int Kind = 17;
    static constexpr int LevelOrSellType = 26;
    static constexpr TradeWords SellExchange{28, 29};
    static constexpr TradeWords TradeIns[TradeInCount] = {{25, 30}, {31, 32}, {33, 34}, {35, 36}};
};
constexpr int MaxStufNameLength = 16;

struct StufNumber {
    int word;
    int ShopStuf::*field;
};

constexpr StufNumber StufNumbers[] = {
    {18, &ShopStuf::id},
    {19, &ShopStuf::stock},
    {20, &ShopStuf::buy_require_tag},
    {21, &ShopStuf::sell_require_tag},
    {22, &ShopStuf::buy_set_tag},
    {23, &ShopStuf::sell_set_tag},
    {24, &ShopStuf::price},
    {27, &ShopStuf::sell_price},
};

// Room for an entry of the current size, whatever size the game's entries have.
using StufWords = std::array<int, 42>;

// A pair of zeros gives item -1 and count 1, which is no trade; the words 5 and 2 give three of
// item 4.
Trade decode_trade(const StufWords& words, TradeWords at) {
    return {words[at.item] - 1, words[at.count] + 1};
}

void encode_trade(Trade trade, StufWords& words, TradeWords at) {
    words[at.item] = trade.item + 1;
    words[at.count] = trade.count - 1;
}

ShopStuf decode_stuf(const StufWords& words) {
    ShopStuf stuf{
        .name = readbadbinstring(words, StufWord::Name, MaxStufNameLength),
        .kind = static_cast<StufKind>(words[StufWord::Kind]),
        .hero_level = words[StufWord::LevelOrSellType],
        .sell_type = static_cast<SellType>(words[StufWord::LevelOrSellType]),
        .sell_exchange = decode_trade(words, StufWord::SellExchange),
    };
    for (const StufNumber& number : StufNumbers) stuf.*number.field = words[number.word];
    for (int trade = 0; trade < TradeInCount; ++trade) {
        stuf.trade_ins[trade] = decode_trade(words, StufWord::TradeIns[trade]);
    }
    return stuf;
}

StufWords encode_stuf(const ShopStuf& stuf) {
    StufWords words{};
    writebadbinstring(stuf.name, words, StufWord::Name, MaxStufNameLength);
    words[StufWord::Kind] = to_int(stuf.kind);
    // The kind has to decide, as reading fills both fields: a hero stored with level 3 also
    // carries sell_type 3, and writing that would lose a change of level.
    words[StufWord::LevelOrSellType] = stuf.kind == StufKind::Hero ? stuf.hero_level : to_int(stuf.sell_type);
    for (const StufNumber& number : StufNumbers) words[number.word] = stuf.*number.field;
    for (int trade = 0; trade < TradeInCount; ++trade) {
        encode_trade(stuf.trade_ins[trade], words, StufWord::TradeIns[trade]);
    }
    encode_trade(stuf.sell_exchange, words, StufWord::SellExchange);
    return words;
}

}  // namespace

ShopDef load_shop(int shop) {
    if (shop < 0) return {};
    const std::vector<int> words = load_words(game + ".sho", ShopRecordWords, shop);
    // last_stuf is held to -1..49 so that it fits a ShopStufList; a stored 60 becomes 49.
    ShopDef definition{
        .name = readbadbinstring(words, ShopWord::Name, MaxShopNameLength),
        .last_stuf = std::clamp(words[ShopWord::LastStuf], -1, ShopStufCount - 1),
        .inn_price = words[ShopWord::InnPrice],
        .inn_script = words[ShopWord::InnScript],
    };
    for (int service = 0; service < ShopServiceCount; ++service) {
        definition.services[service] = readbit(words, ShopWord::Services, service);
    }
    return definition;
}

void save_shop(const ShopDef& definition, int shop) {
    if (shop < 0) return;
    std::array<int, ShopRecordWords> words{};
    writebadbinstring(definition.name, words, ShopWord::Name, MaxShopNameLength);
    words[ShopWord::LastStuf] = definition.last_stuf;
    for (int service = 0; service < ShopServiceCount; ++service) {
        setbit(words, ShopWord::Services, service, definition.services[service]);
    }
    words[ShopWord::InnPrice] = definition.inn_price;
    words[ShopWord::InnScript] = definition.inn_script;
    storerecord(words, game + ".sho", ShopRecordWords, shop);
}

ShopStufList loadshopstuf(int shop) {
    const int stored_words = record_words(BinsizeId::ShopStuff);
    File file = open_file(game + ".stf");
    ShopStufList entries;
    for (int entry = 0; entry < ShopStufCount; ++entry) {
        // Zeroed for each entry, so words that a shorter stored entry lacks read as 0 and not as
        // those of the entry before.
        StufWords words{};
        // The position is in bytes, two to a word, and is worked out from the stored size, not
        // from what was read last. With 42-word entries, entry 3 of shop 2 is number 103 and
        // starts at byte 8652.
        file.seek((std::int64_t{shop} * ShopStufCount + entry) * stored_words * 2);
        read_words(file, std::span(words).first(std::min<std::size_t>(stored_words, words.size())));
        entries[entry] = decode_stuf(words);
    }
    return entries;
}

void saveshopstuf(const ShopStufList& entries, int shop) {
    if (shop < 0) return;
    const int stored_words = record_words(BinsizeId::ShopStuff);
    std::vector<int> record;
    for (const ShopStuf& stuf : entries) {
        const StufWords words = encode_stuf(stuf);
        const std::size_t entry_end = record.size() + stored_words;
        record.insert(record.end(), words.begin(), words.end());
        // Cuts or zero-pads the entry to the stored size, so that the next one starts where
        // loadshopstuf looks for it.
        record.resize(entry_end);
    }
    storerecord(record, game + ".stf", static_cast<int>(record.size()), shop);
}

}  // namespace zyr
