/*
 * Turns one frame of input into a move of a cursor or a choice, for the hero in `hero_turn`, which
 * must not be Nobody. A command leads straight to an attack or opens the spells or the items, and
 * these lead to an attack in turn. All such paths end in `aim_attack`, which stores the attack in
 * the hero's slot and asks for targets. Costs are checked along the way but not paid here.
 */
#include "battle/battlemenus.h"

#include <fmt/core.h>

#include <algorithm>

#include "battle/damage.h"
#include "battle/effects.h"
#include "foundation/random.h"
#include "foundation/util.h"
#include "gamedata/globaltext.h"
#include "gamedata/items.h"
#include "gamedata/names.h"
#include "graphics/input/keyboard.h"
#include "party/roster.h"
#include "state/controls.h"
#include "state/sounds.h"

namespace zyr {
namespace {

constexpr int SpellNameLength = 10;

BattleSprite& choosing_hero(BattleState& bat) {
    return bat.bslot[bat.hero_turn];
}

void return_to_commands(BattleState& bat) {
    bat.menu_mode = BattleMenuMode::Commands;
    // Otherwise the key press that closed the submenu could be read again by whatever takes input
    // next.
    clear_controls();
}

void cancel_submenu(BattleState& bat) {
    return_to_commands(bat);
    menusound(Gen::CancelSound);
}

void aim_attack(BattleState& bat, int attack_id) {
    // Stored as attack + 1, so that 0 can mean that nothing is chosen.
    choosing_hero(bat).attack = attack_id + 1;
    bat.targ.mode = TargetMode::Setup;
    return_to_commands(bat);
}

// Rows do not stop the cursor: Right from cell 2 leads to cell 3, the start of the next row.
void step_sideways(int& cursor, int last) {
    if (pressed(ControlSlot::Left) && cursor > 0) {
        menusound(Gen::CursorSound);
        --cursor;
    }
    if (pressed(ControlSlot::Right) && cursor < last) {
        menusound(Gen::CursorSound);
        ++cursor;
    }
}

// Spells.

constexpr int spell_level(int cell) {
    // Counts from 0, while players see it from 1: cell 7 is in level 2, shown as 3.
    return cell / BattleMenuColumns;
}

SpellListType open_list_type(const BattleState& bat) {
    return bat.st[bat.hero_turn].list_type[bat.listslot];
}

bool can_cast(const BattleState& bat, const AttackData& attack, int cell) {
    return atkallowed(bat, attack, bat.hero_turn, open_list_type(bat), spell_level(cell));
}

std::string describe_cost(const BattleState& bat, const AttackData& attack, int cell) {
    if (open_list_type(bat) == SpellListType::LevelMp) {
        const int level = spell_level(cell);
        return fmt::format("{} {}:  {}", bat.level_mp_caption, level + 1, state::lmp[bat.hero_turn][level]);
    }
    const BattleStats& stats = bat.bslot[bat.hero_turn].stat;
    return fmt::format(" {} {} {}/{}", focuscost(attack.mp_cost, stats.cur[Stat::Foc]),
                       readglobalstring(TextSlot::Mp, "MP"), stats.cur[Stat::Mp], stats.max[Stat::Mp]);
}

SpellMenuItem make_spell_item(const BattleState& bat, int cell) {
    const int spell = state::spell[bat.hero_turn][bat.listslot][cell];
    // A blank of full width keeps the columns in line. The item's other fields keep their
    // defaults, so its attack is NoAttack and it cannot be chosen.
    if (spell <= 0) return {.name = std::string(SpellNameLength, ' ')};
    const AttackData attack = loadattackdata(spell - 1);
    return {.name = rpad(attack.name, " ", SpellNameLength),
            .desc = attack.description,
            .cost = describe_cost(bat, attack, cell),
            .atk_id = spell - 1,
            .enable = can_cast(bat, attack, cell)};
}

void open_spells(BattleState& bat) {
    bat.menu_mode = BattleMenuMode::Spells;
    bat.sptr = 0;
    // `listslot` must be set by now, since it decides which spells and which kind of cost go into
    // the cells. The costs and `enable` are those of this moment.
    for (int cell = 0; cell < SpellsPerList; ++cell) bat.spell.slot[cell] = make_spell_item(bat, cell);
}

// It is cast whether or not the hero can pay for it.
void pick_random_spell(BattleState& bat) {
    const auto& list = state::spell[bat.hero_turn][bat.listslot];
    const int known = count_available_spells(bat.hero_turn, bat.listslot);
    // With no spell in the list, the loop below would never end.
    if (known == 0) return;

    int cell = random_below(SpellsPerList);
    // Counts off 1 to `known` filled cells from a random start, going round at the end, which
    // gives each spell the same chance. With spells in cells 0, 2 and 5, start 1 and 2 steps, it
    // passes 2 and takes 5.
    for (int steps = random_below(known) + 1; steps > 0;) {
        cell = (cell + 1) % SpellsPerList;
        if (list[cell] > 0) --steps;
    }
    aim_attack(bat, list[cell] - 1);
}

void use_spell_list(BattleState& bat, int list) {
    // Comes first, because `open_list_type` reads it.
    bat.listslot = list;
    switch (open_list_type(bat)) {
        case SpellListType::Mp:
        case SpellListType::LevelMp: open_spells(bat); break;
        case SpellListType::Random: pick_random_spell(bat); break;
    }
}

void move_spell_cursor(int& cell) {
    usemenusounds();
    // The cancel entry joins the top and the bottom of the grid: Up from the first row leads to
    // it, and so does Down from the last.
    if (pressed(ControlSlot::Up)) cell = cell < BattleMenuColumns ? CancelSpellEntry : cell - BattleMenuColumns;
    if (pressed(ControlSlot::Down)) {
        cell = cell == CancelSpellEntry ? 0 : std::min(cell + BattleMenuColumns, CancelSpellEntry);
    }
    if (key_pressed(Key::Home)) cell = 0;
    if (key_pressed(Key::End)) cell = CancelSpellEntry;
    if (key_pressed(Key::PageUp)) cell %= BattleMenuColumns;
    // The cancel entry has no column, so Left, Right and PageDown do not move the cursor off it.
    if (cell == CancelSpellEntry) return;

    if (key_pressed(Key::PageDown)) cell = SpellsPerList - BattleMenuColumns + cell % BattleMenuColumns;
    // The limit is the cancel entry and not the last cell, so Right from the last spell reaches
    // it.
    step_sideways(cell, CancelSpellEntry);
}

void choose_spell(BattleState& bat) {
    const int attack_id = bat.spell.slot[bat.sptr].atk_id;
    // The test for NoAttack must come first, as there is no such attack to load. The cost is
    // checked anew, because `enable` dates from the opening of the list.
    if (attack_id == NoAttack || !can_cast(bat, loadattackdata(attack_id), bat.sptr)) {
        menusound(Gen::CancelSound);
        return;
    }
    menusound(Gen::AcceptSound);
    if (open_list_type(bat) == SpellListType::LevelMp) choosing_hero(bat).consume_lmp = spell_level(bat.sptr) + 1;
    aim_attack(bat, attack_id);
}

// Items.

bool usable_in_battle(const BattleState& bat, const InventSlot& stack, int who) {
    // An item holds its battle attack as attack + 1, so an empty slot and an item without one both
    // give 0.
    const int battle_attack = stack.used ? loaditemdata(stack.id).battle_attack : 0;
    if (battle_attack <= 0) return false;
    const AttackData attack = loadattackdata(battle_attack - 1);
    return !attack.check_costs_as_item || atkallowed(bat, attack, who);
}

void describe_item(BattleState& bat) {
    const InventSlot& stack = state::inventory[bat.item.pt];
    bat.item_desc = stack.used ? readitemdescription(stack.id) : "";
}

void open_items(BattleState& bat) {
    bat.menu_mode = BattleMenuMode::Items;
    bat.item.pt = bat.item.top = 0;
    checkitemusability(bat, bat.hero_turn);
    describe_item(bat);
}

void move_item_cursor(MenuState& view) {
    // Keeps the last slot at 0 or above, even if there are no items.
    const int last = std::max(last_inv_slot(), 0);
    int& slot = view.pt;
    // Cuts the move down to whole rows that exist, so the cursor keeps its column and stays within
    // `last`. With last 10 and slot 2, a page down has room for 2 rows and ends at 8.
    const auto move_rows = [&](int rows) {
        const int rows_above = slot / BattleMenuColumns;
        const int rows_below = (last - slot) / BattleMenuColumns;
        slot += BattleMenuColumns * bound(rows, -rows_above, rows_below);
    };

    usemenusounds();
    if (pressed(ControlSlot::Up)) move_rows(-1);
    if (pressed(ControlSlot::Down)) move_rows(1);
    if (key_pressed(Key::PageUp)) move_rows(-BattleItemRows);
    if (key_pressed(Key::PageDown)) move_rows(BattleItemRows);
    if (key_pressed(Key::Home)) slot = 0;
    if (key_pressed(Key::End)) slot = last;
    step_sideways(slot, last);

    while (slot < view.top) view.top -= BattleMenuColumns;
    while (slot >= view.top + BattleItemsShown) view.top += BattleMenuColumns;
}

// Call it only for a slot whose `iuse` is set: that guarantees a battle attack above 0, and so a
// valid number after the subtraction.
void choose_item(BattleState& bat) {
    menusound(Gen::AcceptSound);
    const ItemData item = loaditemdata(state::inventory[bat.item.pt].id);
    BattleSprite& hero = choosing_hero(bat);
    hero.consume_item = item.use_mode == ItemUseMode::Consumed ? bat.item.pt : NoInventorySlot;
    hero.consume_item_id = state::inventory[bat.item.pt].id;
    aim_attack(bat, item.battle_attack - 1);
}

// Commands.

bool unaffordable(const BattleState& bat, const BattleHeroMenu& command) {
    if (command.atk == NoAttack) return false;
    const AttackData attack = loadattackdata(command.atk);
    return attack.check_costs_as_weapon && !atkallowed(bat, attack, bat.hero_turn);
}

// The hero stays ready. Holding the key to run away passes the turn in every frame, and must not rattle.
void pass_turn(BattleState& bat) {
    // Must be saved before `hero_turn` is cleared. The search for the next turn then begins at
    // this hero.
    bat.next_hero = bat.hero_turn;
    bat.hero_turn = Nobody;
    if ((state::carray[ControlSlot::Cancel] & KeyNewlyPressed) != 0) menusound(Gen::CancelSound);
}

void choose_command(BattleState& bat) {
    menusound(Gen::AcceptSound);
    const BattleHeroMenu& command = choosing_hero(bat).menu[bat.pt];
    if (command.atk != NoAttack) {
        if (!bat.menubits[bat.pt]) aim_attack(bat, command.atk);
    } else if (command.spell_list == ItemsMenuEntry) {
        open_items(bat);
    } else if (command.spell_list != NoSpellList) {
        use_spell_list(bat, command.spell_list);
    }
}

}  // namespace

void heromenu(BattleState& bat) {
    const BattleSprite& hero = choosing_hero(bat);
    // Worked out anew each frame and before any choice, since `choose_command` relies on it to
    // refuse a command.
    for (int row = 0; row < BattleMenuEntries; ++row) bat.menubits[row] = unaffordable(bat, hero.menu[row]);
    if (pressed(ControlSlot::Cancel)) {
        pass_turn(bat);
        // `hero_turn` is now Nobody, and going on to `choose_command` would look up slot -1.
        return;
    }

    usemenusounds();
    // The window is as tall as the longest menu, so it never scrolls and `top` need not be kept.
    int top = 0;
    usemenu(bat.pt, top, 0, hero.menu_size, BattleMenuEntries);
    if (pressed(ControlSlot::Use)) choose_command(bat);
}

void spellmenu(BattleState& bat) {
    if (pressed(ControlSlot::Cancel)) {
        cancel_submenu(bat);
        return;
    }

    move_spell_cursor(bat.sptr);
    if (!pressed(ControlSlot::Use)) return;
    // This entry lies one past the last spell, so it must never reach `choose_spell`, which uses
    // the cursor as an index.
    if (bat.sptr == CancelSpellEntry) {
        cancel_submenu(bat);
    } else {
        choose_spell(bat);
    }
}

void itemmenu(BattleState& bat) {
    if (pressed(ControlSlot::Cancel)) {
        choosing_hero(bat).consume_item = NoInventorySlot;
        cancel_submenu(bat);
        return;
    }

    const int old_slot = bat.item.pt;
    move_item_cursor(bat.item);
    if (bat.item.pt != old_slot) describe_item(bat);
    if (pressed(ControlSlot::Use) && bat.iuse[bat.item.pt]) choose_item(bat);
}

// Covers every slot, the empty ones as unusable. The result is a snapshot: after a change to the
// inventory or to what the hero can pay, it holds only once this is called again.
void checkitemusability(BattleState& bat, int who) {
    for (int slot = 0; slot < MaxInventorySlots; ++slot) {
        bat.iuse[slot] = usable_in_battle(bat, state::inventory[slot], who);
    }
}

}  // namespace zyr
