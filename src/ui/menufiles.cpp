/*
 * Loads and saves menus by record number, seeking to records of a fixed size. A load reads one
 * menu record and, unless told to skip the items, scans the item records for those owned by that
 * menu, arranges them by their stored place and adds them to the menu in that order. A save first
 * frees the menu's old item records, then writes each item into the next free one. Both scans end
 * at the last item record held in the general data, which a load corrects and a save may raise.
 */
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

// Returned by reference, so that an assignment changes the general data itself.
int& last_item_record() {
    return state::gen[Gen::MaxMenuItem];
}

// Every item record is visited whenever a menu opens, so the record size is looked up only once.
struct RecordFile : File {
    int record_size;

    RecordFile(const std::string& name, BinsizeId kind, OpenMode mode = OpenMode::Read)
        : File(open_file(name, mode)), record_size(record_bytes(kind)) {}

    // The product is taken in 64 bits, so the offset of a far record does not overflow an int.
    void seek_record(int record) { seek(std::int64_t{record} * record_size); }
};

// Leaves the file at the record's caption.
int read_owner(RecordFile& file, int record) {
    file.seek_record(record);
    return readshort(file) - 1;
}

// Needs a record size other than 0, which read_items_of_menu checks first. A file of 640 bytes
// with records of 64 bytes holds 10 of them, so the last record becomes 9.
void correct_item_count(const RecordFile& file) {
    const int count = round_to_int(static_cast<double>(file.size()) / file.record_size);
    if (count - 1 == last_item_record()) return;
    debug("menuitem.bin record count sanity check failed {}->{}", last_item_record(), count - 1);
    last_item_record() = count - 1;
}

// Of two records that claim one place, the later is kept.
void loadmenuitem(RecordFile& file, ItemsByPlace& items, int record) {
    auto item = std::make_unique<MenuDefItem>();
    // This leaves the file at the caption; the reads that follow must keep the order in which
    // savemenuitem writes.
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
    // Growing to place + 1 leaves null entries for places not read yet. Those still null after the
    // scan are the gaps that loadmenuitems logs.
    if (!has_index(items, place)) items.resize(place + 1);
    items[place] = std::move(item);
}

ItemsByPlace read_items_of_menu(const std::string& itemfile, int menu_record) {
    ItemsByPlace items;
    RecordFile file(itemfile, BinsizeId::MenuItem);
    if (file.record_size == 0) return items;

    correct_item_count(file);
    // The owner of a free record reads as -1, so `menu_record` must not be negative, or the free
    // records would be taken for items. loadmenudata turns such a number away.
    for (int record = 0; record <= last_item_record(); ++record) {
        if (read_owner(file, record) == menu_record) loadmenuitem(file, items, record);
    }
    return items;
}

// With NoMenu as `menunum` the owner word becomes 0, which marks the record as free.
void savemenuitem(RecordFile& file, const MenuDefItem& item, int record, int menunum, int itemnum) {
    file.seek_record(record);
    writeshort(file, CurrentPosition, menunum + 1);
    writebytestr(file, CaptionLength, item.caption);
    writeshort(file, CurrentPosition, itemnum);
    write_words(file, menu_item_words(item));
}

// The first free record from `record` on, which is a new one at the end if need be.
int claim_free_record(RecordFile& file, int record) {
    while (record <= last_item_record() && read_owner(file, record) != NoMenu) ++record;
    // Without this, a later scan would stop short of a record added at the end.
    last_item_record() = std::max(last_item_record(), record);
    return record;
}

// The single writes are not checked. A failure is noticed here, from the result of close(), and
// goes to the log.
void close_written_file(File& file) {
    if (!file.close()) debug("savemenudata: could not write {}", file.name());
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

    RecordFile file(menu_set.menufile, BinsizeId::Menu);
    file.seek_record(record);
    menu.record = record;
    menu.name = readbytestr(file, NameLength);
    MenuWords words{};
    read_words(file, words);
    set_menu_words(menu, words);
    file.close();

    // loadmenuitems appends, so the items that the menu held before must go first. With
    // `ignore_items` the menu stays without any.
    deletemenuitems(menu);
    if (!ignore_items) loadmenuitems(menu_set, menu, record);
}

void loadmenuitems(const MenuSet& menu_set, MenuDef& menu, int record) {
    ItemsByPlace items = read_items_of_menu(menu_set.itemfile, record);
    // Gaps are closed up: items stored at places 0 and 2 become 0 and 1 in `itemlist`, and the
    // next save stores them that way.
    for (std::size_t place = 0; place < items.size(); ++place) {
        if (items[place]) {
            menu.itemlist.push_back(std::move(items[place]));
        } else {
            debug("menu {} item {} could not be found in {}", record, place, menu_set.itemfile);
        }
    }
    // The loop fills only `itemlist`; the displayed list is built from it here.
    sortmenuitems(menu);
}

void savemenudata(const MenuSet& menu_set, const MenuDef& menu, int record) {
    RecordFile file(menu_set.menufile, BinsizeId::Menu, OpenMode::ReadWrite);
    file.seek_record(record);
    writebytestr(file, NameLength, menu.name);
    write_words(file, menu_words(menu));
    close_written_file(file);

    savemenuitems(menu_set, menu, record);
}

void savemenuitems(const MenuSet& menu_set, const MenuDef& menu, int record) {
    RecordFile file(menu_set.itemfile, BinsizeId::MenuItem, OpenMode::ReadWrite);
    // All old records are freed before one is claimed, so that they can be reused and none is left
    // over when the menu now has fewer items.
    for (int old = 0; old <= last_item_record(); ++old) {
        if (read_owner(file, old) == record) savemenuitem(file, {}, old, NoMenu, 0);
    }

    int item_record = -1;
    int place = 0;
    for (const auto& item : menu.itemlist) {
        // The search continues after the record just written. If records 0 to 4 exist and 1 and 3
        // are free, three items get 1, 3 and then 5, which is new.
        item_record = claim_free_record(file, item_record + 1);
        savemenuitem(file, *item, item_record, record, place++);
    }
    close_written_file(file);
}

namespace {

constexpr int CachedNames = 32;
std::array<IntStrPair, 1 + CachedNames> menu_names;

}  // namespace

std::string getmenuname(int record) {
    // An empty name counts as not cached, so a menu without a name is read from its file on each
    // call.
    if (std::string name = search_string_cache(menu_names, record); !name.empty()) return name;

    MenuDef menu;
    loadmenudata(working_menu_set(), menu, record, true);
    add_string_cache(menu_names, record, menu.name);
    return menu.name;
}

void forget_menu_names() {
    menu_names = {};
}

}  // namespace zyr
