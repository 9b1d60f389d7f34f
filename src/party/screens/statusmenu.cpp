/*
 * Shows one hero at a time on three pages and lets the player step through the heroes. What is
 * costly or needs the hero's record is gathered by refresh_hero on opening and on each change of
 * hero, while names, stats and money are read afresh when drawn. Input comes before drawing, and
 * the rename page hands over to renamehero after it is drawn. The slot last shown goes back to the
 * caller.
 */
#include "party/screens/statusmenu.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "battle/elementals.h"
#include "foundation/textformat.h"
#include "foundation/util.h"
#include "gamedata/levels.h"
#include "graphics/text.h"
#include "party/screens/renamehero.h"
#include "party/screens/screenparts.h"
#include "state/modalscreen.h"
#include "state/partytables.h"
#include "state/sounds.h"
#include "ui/boxes.h"
#include "ui/listdraw.h"

namespace zyr {
namespace {

constexpr int LongestElementText = 30;

// Use goes through the pages in this order and wraps after Rename, so Rename has to stay the last
// one.
enum class StatusPage { Stats, Elements, Rename };

struct StatusState {
    int slot = 0;
    StatusPage page = StatusPage::Stats;
    bool uses_mp = false;
    bool uses_level_mp = false;
    std::vector<std::string> element_lines;
    // The size is one less than the number of lines in view: lines `top` to `top` + 10 are drawn,
    // which makes 11.
    MenuState scroll{.size = 10};
    GraphicPair portrait;

    const HeroState& hero() const { return state::gam.hero[slot]; }
};

// A factor of 0.5 is strong, 1.5 weak and -1 absorbed. Exactly 1 gives an empty text, which
// describe_elementals leaves out of its list.
std::string resistance_template(float factor) {
    constexpr double Negligible = 0.000005;
    // This comes before the test of the sign, so a rounding remainder such as -0.000001 counts as
    // immune and not as absorbing.
    if (std::abs(factor) < Negligible) return readglobalstring(TextSlot::ImmuneTo, "Immune to $E", LongestElementText);
    if (factor < 0) return readglobalstring(TextSlot::Absorb, "Absorb $E", LongestElementText);
    if (factor < 1) return readglobalstring(TextSlot::StrongTo, "Strong to $E", LongestElementText);
    if (factor > 1) return readglobalstring(TextSlot::WeakTo, "Weak to $E", LongestElementText);
    return "";
}

// The result has at least one line, so the scroll range set from it is never negative.
std::vector<std::string> describe_elementals(int slot) {
    const ElementFactors factors = calc_hero_elementals(slot);
    const std::vector<std::string> names = getelementnames();
    std::vector<std::string> lines;
    for (int element = 0; element < element_count(); ++element) {
        std::string line = hero_elemental_resist_msg(names[element], factors[element]);
        if (!line.empty()) lines.push_back(std::move(line));
    }
    // The fallback is chosen before the heading goes in, so the heading never stands above
    // nothing.
    if (lines.empty()) {
        return {readglobalstring(TextSlot::NoElementalEffects, "No Elemental Effects", LongestElementText)};
    }

    const std::string heading = readglobalstring(TextSlot::ElementalEffects, "Elemental Effects:", LongestElementText);
    // A game can blank this text, and then no empty line is left at the top.
    if (!heading.empty()) lines.insert(lines.begin(), heading);
    return lines;
}

bool has_list_of_type(int slot, const HeroDef& definition, SpellListType type) {
    return std::ranges::any_of(state::bmenu[slot], [&](int entry) {
        const int list = spell_list_of_entry(entry);
        // `list` is meaningful only for a spell list entry, so that test must come first, before
        // `list` is used as an index.
        return is_spell_list_entry(entry) && !definition.list_name[list].empty() && definition.list_type[list] == type;
    });
}

// Must run whenever `slot` changes. The page is left alone, so the player can compare heroes on
// the same one.
void refresh_hero(StatusState& view) {
    const HeroDef definition = loadherodata(state::hero[view.slot] - 1);
    view.uses_mp = has_list_of_type(view.slot, definition, SpellListType::Mp);
    view.uses_level_mp = has_list_of_type(view.slot, definition, SpellListType::LevelMp);

    view.element_lines = describe_elementals(view.slot);
    view.scroll.last = static_cast<int>(view.element_lines.size()) - 1;
    // Keeps the scroll position where the new text allows it. With a last line of 14 the top may
    // be at most 14 - 10 = 4, and with a last line of 6 it goes back to 0.
    view.scroll.top = std::min(view.scroll.top, std::max(view.scroll.last - view.scroll.size, 0));

    // The former portrait is released first, also for a hero who has none, so that draw_heading
    // does not show another hero's picture.
    unload_sprite_and_pal(view.portrait);
    if (definition.portrait >= 0) {
        load_sprite_and_pal(view.portrait, SpriteKind::Portrait, definition.portrait, definition.portrait_pal);
    }
}

bool update(StatusState& view) {
    if (pressed(ControlSlot::Cancel)) return false;
    if (pressed(ControlSlot::Use)) {
        // The step wraps, so from Rename, 2, it goes to Stats, 0.
        view.page = static_cast<StatusPage>(loopvar(to_int(view.page), 0, to_int(StatusPage::Rename), 1));
        menusound(Gen::CursorSound);
    }
    if (switch_hero(view.slot)) refresh_hero(view);
    if (view.page == StatusPage::Elements) {
        usemenusounds();
        scrollmenu(view.scroll);
    }
    return true;
}

void draw_heading(const StatusState& view, int page) {
    constexpr int Middle = 142;
    centerbox(ScreenMiddle, 36, 292, 40, 4, page);
    if (view.portrait.sprite) {
        edgeboxstyle(262, 8, 50, 50, 3, page);
        draw_sprite_frame(view.portrait, 0, 262, 8, page);
    }

    const HeroState& hero = view.hero();
    const std::string level = readglobalstring(TextSlot::Level, "Level");
    print_centered(state::names[view.slot], Middle, 20, page);
    print_centered(fmt::format("{} {}", level, hero.lev), Middle, 30, page);
    // At the highest level there is nothing left to reach, so the experience line is left out.
    if (hero.lev >= current_max_level()) return;
    print_centered(
        fmt::format("{} {} {} {}", hero.exp_next - hero.exp_cur, readglobalstring(TextSlot::Experience, "Experience"),
                    readglobalstring(TextSlot::ForNext, "for next"), level),
        Middle, 40, page);
}

void draw_stats(const StatusState& view, int page) {
    centerbox(84, 120, 140, 120, 4, page);
    // The stats from Str to the end of the enum each take a row of ten pixels.
    for (int stat = to_int(Stat::Str), y = 62; stat < StatCount; ++stat, y += 10) {
        edgeprint(state::statnames[stat], 20, y, uilook[UiColor::Text], page);
        print_ending_at(std::to_string(view.hero().stat.cur[stat]), 148, y, uilook[UiColor::Text], page);
    }
}

// Each meter has a fixed height on the page, so a hero without MP leaves a gap there and the rest
// does not move up.
void draw_reserves(const StatusState& view, int page) {
    constexpr int Middle = 236;
    const auto draw_meter = [&](Stat stat, int y) {
        print_centered(state::statnames[stat], Middle, y, page);
        print_centered(stat_fraction(view.slot, stat), Middle, y + 10, page);
    };
    centerbox(Middle, 120, 140, 120, 4, page);
    draw_meter(Stat::Hp, 65);
    if (view.uses_mp) draw_meter(Stat::Mp, 95);
    if (view.uses_level_mp) {
        // Eight levels in two rows of four. These are the casts left, shown without a maximum.
        const LevelMp& casts = state::lmp[view.slot];
        print_centered(readglobalstring(TextSlot::LevelMp, "Level MP", 20), Middle, 125, page);
        print_centered(fmt::format("{}/{}/{}/{}", casts[0], casts[1], casts[2], casts[3]), Middle, 135, page);
        print_centered(fmt::format("{}/{}/{}/{}", casts[4], casts[5], casts[6], casts[7]), Middle, 145, page);
    }
    print_centered(money_text(state::gold), Middle, 167, uilook[UiColor::Money], page);
}

void draw_elements(const StatusState& view, int page) {
    const MenuState& scroll = view.scroll;
    draw_scrollbar(scroll, {14, 60, 292, 120}, 0, page);
    for (int line = scroll.top; line <= std::min(scroll.top + scroll.size, scroll.last); ++line) {
        edgeprint(view.element_lines[line], 20, 64 + (line - scroll.top) * 10, uilook[UiColor::Text], page);
    }
}

void draw(const StatusState& view, int page) {
    centerfuz(ScreenMiddle, 100, 304, 184, 1, page);
    if (view.page == StatusPage::Stats) {
        draw_stats(view, page);
        draw_reserves(view, page);
    } else {
        // The elements and the rename page share this one wide box. On the rename page it stays
        // empty.
        centerbox(ScreenMiddle, 120, 292, 120, 4, page);
    }
    if (view.page == StatusPage::Elements) draw_elements(view, page);
    draw_heading(view, page);
}

}  // namespace

// The game's text may hold any of the codes, which give the same factor from different sides. For
// 0.5, $D is 50 percent, $X is -50, $R is 50 and $A is -50. A factor of exactly 1 has an empty
// template, so the message is empty too.
std::string hero_elemental_resist_msg(std::string_view element, float factor) {
    constexpr int Figures = 3;
    std::string message = resistance_template(factor);
    replacestr(message, "$E", element);
    replacestr(message, "$D", format_percent(factor, Figures));
    replacestr(message, "$X", format_percent(factor - 1.0, Figures));
    replacestr(message, "$R", format_percent(1.0 - factor, Figures));
    replacestr(message, "$A", format_percent(-factor, Figures));
    return message;
}

void status(int& slot) {
    StatusState view{.slot = slot};
    refresh_hero(view);
    menusound(Gen::AcceptSound);
    ModalScreen screen;
    while (screen.next_frame() && update(view)) {
        draw(view, screen.page());
        // A hero who may not be renamed here still has the page, but only the empty box is shown.
        if (view.page != StatusPage::Rename || !view.hero().rename_on_status) continue;
        renamehero(view.slot, true);
        // renamehero leaves the controls untouched, so the Cancel that ended the typing closes
        // this screen as well.
        if (pressed(ControlSlot::Cancel)) break;
        // Without this the next frame would open the renaming again, unless a key changed the
        // page.
        view.page = StatusPage::Stats;
    }
    menusound(Gen::CancelSound);
    clear_use_and_cancel();
    // The player may have switched heroes, so the caller goes on with the one shown last.
    slot = view.slot;
}

}  // namespace zyr
