/*
 * Builds the slice tree of a text box and updates it as frames are drawn. init_text_box_slices()
 * puts the panel, with its lines and portrait, and the choices under one container. drawsay() then
 * reveals a line at a time and recolours the choices. It finds the slices by their lookup codes
 * each time, so one that has been freed is passed over while txt.show_lines still advances.
 */
#include "world/textboxslices.h"

#include "foundation/util.h"
#include "gamedata/heroes.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "party/roster.h"
#include "state/partytables.h"
#include "state/sounds.h"
#include "ui/listdraw.h"
#include "ui/slices/gameslices.h"
#include "ui/slices/lookupcodes.h"
#include "ui/slices/rectangleslice.h"
#include "ui/slices/spriteslice.h"
#include "ui/slices/textslice.h"

namespace zyr {
namespace {

using state::txt;

constexpr int OffsetStep = 4;  // The pixels in a step of a box's offset and shrink.
constexpr int LastLine = TextBoxLineCount - 1;
constexpr int ChoiceCodes[] = {lookupcode::TextboxChoice0, lookupcode::TextboxChoice1};

bool choice_flash = false;  // Turns with each frame that is drawn, whichever box is showing.

struct Portrait {
    // Negative means no portrait, and both users of portrait_of() test for it.
    int picture = -1;
    int palette = DefaultPalette;
};

Portrait portrait_in_slot(int slot) {
    if (!slot_occupied(slot)) return {};
    // The party table stores a hero's number plus one: an entry of 3 loads hero 2. The test above
    // keeps an empty slot from being looked up.
    const HeroDef hero = loadherodata(state::hero[slot] - 1);
    return {hero.portrait, hero.portrait_pal};
}

Portrait portrait_of(const TextBox& box) {
    switch (box.portrait_type) {
        case PortraitType::Fixed: return {box.portrait_id, box.portrait_pal};
        case PortraitType::HeroByRank: return portrait_in_slot(partybyrank(box.portrait_id));
        case PortraitType::HeroBySlot: return portrait_in_slot(box.portrait_id);
        default: return {};
    }
}

// A rectangle in the box's style, or for no fill just the room for one.
Slice* add_panel(Slice* parent, const TextBox& box, std::optional<RectTransType> fill) {
    // Either kind of slice can be sized, placed and given children, so callers need not know
    // whether the box is visible.
    if (!fill) return newsliceoftype(SliceType::Container, parent);
    Slice* panel = newsliceoftype(SliceType::Rectangle, parent);
    changerectangleslice(panel, {.style = bound(box.boxstyle, 0, BoxStyleCount - 1), .translucent = fill});
    return panel;
}

Slice* add_outlined_text(Slice* parent, int code, const std::string& text, int color) {
    Slice* slice = newsliceoftype(SliceType::Text, parent, code);
    changetextslice(slice, {.s = text, .col = color, .outline = true, .wrap = false});
    return slice;
}

void add_lines(Slice* panel, const TextBox& box) {
    Slice* inside = newsliceoftype(SliceType::Container, panel);
    inside->fill = true;
    inside->set_padding(4, 3);

    std::string lines;
    // The lines are joined into one text slice, so that a single line_limit can reveal them from
    // the top.
    for (const std::string& line : box.text) lines += line + '\n';
    // A colour outside 1 to 255 falls back to the ordinary text colour.
    const int color = in_bound(box.textcolor, 1, 255) ? box.textcolor : uilook[UiColor::Text];
    Slice* text = add_outlined_text(inside, lookupcode::TextboxText, lines, color);
    text->fill = true;
    // Holds only until the first reveal_line(), which sets the limit to 1.
    text->data<TextSliceData>()->line_limit = -1;
}

void add_portrait(Slice* panel, const TextBox& box) {
    const Portrait portrait = portrait_of(box);
    if (portrait.picture < 0) return;
    // Without a box of its own the portrait still gets a container, so size and position are set
    // the same way.
    Slice* frame = add_panel(panel, box, box.portrait_box ? std::optional(RectTransType::Fuzzy) : std::nullopt);
    frame->set_size(sprite_sizes[SpriteKind::Portrait].size);
    frame->set_pos(box.portrait_pos);
    changespriteslice(newsliceoftype(SliceType::Sprite, frame, lookupcode::TextboxPortrait),
                      {.spritetype = SpriteKind::Portrait, .record = portrait.picture, .pal = portrait.palette});
}

// From the middle of the screen: below the box, or at the top when that would be too low.
int choice_offset(const TextBox& box) {
    const int below = (box.vertical_offset - box.shrink) * OffsetStep;
    // An offset of 10 with a shrink of 2 gives 8 * 4 = 32 and a result of 44. An offset of 20
    // without shrink gives 80, which is over 60, so the result is -80 + 12 = -68, above the
    // middle.
    return (below > 60 ? -80 : below) + 12;
}

void add_choice(Slice* parent, const TextBox& box) {
    Slice* panel = add_panel(parent, box, RectTransType::Opaque);
    panel->set_anchor(SliceEdge::Center, SliceEdge::Center);
    panel->set_align(SliceEdge::Center, SliceEdge::Center);
    // As wide as the longer choice, with 10 pixels to spare.
    panel->set_size({GlyphSize * static_cast<int>(large(box.choice[0].size(), box.choice[1].size())) + 10, 24});
    panel->y = choice_offset(box);

    for (int choice = 0; choice < std::ssize(ChoiceCodes); ++choice) {
        Slice* text = add_outlined_text(panel, ChoiceCodes[choice], box.choice[choice], uilook[UiColor::MenuItem]);
        text->anchorhoriz = text->alignhoriz = SliceEdge::Center;
        text->y = 2 + choice * TextSliceLineHeight;
    }
}

// Returns null when the whole tree or just this slice is gone, and callers then leave the text
// alone.
TextSliceData* find_text(int code) {
    Slice* slice = txt.sl != nullptr ? lookupslice(code, txt.sl) : nullptr;
    return slice != nullptr ? slice->data<TextSliceData>() : nullptr;
}

void reveal_line() {
    ++txt.show_lines;
    // The first line appears silently, and so do blank ones.
    if (txt.show_lines > 1 && !trim(txt.box.text[txt.show_lines]).empty()) menusound(Gen::TextBoxSound);
    txt.fully_shown = txt.show_lines == LastLine;
    // Progress is counted before the slice is looked up, so the box becomes fully shown even
    // without its text. At the end the limit becomes 0, which lifts it: with eight lines, the
    // seventh call shows all that remains.
    if (TextSliceData* text = find_text(lookupcode::TextboxText))
        text->line_limit = txt.fully_shown ? 0 : txt.show_lines;
}

void color_choices(bool tog) {
    TextSliceData* first = find_text(ChoiceCodes[0]);
    TextSliceData* second = find_text(ChoiceCodes[1]);
    if (first == nullptr || second == nullptr) return;
    first->col = menu_row_color(txt.choice_cursor == 0, false, tog);
    second->col = menu_row_color(txt.choice_cursor == 1, false, tog);
}

}  // namespace

void load_text_box_portrait(const TextBox& box, GraphicPair& portrait) {
    // Unloaded even if the new box has no portrait, so that the one from the box before does not
    // stay.
    unload_sprite_and_pal(portrait);
    const Portrait chosen = portrait_of(box);
    if (chosen.picture >= 0) load_sprite_and_pal(portrait, SpriteKind::Portrait, chosen.picture, chosen.palette);
}

void init_text_box_slices(TextBoxState& text_box) {
    const TextBox& box = text_box.box;
    // A box that follows another reuses the same state, so the old tree is removed before its
    // pointer is overwritten.
    if (text_box.sl != nullptr) deleteslice(text_box.sl);
    text_box.sl = newsliceoftype(SliceType::Container, state::slicetable.textbox);
    text_box.sl->fill = true;

    const RectTransType fill = box.opaque ? RectTransType::Opaque : RectTransType::Fuzzy;
    Slice* panel = add_panel(text_box.sl, box, box.no_box ? std::nullopt : std::optional(fill));
    // The offset counts in steps of 4 pixels from a margin of 4: an offset of 3 puts the panel at
    // y = 16.
    panel->set_pos({4, 4 + box.vertical_offset * OffsetStep});
    panel->set_size({312, get_text_box_height(box)});

    add_lines(panel, box);
    add_portrait(panel, box);
    // The choices hang from the container and not from the panel, because they are placed from the
    // middle of the whole area and not of the box.
    if (box.choice_enabled) add_choice(text_box.sl, box);
}

void drawsay() {
    choice_flash = !choice_flash;
    // One line for each drawn frame. Stopping at LastLine also keeps reveal_line() from indexing
    // past the end of the text.
    if (txt.show_lines < LastLine) reveal_line();
    if (txt.box.choice_enabled) color_choices(choice_flash);
}

void reset_choice_flash() {
    // The flash outlives the boxes, so this gives it a known start: the next drawsay() turns it to
    // true.
    choice_flash = false;
}

}  // namespace zyr
