/*
 * Lets the player aim an out-of-battle attack, or a spell to be learned, at the active heroes and
 * then carries it out. The entry function first fits the remembered cursor to the request, then
 * runs a frame loop that moves the cursor and draws the rows, and acts after the loop has ended.
 * The cursor lives in two variables that outlast a call, so it has to be placed again before each
 * use: the party or the attack may have changed since.
 */
#include "party/screens/targetpicker.h"

#include <fmt/core.h>

#include <algorithm>

#include "gamedata/attacks.h"
#include "graphics/allmodex.h"
#include "graphics/audio/music.h"
#include "graphics/input/keyboard.h"
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "party/outofbattle.h"
#include "party/roster.h"
#include "party/screens/screenparts.h"
#include "state/modalscreen.h"
#include "state/sounds.h"
#include "ui/boxes.h"
#include "ui/listdraw.h"

namespace zyr {
namespace {

// The picker reopens as it was left.
int targ = 0;    // NoSlot when nobody can be chosen.
int spread = 0;  // The number of targets when the attack is aimed at all of them, else 0.

int count_valid_targets(int attack) {
    int count = 0;
    for (int slot = 0; slot < ActivePartySlots; ++slot) count += chkoobtarg(slot, attack) ? 1 : 0;
    return count;
}

// A remembered hero who is no valid target for this attack is replaced by a search that starts
// from the first slot.
void place_cursor(int attack, TargetSet targets) {
    if (!chkoobtarg(targ, attack)) {
        targ = 0;
        getoobtarg(1, targ, attack, true);
    }
    // For an optional spread, what counts from last time is whether spread was above 0; the number
    // itself is counted afresh. So after an attack aimed at all by its nature, an optional one
    // opens aimed at all too, while a single-target attack sets spread back to 0.
    const bool at_all = targets == TargetSet::Spread || (targets == TargetSet::OptionalSpread && spread > 0);
    spread = at_all ? count_valid_targets(attack) : 0;
}

void move_cursor(int attack, TargetSet targets) {
    const auto step = [=](int direction) {
        getoobtarg(direction, targ, attack);
        menusound(Gen::CursorSound);
    };
    // While all are targeted, up and down do nothing, and targ keeps its place for the return to a
    // single target.
    if (spread == 0 && pressed(ControlSlot::Up)) step(-1);
    if (spread == 0 && pressed(ControlSlot::Down)) step(1);
    if (targets == TargetSet::OptionalSpread && (pressed(ControlSlot::Left) || pressed(ControlSlot::Right))) {
        spread = spread == 0 ? count_valid_targets(attack) : 0;
        menusound(Gen::CursorSound);
    }
}

void announce_learned(const AttackData& spell, int page) {
    const std::string message =
        fmt::format("{} {} {}", state::names[targ], readglobalstring(TextSlot::Learned, "learned"), spell.name);
    centerbox(ScreenMiddle, 100, std::min(line_width(message) + 16, ScreenWidth), 24, 1, page);
    edgeprint(message, std::max(ScreenMiddle - line_width(message) / 2, 0), 95, uilook[UiColor::Text], page);
    // The effect is stored as its number plus one, with 0 for none.
    if (spell.learn_sound_effect > 0) playsfx(spell.learn_sound_effect - 1);
    setvispage(vpage);
    waitforanykey();
}

bool teach(int spell, int page) {
    constexpr int TaughtByItem = 0;
    const bool learned = trylearn(targ, spell + 1, TaughtByItem);
    menusound(learned ? Gen::LearnSound : Gen::CantLearnSound);
    if (learned) announce_learned(loadattackdata(spell), page);
    return learned;
}

bool act_on_target(const TargetRequest& request, int page) {
    const bool learned = request.learn >= 0 && teach(request.learn, page);
    // Teaching has already been tried in a statement of its own, so a request with both parts uses
    // the attack even when the spell was not learned.
    const bool applied = request.attack >= 0 && request.really_use_attack &&
                         outside_battle_cure(request.attack, targ, WholeParty, spread);
    return learned || applied;
}

// An attack on a status, which heroes have only in battle, has no value to show.
std::string row_text(int slot, const TargetRequest& request, Stat stat) {
    const HeroStats& stats = state::gam.hero[slot].stat;
    if (request.attack < 0 || !has_index(stats.cur, to_int(stat))) return state::names[slot];
    if (stat > Stat::Mp) return fmt::format("{} {}", stats.cur[stat], state::statnames[stat]);
    return fmt::format("{}/{} {}", stats.cur[stat], stats.max[stat], state::statnames[stat]);
}

void draw(const TargetRequest& request, Stat stat, const ModalScreen& screen) {
    constexpr int RowHeight = 20;
    const int page = screen.page();
    const int x = request.x_offset;
    centerbox(x + ScreenMiddle, 47, 160, 88, 2, page);
    if (spread != 0) {
        const UiColor bar = screen.tog() ? UiColor::Highlight2 : UiColor::Background;
        rectangle(x + 84, 8, 152, ActivePartySlots * RowHeight, uilook[bar], page);
    } else if (targ != NoSlot) {
        rectangle(x + 84, 8 + targ * RowHeight, 152, RowHeight, uilook[UiColor::Highlight2], page);
    }

    for (int slot = 0; slot < ActivePartySlots; ++slot) {
        if (!slot_occupied(slot)) continue;
        const int y = 8 + slot * RowHeight;
        draw_hero_walkabout(slot, x + 89, y, page, slot == targ ? screen.frames() : 0);
        edgeprint(row_text(slot, request, stat), x + 119, y + 8, menu_row_color(slot == targ, false, screen.tog()),
                  page);
    }

    centerfuz(x + ScreenMiddle, 100, line_width(request.caption) + 32, 16, 4, page);
    print_centered(request.caption, x + ScreenMiddle, 95, page);
}

}  // namespace

bool menu_attack_targ_picker(const TargetRequest& request) {
    // When there is just a spell to teach, the defaults of AttackData decide how the cursor may
    // aim, and the attack number stays -1.
    const AttackData attack = request.attack >= 0 ? loadattackdata(request.attack) : AttackData{};
    place_cursor(request.attack, attack.targ_set);

    ModalScreen screen({.discard_keys = false});
    while (screen.next_frame() && !pressed(ControlSlot::Cancel)) {
        move_cursor(request.attack, attack.targ_set);
        // The cursor has moved by now, so a direction and Use pressed in the same frame act on the
        // new target.
        if (pressed(ControlSlot::Use)) break;
        draw(request, attack.targ_stat, screen);
    }

    // Use with nobody to choose counts as cancelling, which keeps NoSlot from reaching
    // act_on_target as an index.
    const bool cancelled = pressed(ControlSlot::Cancel) || targ == NoSlot;
    if (cancelled) menusound(Gen::CancelSound);
    const bool acted = !cancelled && act_on_target(request, screen.page());
    clear_use_and_cancel();
    return acted;
}

void reset_target_picker() {
    targ = 0;
    spread = 0;
}

}  // namespace zyr
