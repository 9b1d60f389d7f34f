/*
 * Prints the raw state of the combatants and of the attack queue as rows of text, changing nothing
 * in the battle. A row's height on the screen follows from its slot number, so a slot keeps its
 * place from frame to frame.
 */
#include "battle/battleinfo.h"

#include <fmt/core.h>

#include "battle/battledisplay.h"
#include "foundation/rounding.h"
#include "gamedata/names.h"
#include "graphics/pages.h"
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "graphics/uilook.h"

namespace zyr {
namespace {

constexpr int LineHeight = 10;

// `a` is printed as stored, attack + 1, whereas the queue's rows print the plain number: attack 4
// is a=5 here and :4 there.
std::string describe_combatant(const BattleState& bat, int who) {
    const BattleSprite& combatant = bat.bslot[who];
    std::string line = fmt::format("v={:d} tm={:d} hp={} dz={} a={}", combatant.vis, bat.targ.mask.test(who),
                                   combatant.hp(), combatant.dissolve, combatant.attack);
    if (is_enemy(who)) line += fmt::format(" fm={}", bat.formdata.slots[formation_slot_of(who)].enemy + 1);
    return line;
}

std::string describe_entry(const BattleState& bat, const AttackQueueSlot& entry) {
    // A free slot still takes up a row, so that row 3 is always queue slot 3.
    if (!entry.used) return "-";
    std::string targets;
    for (const int who : entry.t) targets += fmt::format("{}{}", BattleCursorGlyph, who);
    return fmt::format("{} {}:{} {}:{} {} {}{}", entry.delay, bat.bslot[entry.attacker].name, entry.attacker,
                       readattackname(entry.attack), entry.attack, targets, entry.blocking ? "B" : "N",
                       entry.dont_retarget ? "d" : "");
}

}  // namespace

void show_enemy_meters(const BattleState& bat) {
    for (const int who : CombatantSlots) {
        const int y = 80 + LineHeight * who;
        const int color = uilook[is_hero(who) ? UiColor::SelectedItem : UiColor::SelectedDisabled];
        // A full meter of 1000 makes a bar 100 pixels long. The text starts at 20 and is drawn
        // afterwards, over the bar.
        rectangle(0, y, round_to_int(bat.bslot[who].ready_meter / 10.0), 4, color, dpage);
        edgeprint(describe_combatant(bat, who), 20, y, color, dpage);
    }
}

void display_attack_queue(const BattleState& bat) {
    for (int slot = 0; slot < std::ssize(bat.atkq); ++slot) {
        edgeprint(describe_entry(bat, bat.atkq[slot]), 0, LineHeight * slot, uilook[UiColor::Text], dpage);
    }
}

}  // namespace zyr
