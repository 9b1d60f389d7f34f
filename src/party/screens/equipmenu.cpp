/*
 * Runs the equipment screen as a modal loop with two modes: a menu of equipment slots, and the
 * list of items that fit the chosen slot. update() sends each frame's input to the mode that is
 * open, and draw() shows the same EquipMenuState afterwards. The state holds captions and lists
 * derived from the hero's equipment and the inventory, so equip_menu_setup() has to run again
 * whenever the hero or his equipment changes.
 */
#include "party/screens/equipmenu.h"

#include <fmt/core.h>

#include <algorithm>

#include "foundation/util.h"
#include "gamedata/items.h"
#include "gamedata/names.h"
#include "graphics/text.h"
#include "party/equipping.h"
#include "party/inventory.h"
#include "party/screens/screenparts.h"
#include "state/modalscreen.h"
#include "state/sounds.h"
#include "state/tags.h"
#include "ui/boxes.h"
#include "ui/listdraw.h"

namespace zyr {
namespace {

// The slot menu has a line for each equipment slot, and then these.
constexpr int RemoveAllLine = EquipSlots;
constexpr int ExitLine = EquipSlots + 1;

// `eq` holds inventory slots, not items, so a list kept across a change of equipment could point
// at the wrong things. `stat_bonus` is a preview that draw_stats() adds on top of the real stats.
struct EquipMenuState {
    int who = 0;
    int slot = WeaponSlot;  // The line of the slot menu.
    std::array<std::string, ExitLine + 1> lines;
    std::array<EquippableList, EquipSlots> eq;

    bool choosing_item = false;
    MenuState eq_cursor{.size = 17};  // Over the slot's items and a last line, which takes off what is worn.
    Stats stat_bonus{};
    std::string default_weapon_name;
    std::string unequip_caption = rpad(readglobalstring(TextSlot::Nothing, "Nothing"), " ", InventoryCaptionLength);

    // A worn item is enough, even when nothing else fits, because the list's last line can still
    // take it off.
    bool has_choices(int line) const { return !eq[line].empty() || state::eqstuf[who][line] != 0; }

    // Item + 1, or 0 on the last line.
    int chosen_item() const {
        return eq_cursor.pt == eq_cursor.last ? 0 : state::inventory[eq[slot][eq_cursor.pt]].id + 1;
    }
};

void equip_menu_setup(EquipMenuState& menu) {
    const std::string weapon = readitemname(state::gam.hero[menu.who].def_wep - 1);
    // Stands on the last line of the weapon list in place of the general caption. A hero whose
    // default weapon has a blank name gets the general caption there too.
    menu.default_weapon_name = trim(weapon).empty() ? menu.unequip_caption : rpad(weapon, " ", InventoryCaptionLength);

    for (int slot = 0; slot < EquipSlots; ++slot) {
        const int worn = state::eqstuf[menu.who][slot];
        menu.lines[slot] = worn > 0 ? readitemname(worn - 1) : "";
    }
    menu.lines[RemoveAllLine] = readglobalstring(TextSlot::RemoveEquipment, "-REMOVE-", MaxItemNameLength);
    menu.lines[ExitLine] = readglobalstring(TextSlot::ExitEquipment, "-EXIT-", MaxItemNameLength);
    // An empty slot becomes a line of blanks as long as the others.
    for (std::string& line : menu.lines) line = rpad(line, " ", MaxItemNameLength);
    menu.eq = equippable_items(menu.who);
}

void equip_menu_stat_bonus(EquipMenuState& menu) {
    menu.stat_bonus = equipment_preview(menu.who, menu.slot, menu.chosen_item());
}

void equip_menu_back_to_menu(EquipMenuState& menu) {
    menu.choosing_item = false;
    // draw_stats() adds the preview in both modes, so one left over would falsify the numbers
    // beside the slot menu.
    menu.stat_bonus = {};
    equip_menu_setup(menu);
}

// Item 0 takes off what is worn.
void equip_menu_do_equip(int item, EquipMenuState& menu) {
    const bool done = item == 0 ? take_off_equipment(menu.who, menu.slot) : change_equipment(menu.who, menu.slot, item);
    // When the change is refused, the list stays open with its cursor and preview, and the cancel
    // sound is heard.
    if (done) equip_menu_back_to_menu(menu);
    menusound(done && item != 0 ? Gen::AcceptSound : Gen::CancelSound);
}

void open_item_list(EquipMenuState& menu) {
    menu.choosing_item = true;
    menu.eq_cursor.pt = menu.eq_cursor.top = 0;
    menu.eq_cursor.last = static_cast<int>(menu.eq[menu.slot].size());
    // choose_item() renews the preview only when the cursor moves, so the first line needs its own
    // here.
    equip_menu_stat_bonus(menu);
    menusound(Gen::AcceptSound);
}

void remove_all(EquipMenuState& menu) {
    menusound(Gen::CancelSound);
    for (int slot = 0; slot < EquipSlots; ++slot) take_off_equipment(menu.who, slot);
    // Once after the loop is enough, as it rebuilds the captions and lists of each slot.
    equip_menu_setup(menu);
}

// False when the screen is to close.
bool choose_slot(EquipMenuState& menu) {
    if (pressed(ControlSlot::Cancel)) return false;
    // The captions and lists belong to the previous hero until they are rebuilt.
    if (switch_hero(menu.who)) equip_menu_setup(menu);
    usemenusounds();
    // Not kept between frames, because the whole menu fits and never scrolls.
    int top = 0;
    usemenu(menu.slot, top, 0, ExitLine, ExitLine);
    if (!pressed(ControlSlot::Use)) return true;

    if (menu.slot == ExitLine) return false;
    if (menu.slot == RemoveAllLine) {
        remove_all(menu);
    } else if (menu.has_choices(menu.slot)) {
        open_item_list(menu);
    }
    evalitemtags();
    return true;
}

void choose_item(EquipMenuState& menu) {
    if (pressed(ControlSlot::Cancel)) {
        equip_menu_back_to_menu(menu);
        menusound(Gen::CancelSound);
        return;
    }
    usemenusounds();
    // Moving comes before the use key, so when both fall in one frame the item newly under the
    // cursor is equipped.
    if (usemenu(menu.eq_cursor)) equip_menu_stat_bonus(menu);
    if (pressed(ControlSlot::Use)) equip_menu_do_equip(menu.chosen_item(), menu);
}

// Only the slot menu can close the screen. Leaving the item list goes back to the slot menu first.
bool update(EquipMenuState& menu) {
    if (!menu.choosing_item) return choose_slot(menu);
    choose_item(menu);
    return true;
}

void draw_stats(const EquipMenuState& menu, int page, bool tog) {
    for (int stat = 0; stat < StatCount; ++stat) {
        const int bonus = menu.stat_bonus[stat];
        const int cap = stat_cap(static_cast<Stat>(stat));
        const int value = state::gam.hero[menu.who].stat.max[stat] + bonus;
        const int y = 42 + stat * 10;
        const std::string change = bonus != 0 ? fmt::format("{:+}", bonus) : "";
        edgeprint(state::statnames[stat] + change, 20, y, uilook[UiColor::MenuItem], page);
        // A cap of 0 or less means no cap. With a maximum of 95, a bonus of 10 and a cap of 99,
        // the name shows +10 but the value stops at 99.
        print_ending_at(std::to_string(cap > 0 ? std::min(value, cap) : value), 148, y,
                        menu_row_color(bonus > 0, bonus < 0, tog), page);
    }
}

Ink slot_line_ink(const EquipMenuState& menu, int line, bool tog) {
    using enum UiColor;
    const bool is_slot = line < EquipSlots;
    if (line != menu.slot) return {uilook[MenuItem], uilook[is_slot && !menu.has_choices(line) ? BoxFill : Highlight]};
    // Looks only at the items that could be put on. A slot whose worn item can merely be taken off
    // is therefore drawn steady when selected, though it still opens.
    if (is_slot && menu.eq[line].empty()) return {uilook[SelectedItem], uilook[Highlight2]};
    return {flashing_color(SelectedItem, tog), flashing_color(Highlight, tog)};
}

void draw_slot_menu(const EquipMenuState& menu, int page, bool tog) {
    for (int line = 0; line <= ExitLine; ++line) {
        print_in(slot_line_ink(menu, line, tog), menu.lines[line], 204, 45 + line * 9, page);
    }
    // The last two lines are commands and have no slot name to show.
    if (menu.slot >= EquipSlots) return;
    const std::string title = equip_slot_name(menu.slot);
    centerbox(236, 22, line_width(title) + 16, 16, 4, page);
    print_centered(title, 236, 17, page);
}

void draw_item_list(const EquipMenuState& menu, int page, bool tog) {
    const MenuState& list = menu.eq_cursor;
    const std::string& last_line = menu.slot == WeaponSlot ? menu.default_weapon_name : menu.unequip_caption;
    centerbox(236, 100, 96, 152, 4, page);
    // Both ends are included, so a size of 17 shows 18 rows, from y 28 to 164.
    for (int row = list.top; row <= std::min(list.top + list.size, list.last); ++row) {
        const Ink ink{menu_row_color(row == list.pt, false, tog), row == list.pt ? uilook[UiColor::Highlight2] : 0};
        // The last row has no inventory slot behind it, so it must not be looked up in `eq`.
        const std::string& caption = row == list.last ? last_line : state::inventory[menu.eq[menu.slot][row]].text;
        print_in(ink, caption, 192, 28 + (row - list.top) * 8, page);
    }
}

void draw(const EquipMenuState& menu, int page, bool tog) {
    centerfuz(ScreenMiddle, 100, 304, 184, 1, page);
    centerbox(84, 18, 140, 16, 4, page);
    centerbox(84, 102, 140, 130, 4, page);
    centerbox(236, 75, 80, 78, 4, page);
    print_centered(state::names[menu.who], 84, 13, page);
    draw_stats(menu, page, tog);
    if (menu.choosing_item) {
        draw_item_list(menu, page, tog);
    } else {
        draw_slot_menu(menu, page, tog);
    }
}

}  // namespace

void equip(int slot) {
    EquipMenuState menu{.who = slot};
    equip_menu_setup(menu);
    menusound(Gen::AcceptSound);
    ModalScreen screen;
    while (screen.next_frame() && update(menu)) draw(menu, screen.page(), screen.tog());
    // Keeps the press that closed this screen from acting in the one below.
    clear_use_and_cancel();
    menusound(Gen::CancelSound);
}

}  // namespace zyr
