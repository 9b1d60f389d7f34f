// The menus that a game's author defines: the records, and the edits that the game and its scripts make to them.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/geometry.h"

namespace zyr {

// What choosing an item does. Files and scripts may store other numbers, which do nothing.
enum class MenuItemType { Caption, Special, Menu, TextBox, Script };

// The `sub_t` of a caption item that is always disabled.
constexpr int DisabledCaption = 1;

// The `sub_t` of a Special item: one of the built-in screens.
enum class SpecialMenuType {
    Items,
    Spells,
    Status,
    Equip,
    Order,
    Team,
    OrderOrTeam,
    MapIfAllowed,
    SaveIfAllowed,
    Load,
    Quit,
    Volume,
    Map,
    Save,
};

// The values of a menu's `align` and of each axis of its `anchor`.
constexpr int MenuAlignStart = -1;
constexpr int MenuAlignCenter = 0;
constexpr int MenuAlignEnd = 1;

struct MenuDefItem {
    int handle = 0;
    bool disabled = false;  // Worked out by the game from the tags.
    std::string caption;    // Empty for the default caption of the type.
    MenuItemType t = MenuItemType::Caption;
    int sub_t = 0;  // A SpecialMenuType, a menu record, a text box or a script id.
    int tag1 = 0;   // Both tag conditions must hold for the item to be enabled.
    int tag2 = 0;
    int settag = 0;
    int togtag = 0;
    std::array<int, 3> extra{};  // Arguments for a script item.
    bool hide_if_disabled = false;
    bool close_if_selected = false;
    bool skip_close_script = false;
    void* dataptr = nullptr;  // For the menu's owner; never stored.

    bool hidden() const { return hide_if_disabled && disabled; }
    bool is_special(SpecialMenuType screen) const {
        return t == MenuItemType::Special && sub_t == static_cast<int>(screen);
    }
};

// A menu owns its items, and they keep their addresses when it is moved or re-sorted.
struct MenuDef {
    int record = 0;  // -1 for a menu that does not come from the file.
    int handle = 0;
    std::string name;
    int boxstyle = 0;
    int textcolor = 0;       // 0 for the interface's menu item colour.
    int maxrows = 0;         // 0 for no limit.
    bool edit_mode = false;  // Captions carry hints for the author.

    std::vector<MenuDefItem*> items;                     // As displayed: the shown items, then the hidden ones.
    std::vector<std::unique_ptr<MenuDefItem>> itemlist;  // As authored.

    bool translucent = false;
    bool no_scrollbar = false;
    bool allow_gameplay = false;
    bool suspend_player = false;
    bool no_box = false;
    bool no_close = false;
    bool no_controls = false;
    bool prevent_main_menu = false;
    bool advance_textbox = false;

    RectType rect;  // Worked out before each draw.
    XYPair offset;  // From the centre of the page to the anchor point.
    XYPair anchor;
    int align = MenuAlignCenter;
    int min_chars = 0;
    int max_chars = 0;   // Captions are cut to this length when it is above 0.
    int bordersize = 0;  // Added to the standard 8 pixels.
    int on_close = 0;    // A script, or 0.
    int esc_menu = 0;    // The record + 1 of the menu that cancelling opens, or 0.
};

// Makes the menu empty with record -1. Its `edit_mode` and `rect` stay.
void clearmenudata(MenuDef& menu);
void deletemenuitems(MenuDef& menu);

// Clears what is stored of an item.
void clearmenuitem(MenuDefItem& item);

// Rebuilds `items`. Call it when an item has become hidden or shown.
void sortmenuitems(MenuDef& menu);

// The number of shown items.
int count_menu_items(const MenuDef& menu);

// The item's place in `itemlist`, or -1 when it is not of this menu.
int trueorder(const MenuDef& menu, const MenuDefItem& item);

// Returns the new item's place in `itemlist`, which is not its place in `items` when some are hidden.
int append_menu_item(MenuDef& menu, std::string_view caption, MenuItemType t = MenuItemType::Caption, int sub_t = 0);

// A slot is an index into `items`; one out of range does nothing.
void remove_menu_item(MenuDef& menu, const MenuDefItem& item);
void remove_menu_item(MenuDef& menu, int mislot);
void swap_menu_items(MenuDef& menu1, int mislot1, MenuDef& menu2, int mislot2);

// The flags as the bits of `bits[0]`, in the order of their fields.
void menubitstoarray(const MenuDef& menu, std::span<int> bits);
void menubitsfromarray(MenuDef& menu, std::span<const int> bits);
void menuitembitstoarray(const MenuDefItem& item, std::span<int> bits);
void menuitembitsfromarray(MenuDefItem& item, std::span<const int> bits);

// The stored numbers of a menu and of an item, in the order that the files and the scripts' offsets share.
using MenuWords = std::array<int, 14>;
using MenuItemWords = std::array<int, 10>;
MenuWords menu_words(const MenuDef& menu);
void set_menu_words(MenuDef& menu, const MenuWords& words);
MenuItemWords menu_item_words(const MenuDefItem& item);
void set_menu_item_words(MenuDefItem& item, const MenuItemWords& words);

// Fields by the offsets that scripts use: 12..25 for a menu, 22..31 for an item. Others are logged and read as 0.
int read_menu_int(const MenuDef& menu, int intoffset);
void write_menu_int(MenuDef& menu, int intoffset, int n);
int read_menu_item_int(const MenuDefItem& item, int intoffset);
void write_menu_item_int(MenuDefItem& item, int intoffset, int n);

}  // namespace zyr
