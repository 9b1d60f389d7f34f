/*
 * Turns presses of the controls into cursor moves, closed menus and chosen items.
 * player_menu_keys() looks at cancel first, then moves the cursor, and hands a used item to
 * activate_menu_item(), which serves choices made by scripts too. That carries out the item,
 * applies its tags, closes the menu if asked, and only then opens a following menu or text box.
 * The top menu is the back of state::menus, and its cursor the back of state::mstates.
 */
#include "world/menuactions.h"

#include <string>

#include "foundation/util.h"
#include "gamedata/globaltext.h"
#include "gamedata/tagstore.h"
#include "graphics/audio/music.h"
#include "graphics/input/keyboard.h"
#include "party/screens/equipmenu.h"
#include "party/screens/heropicker.h"
#include "party/screens/itemsmenu.h"
#include "party/screens/spellsmenu.h"
#include "party/screens/statusmenu.h"
#include "party/screens/teammenu.h"
#include "saves/picksave.h"
#include "scripts/runscript.h"
#include "state/caterpillar.h"
#include "state/controls.h"
#include "state/requests.h"
#include "state/sounds.h"
#include "state/tags.h"
#include "world/gamemenus.h"
#include "world/minimap.h"
#include "world/quitprompt.h"
#include "world/textbox.h"

namespace zyr {
namespace {

// The screen is a template argument, so one body serves each screen that takes a party slot. A
// negative slot from the picker opens nothing.
template <auto Screen>
void for_picked_hero(TextSlot question, std::string_view fallback) {
    if (int slot = onwho(readglobalstring(question, fallback, 20)); slot >= 0) Screen(slot);
}

void pick_slot_and_load() {
    const int slot = picksave(PickMode::Load);
    if (slot < 0) return;
    // Slots count from 0 in the picker and from 1 in the request, so slot 0 is asked for as 1. The
    // menus go only after a slot was picked; backing out leaves them open.
    state::wantloadgame = slot + 1;
    remove_all_menus();
}

// Returns the text box that the screen asks for, or 0.
int open_special_screen(SpecialMenuType screen) {
    using enum SpecialMenuType;
    switch (screen) {
        case Items: return items_menu();
        case Spells: for_picked_hero<spells_menu>(TextSlot::WhoseSpells, "Whose Spells?"); break;
        case Status: for_picked_hero<status>(TextSlot::WhoseStatus, "Whose Status?"); break;
        case Equip: for_picked_hero<equip>(TextSlot::EquipWhom, "Equip Whom?"); break;
        case Order: hero_swap_menu(false); break;
        case Team: hero_swap_menu(true); break;
        case OrderOrTeam: hero_swap_menu(option(GameOption::TeamMenu)); break;
        case MapIfAllowed:
        case Map: minimap(leader_pos()); break;
        case SaveIfAllowed:
        case Save: pick_slot_and_save(); break;
        case Load: pick_slot_and_load(); break;
        case Quit:
            menusound(Gen::AcceptSound);
            verquit();
            break;
        default: break;
    }
    return 0;
}

// While the game runs on under the menu, the script is told which item it was; otherwise it gets the item's numbers.
void run_item_script(const MenuDefItem& item, ChosenBy chooser) {
    const ScriptTrigger trigger = triggers::menu_item(chooser == ChosenBy::Player);
    if (menus_allow_gameplay()) {
        start_script(item.sub_t, trigger, {item.handle});
    } else {
        start_script(item.sub_t, trigger, {item.extra[0], item.extra[1], item.extra[2]});
    }
}

bool does_nothing(const MenuDefItem& item) {
    // A volume item answers to left and right in player_menu_keys(), not to use.
    return item.is_special(SpecialMenuType::Volume) ||
           (item.t == MenuItemType::Caption && item.sub_t == DisabledCaption);
}

// Returns whether the item has any.
bool apply_tags(const MenuDefItem& item) {
    // Set comes before toggle, so if both name the same tag, the toggle flips what was just set.
    settag(item.settag);
    if (item.togtag > NeverTag) settag(item.togtag, !istag(item.togtag, false));
    return !in_bound(item.settag, AlwaysTag, NeverTag) || item.togtag > NeverTag;
}

void close_menu_of(const MenuDefItem& item, int handle) {
    // Looked up by handle, because slots can shift while an item is carried out. If the menu has
    // gone already, nothing is removed.
    if (const int slot = find_menu_handle(handle); slot >= 0) remove_menu(slot, !item.skip_close_script);
}

void discard_press(ControlSlot slot) {
    clear_control(slot);
    setkeys();
}

void cancel_top_menu() {
    discard_press(ControlSlot::Cancel);
    // Read before the menu is removed, as the back is another menu afterwards. The number is
    // stored one higher: 0 means no menu to open, and 4 opens menu 3.
    const int next_menu = state::menus.back().esc_menu - 1;
    remove_menu(topmenu());
    menusound(Gen::CancelSound);
    if (next_menu >= 0) add_menu(next_menu);
}

void adjust_volume() {
    constexpr float Step = 0.0625F;
    if (pressed(ControlSlot::Left)) set_music_volume(large(get_music_volume() - Step, 0.0F));
    if (pressed(ControlSlot::Right)) set_music_volume(small(get_music_volume() + Step, 1.0F));
}

}  // namespace

void player_menu_keys() {
    if (state::menus.empty() || state::menus.back().no_controls) return;
    const MenuDef& menu = state::menus.back();
    MenuState& cursor = state::mstates.back();
    // Returning at once matters, because `menu` and `cursor` refer to entries that the cancel
    // removes.
    if (pressed(ControlSlot::Cancel) && !menu.no_close) return cancel_top_menu();
    if (cursor.last < 0) return;

    if (game_usemenu(cursor)) menusound(Gen::CursorSound);
    // The cursor may stand on no item at all, so the index is checked before the item is read.
    if (!has_index(menu.items, cursor.pt) || menu.items[cursor.pt]->disabled) return;
    const MenuDefItem& item = *menu.items[cursor.pt];
    if (item.is_special(SpecialMenuType::Volume)) adjust_volume();
    if (pressed(ControlSlot::Use)) activate_menu_item(item, topmenu(), ChosenBy::Player);
}

// Up and down wrap around at the ends, while the page keys stop there: with rows 0 to 9 and a size
// of 4, PageDown from row 8 gives 9.
bool game_usemenu(MenuState& cursor) {
    const MenuState before = cursor;
    int& row = cursor.pt;
    if (pressed(ControlSlot::Up)) row = loopvar(row, cursor.first, cursor.last, -1);
    if (pressed(ControlSlot::Down)) row = loopvar(row, cursor.first, cursor.last, 1);
    if (key_pressed(Key::PageUp)) row = large(row - cursor.size, cursor.first);
    if (key_pressed(Key::PageDown)) row = small(row + cursor.size, cursor.last);
    if (key_pressed(Key::Home)) row = cursor.first;
    if (key_pressed(Key::End)) row = cursor.last;
    // Scrolls just far enough to keep the row in view. The view holds size + 1 rows: with a size
    // of 4, a top of 0 and the cursor on row 9, the top becomes 5 and rows 5 to 9 show.
    cursor.top = bound(cursor.top, row - cursor.size, row);
    return row != before.pt || cursor.top != before.top;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the menu may be freed on the way.
bool activate_menu_item(MenuDefItem item, int slot, ChosenBy chooser) {
    if (does_nothing(item)) return false;
    // Kept now, because after a script or a screen the slot may hold another menu or none.
    const int menu_handle = state::menus[slot].handle;

    int text_box = item.t == MenuItemType::TextBox ? item.sub_t : 0;
    if (item.t == MenuItemType::Script) run_item_script(item, chooser);
    if (item.t == MenuItemType::Special) {
        text_box = open_special_screen(static_cast<SpecialMenuType>(item.sub_t));
        if (text_box > 0 && !item.close_if_selected) close_menu_of(item, state::menus.back().handle);
    }

    const bool has_tags = apply_tags(item);
    if (item.close_if_selected) {
        close_menu_of(item, menu_handle);
        // A script's choice has no key press to use up.
        if (chooser == ChosenBy::Player) discard_press(ControlSlot::Use);
    }
    // Follows the closing, so the new menu is added after the old one has left.
    if (item.t == MenuItemType::Menu && item.sub_t >= 0) add_menu(item.sub_t);
    if (text_box > 0) loadsay(text_box);
    if (has_tags) {
        evalherotags();
        evalitemtags();
        tag_updates();
    }
    return true;
}

}  // namespace zyr
