/*
 * Turns item records into ItemData and back through one layout that serves both the reader and the
 * writer, and also offers the records as raw words. Both forms of loading go through
 * load_item_words, and both forms of saving end in the raw-word saveitemdata. A game whose
 * ItemElementals fix bit is unset gets its damage factors from old flags instead of the elemental
 * words.
 */
#include "gamedata/items.h"

#include "foundation/debuglog.h"
#include "foundation/globals.h"
#include "foundation/util.h"
#include "gamedata/binsize.h"
#include "gamedata/general.h"
#include "gamedata/recordfields.h"

namespace zyr {
namespace {

constexpr int OldElementFlagsWord = 70;

void item_layout(auto field, auto& item, int elements) {
    field.wide_text(ItemWord::Name, item.name, MaxItemNameLength);
    field.wide_text(ItemWord::Description, item.description, MaxItemDescriptionLength);
    field.numbers(46, item.value, item.battle_attack, item.weapon_attack, item.equip_type, item.teaches,
                  item.field_use);
    // The twelve stat bonuses follow the picture and palette, filling words 54 to 65, so the
    // equippable flags can start at 66.
    field.numbers(52, item.weapon_pic, item.weapon_pal, item.stat_bonus);
    field.flags(66, 0, item.equippable);
    field.numbers(73, item.use_mode);
    field.numbers(74, item.own_tag, item.in_inventory_tag, item.equipped_tag, item.equipped_by_active_tag);
    field.numbers(78, item.handle_points);
    field.numbers(ItemWord::Elementals, part_of(item.elementals, 0, elements));
}

std::vector<int> load_item_words(int index) {
    const int stored_words = record_words(BinsizeId::Item);
    // Sized for the longer of the two layouts: a shorter stored record leaves zeros at its end, so
    // the layout can still read each of its positions, and a longer one fits whole.
    std::vector<int> words(large(stored_words, current_words(BinsizeId::Item)));
    // Failure is only logged, not reported to the caller; an index out of range gives a record of
    // zeros.
    if (!in_bound(index, 0, state::gen[Gen::MaxItem])) {
        debug("loaditemdata:{} out of range", index);
    } else if (!loadrecord(words, game + ".itm", stored_words, index)) {
        debug("loaditemdata:{} loadrecord failed", index);
    }
    return words;
}

}  // namespace

ItemData loaditemdata(int index) {
    const std::vector<int> words = load_item_words(index);
    ItemData item;
    item_layout(FieldReader{words}, item, element_count());
    if (!getfixbit(FixBit::ItemElementals)) {
        // Replaces the factors that the layout has just read, so this must come after it.
        for (int element = 0; element < element_count(); ++element) {
            item.elementals[element] = loadolditemelemental(words, element);
        }
    }
    return item;
}

void saveitemdata(const ItemData& item, int index) {
    std::vector<int> words(current_words(BinsizeId::Item));
    item_layout(FieldWriter{words}, item, MaxElements);
    saveitemdata(words, index);
}

void loaditemdata(std::span<int> words, int index) {
    copy_words(load_item_words(index), words);
}

void saveitemdata(std::span<const int> words, int index) {
    store_sized_record(words, game + ".itm", BinsizeId::Item, index);
}

std::vector<float> loaditemelementals(int index) {
    const ElementFactors factors = loaditemdata(index).elementals;
    // The array has room for MaxElements factors; only the leading ones that belong to the game's
    // elements are returned.
    return {factors.begin(), factors.begin() + element_count()};
}

float loadolditemelemental(std::span<const int> words, int element) {
    return old_element_factor(words, OldElementFlagsWord, element);
}

}  // namespace zyr
