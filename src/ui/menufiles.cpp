#include "ui/menufiles.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers.h"
#include "foundation/debuglog.h"
#include "foundation/globals.h"
#include "foundation/paths.h"
#include "foundation/records.h"
#include "foundation/rounding.h"
#include "gamedata/binsize.h"
#include "gamedata/general.h"

// A menu record is its name and its MenuWords. An item record is its menu's record + 1 (0 when it is free), its
// caption, its place in the menu and its MenuItemWords. Texts are a length word and a fixed number of bytes.

namespace zyr {
namespace {

constexpr int NameLength = 20;
constexpr int CaptionLength = 38;
constexpr int NoMenu = -1;  // The owner of a free item record.

using ItemsByPlace = std::vector<std::unique_ptr<MenuDefItem>>;

int& last_item_record() {
    return state::gen[Gen::MaxMenuItem];
}

void seek_record(File& file, BinsizeId kind, int record) {
    file.seek(std::int64_t{record} * getbinsize(kind));
}

// Leaves the file at the record's caption.
int read_owner(File& file, int record) {
    seek_record(file, BinsizeId::MenuItem, record);
    return readshort(file) - 1;
}

void correct_item_count(const File& file) {
    const int count = round_to_int(static_cast<double>(file.size()) / getbinsize(BinsizeId::MenuItem));
    if (count - 1 == last_item_record()) return;
    debug("menuitem.bin record count sanity check failed {}->{}", last_item_record(), count - 1);
    last_item_record() = count - 1;
}

// Of two records that claim one place, the later is kept.
void loadmenuitem(File& file, ItemsByPlace& items, int record) {
    auto item = std::make_unique<MenuDefItem>();
    const int owner = read_owner(file, record);
    item->caption = readbytestr(file, CaptionLength);
    const int place = readshort(file);
    MenuItemWords words{};
    read_words(file, words);
    set_menu_item_words(*item, words);

    if (place < 0) {
        debug("loadmenuitem: record {} of menu {} has the invalid position {}", record, owner, place);
        return;
    }
    if (!has_index(items, place)) items.resize(place + 1);
    items[place] = std::move(item);
}

ItemsByPlace read_items_of_menu(const std::string& itemfile, int menu_record) {
    ItemsByPlace items;
    if (getbinsize(BinsizeId::MenuItem) <= 0) return items;

    File file = open_file(itemfile);
    correct_item_count(file);
    for (int record = 0; record <= last_item_record(); ++record) {
        if (read_owner(file, record) == menu_record) loadmenuitem(file, items, record);
    }
    return items;
}

void savemenuitem(File& file, const MenuDefItem& item, int record, int menunum, int itemnum) {
    seek_record(file, BinsizeId::MenuItem, record);
    writeshort(file, CurrentPosition, menunum + 1);
    writebytestr(file, CaptionLength, item.caption);
    writeshort(file, CurrentPosition, itemnum);
    write_words(file, menu_item_words(item));
}

// The first free record from `record` on, which is a new one at the end if need be.
int claim_free_record(File& file, int record) {
    while (record <= last_item_record() && read_owner(file, record) != NoMenu) ++record;
    last_item_record() = std::max(last_item_record(), record);
    return record;
}

void close_written_file(File& file, const std::string& name) {
    if (!file.close()) debug("savemenudata: could not write {}", name);
}

}  // namespace

MenuSet working_menu_set() {
    return {join_path(workingdir, "menus.bin"), join_path(workingdir, "menuitem.bin")};
}

void loadmenudata(const MenuSet& menu_set, MenuDef& menu, int record, bool ignore_items) {
    if (record < 0 || record > state::gen[Gen::MaxMenu]) {
        clearmenudata(menu);
        return;
    }

    File file = open_file(menu_set.menufile);
    seek_record(file, BinsizeId::Menu, record);
    menu.record = record;
    menu.name = readbytestr(file, NameLength);
    MenuWords words{};
    read_words(file, words);
    set_menu_words(menu, words);
    file.close();

    deletemenuitems(menu);
    if (!ignore_items) loadmenuitems(menu_set, menu, record);
}

void loadmenuitems(const MenuSet& menu_set, MenuDef& menu, int record) {
    ItemsByPlace items = read_items_of_menu(menu_set.itemfile, record);
    for (std::size_t place = 0; place < items.size(); ++place) {
        if (items[place]) {
            menu.itemlist.push_back(std::move(items[place]));
        } else {
            debug("menu {} item {} could not be found in {}", record, place, menu_set.itemfile);
        }
    }
    sortmenuitems(menu);
}

void savemenudata(const MenuSet& menu_set, const MenuDef& menu, int record) {
    File file = open_file(menu_set.menufile, OpenMode::ReadWrite);
    seek_record(file, BinsizeId::Menu, record);
    writebytestr(file, NameLength, menu.name);
    write_words(file, menu_words(menu));
    close_written_file(file, menu_set.menufile);

    savemenuitems(menu_set, menu, record);
}

void savemenuitems(const MenuSet& menu_set, const MenuDef& menu, int record) {
    File file = open_file(menu_set.itemfile, OpenMode::ReadWrite);
    for (int old = 0; old <= last_item_record(); ++old) {
        if (read_owner(file, old) == record) savemenuitem(file, {}, old, NoMenu, 0);
    }

    int item_record = -1;
    int place = 0;
    for (const auto& item : menu.itemlist) {
        item_record = claim_free_record(file, item_record + 1);
        savemenuitem(file, *item, item_record, record, place++);
    }
    close_written_file(file, menu_set.itemfile);
}

std::string getmenuname(int record) {
    constexpr int CachedNames = 32;
    static std::array<IntStrPair, 1 + CachedNames> cache;
    if (std::string name = search_string_cache(cache, record); !name.empty()) return name;

    MenuDef menu;
    loadmenudata(working_menu_set(), menu, record, true);
    add_string_cache(cache, record, menu.name);
    return menu.name;
}

}  // namespace zyr
