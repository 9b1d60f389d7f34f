/*
 * Edits menus in memory and converts them to and from the plain numbers that files and scripts
 * use. A menu has two lists: `itemlist` owns the items in authored order, and `items` points to
 * the same objects in display order, so an edit of the first must be followed by a matching change
 * of the second. The stored fields pass through word arrays in both directions, with the flags
 * packed into one word. Script access by offset uses those same arrays, so the order of the words
 * is fixed by the files and the scripts alike.
 */
#include "ui/menus.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/enumarray.h"

namespace zyr {
namespace {

// The flags of a record, from bit 0 upwards.
constexpr std::array MenuFlags{
    &MenuDef::translucent,     &MenuDef::no_scrollbar, &MenuDef::allow_gameplay, &MenuDef::suspend_player,
    &MenuDef::no_box,          &MenuDef::no_close,     &MenuDef::no_controls,    &MenuDef::prevent_main_menu,
    &MenuDef::advance_textbox,
};
// The position in this list is the bit number, so a new flag may only be added at the end; moving
// one would change the meaning of stored records.
constexpr std::array ItemFlags{
    &MenuDefItem::hide_if_disabled,
    &MenuDefItem::close_if_selected,
    &MenuDefItem::skip_close_script,
};

// The script offset of each record's first number. An item's is its word in the file; a menu's is one more.
constexpr int FirstMenuOffset = 12;
constexpr int FirstItemOffset = 22;

// Bit n stands for flags[n]. An item with close_if_selected and skip_close_script set, but not
// hide_if_disabled, gives 2 + 4 = 6.
template <typename Record, std::size_t Count>
int pack_flags(const Record& record, const std::array<bool Record::*, Count>& flags) {
    int word = 0;
    for (std::size_t bit = 0; bit < Count; ++bit) {
        if (record.*flags[bit]) word |= 1 << bit;
    }
    return word;
}

// Every listed flag is overwritten, also with false. Bits beyond the list are ignored, and so are
// missing when the record is packed again.
template <typename Record, std::size_t Count>
void unpack_flags(Record& record, const std::array<bool Record::*, Count>& flags, int word) {
    for (std::size_t bit = 0; bit < Count; ++bit) record.*flags[bit] = (word >> bit & 1) != 0;
}

// Turns a script offset into an index of `words`, or into nothing, with a log entry that names
// `caller`. For a menu, 15 gives index 3, the flags, and 26 gives 14, one past the end.
std::optional<int> word_at_offset(std::span<const int> words, int first_offset, int intoffset, const char* caller) {
    const int index = intoffset - first_offset;
    if (has_index(words, index)) return index;
    debug("{}: {} is an invalid integer offset", caller, intoffset);
    return std::nullopt;
}

}  // namespace

void clearmenudata(MenuDef& menu) {
    menu.record = -1;
    menu.handle = 0;
    menu.name.clear();
    // An empty array holds zeros, so every number becomes 0 and every flag false; the alignment
    // and the anchor end up centred.
    set_menu_words(menu, {});
    deletemenuitems(menu);
}

// Both lists must go together, since `items` would otherwise point to destroyed items.
void deletemenuitems(MenuDef& menu) {
    menu.items.clear();
    menu.itemlist.clear();
}

void clearmenuitem(MenuDefItem& item) {
    item.caption.clear();
    set_menu_item_words(item, {});
}

void sortmenuitems(MenuDef& menu) {
    menu.items.clear();
    // One pass for the shown items and one for the hidden ones, each in authored order. Of A, B
    // and C with B hidden, the result is A, C, B.
    for (const bool hidden : {false, true}) {
        for (const auto& item : menu.itemlist) {
            if (item->hidden() == hidden) menu.items.push_back(item.get());
        }
    }
}

int count_menu_items(const MenuDef& menu) {
    return static_cast<int>(std::ranges::count(menu.items, false, &MenuDefItem::hidden));
}

// Compares addresses, not contents, so two items with equal fields are still told apart.
int trueorder(const MenuDef& menu, const MenuDefItem& item) {
    const auto found = std::ranges::find(menu.itemlist, &item, &std::unique_ptr<MenuDefItem>::get);
    return found == menu.itemlist.end() ? -1 : static_cast<int>(found - menu.itemlist.begin());
}

int append_menu_item(MenuDef& menu, std::string_view caption, MenuItemType t, int sub_t) {
    MenuDefItem& item = *menu.itemlist.emplace_back(std::make_unique<MenuDefItem>());
    item.caption = caption;
    item.t = t;
    item.sub_t = sub_t;

    // Searching backwards for the last shown item gives, through base(), the position just after
    // it. With A, C and a hidden B, a new D makes A, C, D, B. When all are hidden, it goes to the
    // front.
    const auto last_shown = std::find_if_not(menu.items.rbegin(), menu.items.rend(),
                                             [](const MenuDefItem* other) { return other->hidden(); });
    menu.items.insert(last_shown.base(), &item);
    return static_cast<int>(menu.itemlist.size()) - 1;
}

// Erasing destroys the item, so the caller's reference to it is invalid afterwards. The pointer
// left in `items` is dropped by the rebuild, which reads only `itemlist`.
void remove_menu_item(MenuDef& menu, const MenuDefItem& item) {
    if (const int place = trueorder(menu, item); place >= 0) menu.itemlist.erase(menu.itemlist.begin() + place);
    sortmenuitems(menu);
}

void remove_menu_item(MenuDef& menu, int mislot) {
    if (has_index(menu.items, mislot)) remove_menu_item(menu, *menu.items[mislot]);
}

void swap_menu_items(MenuDef& menu1, int mislot1, MenuDef& menu2, int mislot2) {
    if (!has_index(menu1.items, mislot1) || !has_index(menu2.items, mislot2)) return;
    // The owning pointers change places, not the contents, so each item keeps its address while
    // its owner may change. Both menus may be the same one. The slots must be turned into places
    // in `itemlist` first, as hidden items make the two differ.
    std::swap(menu1.itemlist[trueorder(menu1, *menu1.items[mislot1])],
              menu2.itemlist[trueorder(menu2, *menu2.items[mislot2])]);
    // Until both lists are rebuilt, `items` of each menu can still point to an item that the other
    // now owns.
    sortmenuitems(menu1);
    sortmenuitems(menu2);
}

// `bits` must have at least one element here and in the three functions below; only the first is
// used.
void menubitstoarray(const MenuDef& menu, std::span<int> bits) {
    bits[0] = pack_flags(menu, MenuFlags);
}

void menubitsfromarray(MenuDef& menu, std::span<const int> bits) {
    unpack_flags(menu, MenuFlags, bits[0]);
}

void menuitembitstoarray(const MenuDefItem& item, std::span<int> bits) {
    bits[0] = pack_flags(item, ItemFlags);
}

void menuitembitsfromarray(MenuDefItem& item, std::span<const int> bits) {
    unpack_flags(item, ItemFlags, bits[0]);
}

// The order must match set_menu_words word for word, since stored files and script offsets depend
// on it.
MenuWords menu_words(const MenuDef& menu) {
    return {menu.boxstyle, menu.textcolor, menu.maxrows,   pack_flags(menu, MenuFlags),
            menu.offset.x, menu.offset.y,  menu.anchor.x,  menu.anchor.y,
            menu.align,    menu.min_chars, menu.max_chars, menu.bordersize,
            menu.on_close, menu.esc_menu};
}

// `word` steps through the array once, so the flags must be taken fourth, between `maxrows` and
// the offset.
void set_menu_words(MenuDef& menu, const MenuWords& words) {
    const int* word = words.data();
    menu.boxstyle = *word++;
    menu.textcolor = *word++;
    menu.maxrows = *word++;
    unpack_flags(menu, MenuFlags, *word++);
    for (int* field : {&menu.offset.x, &menu.offset.y, &menu.anchor.x, &menu.anchor.y, &menu.align, &menu.min_chars,
                       &menu.max_chars, &menu.bordersize, &menu.on_close, &menu.esc_menu}) {
        *field = *word++;
    }
}

MenuItemWords menu_item_words(const MenuDefItem& item) {
    return {
        to_int(item.t), item.sub_t,    item.tag1,    item.tag2, item.settag, item.togtag, pack_flags(item, ItemFlags),
        item.extra[0],  item.extra[1], item.extra[2]};
}

// A type number outside the enumeration is kept as it is, so writing the item back stores the same
// number.
void set_menu_item_words(MenuDefItem& item, const MenuItemWords& words) {
    const int* word = words.data();
    item.t = static_cast<MenuItemType>(*word++);
    for (int* field : {&item.sub_t, &item.tag1, &item.tag2, &item.settag, &item.togtag}) *field = *word++;
    unpack_flags(item, ItemFlags, *word++);
    for (int& extra : item.extra) extra = *word++;
}

int read_menu_int(const MenuDef& menu, int intoffset) {
    const MenuWords words = menu_words(menu);
    const auto index = word_at_offset(words, FirstMenuOffset, intoffset, "read_menu_int");
    return index ? words[*index] : 0;
}

// The whole record is converted there and back, so that a flags word is unpacked as in a load.
// Writing 3 at offset 15 sets translucent and no_scrollbar and clears the other seven flags.
void write_menu_int(MenuDef& menu, int intoffset, int n) {
    MenuWords words = menu_words(menu);
    if (const auto index = word_at_offset(words, FirstMenuOffset, intoffset, "write_menu_int")) {
        words[*index] = n;
        set_menu_words(menu, words);
    }
}

int read_menu_item_int(const MenuDefItem& item, int intoffset) {
    const MenuItemWords words = menu_item_words(item);
    const auto index = word_at_offset(words, FirstItemOffset, intoffset, "read_menu_item_int");
    return index ? words[*index] : 0;
}

// Offset 28 is the flags word, so a write can hide or show an item. The menu is not known here,
// and its `items` stay as they were until sortmenuitems is called.
void write_menu_item_int(MenuDefItem& item, int intoffset, int n) {
    MenuItemWords words = menu_item_words(item);
    if (const auto index = word_at_offset(words, FirstItemOffset, intoffset, "write_menu_item_int")) {
        words[*index] = n;
        set_menu_item_words(item, words);
    }
}

}  // namespace zyr
