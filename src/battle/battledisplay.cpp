/*
 * Draws what lies over the battle's sprites: the heroes' rows, captions, menus, cursors, alerts
 * and a timer. Drawing here also moves things on, since the caption, the alert and the life meters
 * advance by one step a call, so battle_display() and show_battle_alert() belong in each frame
 * once. The alert and the timer have calls of their own, made after the rest, and so come out on
 * top. The output goes to the hidden page, except that print_battle_message() lets its caller
 * choose, because the pause writes on the visible one.
 */
#include "battle/battledisplay.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "battle/attackqueue.h"
#include "battle/battlemenus.h"
#include "foundation/rounding.h"
#include "foundation/textformat.h"
#include "gamedata/general.h"
#include "graphics/pages.h"
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "state/scriptvalues.h"
#include "ui/boxes.h"
#include "ui/listdraw.h"

namespace zyr {
namespace {

constexpr int Middle = ScreenWidth / 2;
constexpr int HeroRowHeight = 10;
constexpr int MeterHeight = 9;
constexpr int ReadyMeterWidth = 130;
// A meter of 1000 comes to 129.87 and is rounded to the full 130 pixels; 500 gives 65.
constexpr double ReadinessPerPixel = 7.7;
constexpr int LifeMeterWidth = 87;
constexpr int TallestItemBox = 78;

constexpr std::pair<Stat, Gen> StatusGlyphs[] = {
    {Stat::Poison, Gen::PoisonGlyph},
    {Stat::Stun, Gen::StunGlyph},
    {Stat::Mute, Gen::MuteGlyph},
};

// `x` is the first column after the text.
int right_aligned(std::string_view text, int x) {
    return x - GlyphSize * static_cast<int>(text.size());
}

int cursor_color(const BattleState& bat) {
    return flashing_color(UiColor::SelectedItem, bat.tog != 0);
}

// The heroes' rows.

void draw_meter(XYPair corner, int full_width, int width, int color) {
    // Two pixels larger each way than the bar, which leaves a border of one pixel around it.
    edgeboxstyle(corner.x, corner.y, full_width + 2, MeterHeight + 2, 0, dpage, true, true);
    rectangle(corner.x + 1, corner.y + 1, width, MeterHeight, color, dpage);
}

void draw_ready_meter(const BattleState& bat, int who, int y) {
    const BattleSprite& hero = bat.bslot[who];
    // Busy from the choice until the attack is over: an attack chosen, one queued that blocks, or
    // the one being carried out.
    const bool busy = hero.attack != 0 || blocked_by_attack(bat, who) || (bat.atk.id != NoAttack && bat.acting == who);
    // A busy hero shows a full bar, but in the colour of an unfinished one. The bar of a dead hero
    // is empty in either case.
    const int width = busy ? ReadyMeterWidth : round_to_int(hero.ready_meter / ReadinessPerPixel);
    const UiColor color = hero.ready && !busy ? UiColor::ReadyMeterFull : UiColor::ReadyMeter;
    draw_meter({1, y}, ReadyMeterWidth, hero.hp() > 0 ? width : 0, uilook[color]);
}

// It slides a pixel a frame, and flashes while there is more life than it can show.
void slide_life_meter(BattleSprite& hero, int y, bool tog) {
    // The 1.0 keeps the fraction until the rounding, and the lower limit of 1 prevents a division
    // by zero. 50 of 200 gives 21 pixels, 300 of 200 gives 130.
    const int goal = floor_to_int(1.0 * LifeMeterWidth * hero.hp() / std::max(hero.stat.max[Stat::Hp], 1));
    if (hero.lifemeter != goal) hero.lifemeter += goal > hero.lifemeter ? 1 : -1;
    // With a goal of 130 the meter steps from 87 to 88 and is set back to 87, again in each frame,
    // which keeps the flashing going.
    const bool overfull = hero.lifemeter > LifeMeterWidth;
    if (overfull) hero.lifemeter = LifeMeterWidth;
    draw_meter({136, y}, LifeMeterWidth, hero.lifemeter, flashing_color(UiColor::HealthMeter, overfull && tog));
}

void print_name_and_health(const BattleSprite& hero, int y, int color) {
    edgeprint(hero.name, right_aligned(hero.name, 128), y, color, dpage);
    edgeprint(fmt::format("{}/{}", hero.hp(), hero.stat.max[Stat::Hp]), 136, y, color, dpage);
    int x = 217;
    for (const auto& [status, glyph] : StatusGlyphs) {
        if (!hero.stat.has(status)) continue;
        edgeprint(std::string(1, static_cast<char>(state::gen[glyph])), x, y, color, dpage);
        // Moves left only after a glyph was drawn, so a status that is absent leaves no gap.
        x -= GlyphSize;
    }
}

// The third hero, slot 2, has its row at y 24. Hiding the life meters also stops them from
// sliding.
void draw_hero_row(BattleState& bat, int who) {
    const int y = 4 + HeroRowHeight * who;
    if (!option(GameOption::HideReadyMeters)) draw_ready_meter(bat, who, y);
    if (!option(GameOption::HideLifeMeters)) slide_life_meter(bat.bslot[who], y, bat.tog != 0);
    print_name_and_health(bat.bslot[who], y + 1, menu_row_color(who == bat.hero_turn, false, bat.tog));
}

void show_caption(BattleState& bat) {
    if (bat.caption_time <= 0) return;
    --bat.caption_time;
    // Both counters fall together, so the time must include the delay: 40 with a delay of 10 shows
    // the caption from the 11th call to the 40th.
    if (bat.caption_delay > 0) {
        --bat.caption_delay;
        return;
    }
    centerbox(Middle, 186, 310, 16, 1, dpage);
    print_battle_message(bat.caption, 181, dpage);
}

// The menus.

void print_choice(const BattleState& bat, std::string_view text, XYPair place, bool on_cursor, bool enabled) {
    textcolor(menu_row_color(on_cursor, !enabled, bat.tog), on_cursor ? uilook[UiColor::Highlight] : 0);
    printstr(text, place.x, place.y, dpage);
}

void print_description(std::string_view text, int x, int y) {
    textcolor(uilook[UiColor::Description], 0);
    printstr(text, x, y, dpage);
}

XYPair grid_offset(int cell, int column_width) {
    return {column_width * (cell % BattleMenuColumns), GlyphSize * (cell / BattleMenuColumns)};
}

void draw_commands(const BattleState& bat, const BattleSprite& hero) {
    centerbox(268, hero.menu_size * 4 + 13, 88, hero.menu_size * GlyphSize + 16, 1, dpage);
    // `menu_size` is the index of the last entry and not their number, hence the <=.
    for (int row = 0; row <= hero.menu_size; ++row) {
        print_choice(bat, hero.menu[row].caption, {228, 9 + GlyphSize * row}, row == bat.pt, !bat.menubits[row]);
    }
}

void draw_spells(const BattleState& bat) {
    // The cancel entry lies outside the list of spells and must not be used as an index, so it is
    // represented by null.
    const SpellMenuItem* const current = bat.sptr == CancelSpellEntry ? nullptr : &bat.spell.slot[bat.sptr];
    centerbox(Middle, 53, 310, 95, 1, dpage);
    if (current != nullptr && !current->desc.empty()) rectangle(5, 74, 311, 1, uilook[UiColor::BoxEdge], dpage);
    rectangle(5, 87, 310, 1, uilook[UiColor::BoxEdge], dpage);

    for (int cell = 0; cell < SpellsPerList; ++cell) {
        const SpellMenuItem& spell = bat.spell.slot[cell];
        print_choice(bat, spell.name, XYPair{16, 8} + grid_offset(cell, 104), cell == bat.sptr, spell.enable);
    }
    print_choice(bat, bat.cancel_spell_caption, {9, 90}, current == nullptr, true);
    if (current == nullptr) return;
    print_description(current->desc, 9, 77);
    print_description(current->cost, right_aligned(current->cost, 308), 90);
}

void draw_items(BattleState& bat) {
    const int last = last_inv_slot();
    // A small inventory gives a lower box. The description below is placed by the same height and
    // moves up with it.
    const int height = std::min(TallestItemBox, (last + 1) / BattleMenuColumns * GlyphSize + 8);
    edgeboxstyle(8, 4, 304, height, 0, dpage);

    // The cursor is kept in slots but the scroll bar counts rows, so each value is divided by the
    // number of columns. The bar's state is derived anew at each drawing.
    bat.inv_scroll.top = bat.item.top / BattleMenuColumns;
    bat.inv_scroll.pt = bat.item.pt / BattleMenuColumns;
    bat.inv_scroll.last = last / BattleMenuColumns;
    bat.inv_scroll_rect.high = height - 10;
    draw_scrollbar(bat.inv_scroll, bat.inv_scroll_rect, 0, dpage);

    for (int slot = bat.item.top; slot <= last && slot < bat.item.top + BattleItemsShown; ++slot) {
        // Placed by the distance from the first slot shown, which is what makes the list scroll.
        const XYPair place = XYPair{20, 8} + grid_offset(slot - bat.item.top, 96);
        print_choice(bat, state::inventory[slot].text, place, slot == bat.item.pt, bat.iuse[slot]);
    }
    edgeboxstyle(8, height + 4, 304, 16, 0, dpage);
    print_description(bat.item_desc, 12, height + 8);
}

// The cursors.

void point_at_hero(const BattleState& bat, const BattleSprite& hero) {
    const int x = round_to_int(hero.x + (hero.w - GlyphSize) / 2.0);
    // `tog` shifts the cursor by 2 pixels every other frame, so that it bobs.
    edgeprint(BattleCursorGlyph, x, hero.y + 2 * bat.tog - 5, cursor_color(bat), dpage);
}

void point_at_targets(const BattleState& bat) {
    for (const int who : CombatantSlots) {
        // The pointer is shown even when it is not selected, and an attack on several targets
        // marks and names each of them.
        if (!bat.targ.selected[who] && who != bat.targ.pointer) continue;
        const BattleSprite& target = bat.bslot[who];
        // Each target brings its own cursor point, relative to its corner. The name stands 10
        // pixels above the cursor.
        const XYPair tip = target.position() + target.cursorpos;
        edgeprint(BattleCursorGlyph, tip.x - GlyphSize / 2, tip.y - 6, cursor_color(bat), dpage);
        edgeprint(target.name, xstring(target.name, tip.x), tip.y - 16, cursor_color(bat), dpage);
    }
}

// The commands stay in view under an open list, and the target cursors come last so that nothing
// covers them. The cursor over the hero gives way while a target is being chosen.
void draw_open_turn(BattleState& bat) {
    const BattleSprite& hero = bat.bslot[bat.hero_turn];
    const bool aiming = bat.targ.mode != TargetMode::None;
    draw_commands(bat, hero);
    if (!aiming && !option(GameOption::HideHeroCursor)) point_at_hero(bat, hero);
    if (bat.menu_mode == BattleMenuMode::Spells) draw_spells(bat);
    if (bat.menu_mode == BattleMenuMode::Items) draw_items(bat);
    if (aiming) point_at_targets(bat);
}

bool shown_in_battle(const PlotTimer& timer) {
    // `st` counts strings from 1. A 0 becomes -1 and fails the index check, on which the lookup in
    // show_first_battle_timer() relies.
    return timer.speed > 0 && has_index(state::plotstr, timer.st - 1) && (timer.flags & PlotTimer::RunsInBattle) != 0;
}

}  // namespace

void battle_display(BattleState& bat) {
    // Captions do not count down during the victory either, as nothing below is reached.
    if (bat.in_victory()) return;
    for (const int who : HeroSlots) {
        if (slot_occupied(who)) draw_hero_row(bat, who);
    }
    show_caption(bat);
    if (bat.hero_turn != Nobody) draw_open_turn(bat);
}

void show_battle_alert(BattleState& bat) {
    if (bat.alert_ticks <= 0) return;
    --bat.alert_ticks;
    centerfuz(Middle, 190, 100, 16, 3, dpage);
    edgeprint(bat.alert, xstring(bat.alert, Middle), 185, cursor_color(bat), dpage);
}

void show_first_battle_timer() {
    // Only the first timer that qualifies is shown, however many are running.
    const auto timer = std::ranges::find_if(state::timers, shown_in_battle);
    if (timer == state::timers.end()) return;
    const std::string& time = state::plotstr[timer->st - 1].s;
    // Allows 10 pixels a character, so a text of 4 characters starts 40 pixels from the right
    // edge.
    edgeprint(time, ScreenWidth - 10 * static_cast<int>(time.size()), 185, uilook[UiColor::Text], dpage);
}

void print_battle_message(std::string_view text, int y, int page) {
    edgeprint(text, xstring(text, Middle), y, uilook[UiColor::Text], page);
}

}  // namespace zyr
