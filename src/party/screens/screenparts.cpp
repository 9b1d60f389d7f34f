/*
 * Places text by its width, draws hero sprites, words amounts and steps cursors for several
 * screens. The text helpers work out a left edge and pass it to the drawing calls. Both kinds of
 * sideways movement go through step_sideways, which takes the rule for the next position as a
 * function, so the keys and the sound are handled in one place.
 */
#include "party/screens/screenparts.h"

#include <fmt/core.h>

#include <cstdlib>

#include "foundation/util.h"
#include "graphics/pages.h"
#include "graphics/text.h"
#include "party/roster.h"
#include "state/caterpillar.h"
#include "state/controls.h"
#include "state/sounds.h"

namespace zyr {
namespace {

// Tries ever greater distances and wraps at the ends. With heroes in slots 0 and 2, a step right
// from 0 passes over 1 and gives 2. A hero who is alone gets his own slot back.
int next_hero(int slot, int direction) {
    for (int distance = 1; distance <= ActivePartySlots; ++distance) {
        const int candidate = loopvar(slot, 0, ActivePartySlots - 1, direction * distance);
        if (slot_occupied(candidate)) return candidate;
    }
    return slot;
}

// Only the column wraps, the row stays: from 5 a step right has column 2 going to 0, which gives 5
// - 2 + 0 = 3.
int next_in_row(int cursor, int direction) {
    const int column = loopvar(cursor, 0, GridColumns - 1, 0);
    return cursor - column + loopvar(column, 0, GridColumns - 1, direction);
}

// The result tells of a key press, not of a change: with a single hero it is true although the
// position stays. The sound is played once even if both keys are down.
bool step_sideways(int& position, int (*next)(int position, int direction)) {
    const bool left = pressed(ControlSlot::Left);
    const bool right = pressed(ControlSlot::Right);
    if (left) position = next(position, -1);
    if (right) position = next(position, 1);
    if (left || right) menusound(Gen::CursorSound);
    return left || right;
}

}  // namespace

// Each character counts as one glyph of fixed width.
int line_width(std::string_view text) {
    return static_cast<int>(text.size()) * GlyphSize;
}

void print_centered(std::string_view text, int x, int y, int color, int page) {
    edgeprint(text, x - line_width(text) / 2, y, color, page);
}

void print_centered(std::string_view text, int x, int y, int page) {
    print_centered(text, x, y, uilook[UiColor::Text], page);
}

void print_ending_at(std::string_view text, int right, int y, int color, int page) {
    edgeprint(text, right - line_width(text), y, color, page);
}

void print_in(Ink ink, std::string_view text, int x, int y, int page) {
    textcolor(ink.text, ink.background);
    printstr(text, x, y, page);
}

void draw_sprite_frame(const GraphicPair& graphic, int frame, int x, int y, int page) {
    if (const Frame* picture = graphic.sprite.element(frame)) {
        frame_draw(picture, graphic.pal.get(), x, y, 1, true, page);
    }
}

void draw_hero_walkabout(int slot, int x, int y, int page, int tick) {
    constexpr int FacingDown = 4;
    if (!slot_occupied(slot)) return;
    // The walkabout sprites are indexed by the hero's place among the heroes present, not by his
    // slot. With slots 0 and 2 filled, the hero in slot 2 uses entry 1.
    const int rank = herocount(slot - 1);
    // Each of the two frames lasts two ticks: 4 for ticks 0 and 1, 5 for ticks 2 and 3, then 4
    // again.
    draw_sprite_frame(state::herow[rank], FacingDown + tick / 2 % 2, x, y, page);
}

std::string money_text(int amount) {
    return fmt::format("{} {}", amount, readglobalstring(TextSlot::Money, "Money"));
}

std::string stat_fraction(int slot, Stat stat) {
    const HeroStats& stats = state::gam.hero[slot].stat;
    // The sign is dropped, so -5 of 40 reads "5/40".
    return fmt::format("{}/{}", std::llabs(stats.cur[stat]), std::llabs(stats.max[stat]));
}

bool switch_hero(int& slot) {
    return step_sideways(slot, next_hero);
}

bool move_within_row(int& cursor) {
    return step_sideways(cursor, next_in_row);
}

void clear_use_and_cancel() {
    clear_control(ControlSlot::Use);
    clear_control(ControlSlot::Cancel);
}

}  // namespace zyr
