/*
 * Lets an author inspect and change the running game: a modal screen edits the words of an array,
 * and two overlays are drawn over the map. The array editor runs its own frame loop, in which one
 * function takes the keys and another draws, until Esc. The overlays do one frame's work per call
 * and leave the looping to their caller. The tag overlay shares one cursor across calls, kept at
 * file level.
 */
#include "world/debugtools.h"

#include <fmt/core.h>

#include <cstdint>
#include <string>

#include "foundation/textformat.h"
#include "gamedata/tagstore.h"
#include "graphics/input/keyboard.h"
#include "graphics/pacing.h"
#include "graphics/pages.h"
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "state/currentmap.h"
#include "state/tags.h"
#include "ui/boxes.h"
#include "ui/entry.h"
#include "ui/frameloop.h"
#include "ui/listcursor.h"
#include "ui/listdraw.h"
#include "world/mapgeometry.h"

namespace zyr {
namespace {

constexpr int LineHeight = 10;

// The hexadecimal digit of each bit.
constexpr Key BitKeys[] = {Key::Digit0, Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Digit5,
                           Key::Digit6, Key::Digit7, Key::Digit8, Key::Digit9, Key::A,      Key::B,
                           Key::C,      Key::D,      Key::E,      Key::F};

enum PatcherRow { IndexRow, ValueRow, BitsRow, PatcherRowCount };

// The overlay's cursor stays where it was from one showing to the next, and from game to game.
constexpr MenuState TopOfTagList{.last = 1999, .size = 6};
// Lives outside tagdisplay because that function is called anew for each frame.
MenuState tag_list = TopOfTagList;

// `array` is a view, so each edit changes the caller's words at once and there is nothing to
// cancel. It must not be empty, since both update and draw read the element at `index`.
struct Patcher {
    std::span<int> array;
    std::string_view name;
    int index = 0;
    MenuState rows{.last = BitsRow, .size = BitsRow};
};

// Flips bits rather than setting them: with the word at 5, key 1 gives 7, and pressing it again
// gives 5.
void toggle_typed_bits(int& word) {
    for (int bit = 0; bit < std::ssize(BitKeys); ++bit) {
        if (key_pressed(BitKeys[bit])) word ^= 1 << bit;
    }
}

bool update(Patcher& patcher) {
    if (key_pressed(Key::Esc)) return false;
    patcher.rows.tog ^= 1;
    usemenu(patcher.rows);
    // Taken before the index can change below. That is harmless, as the row that changes the index
    // does not use the word.
    int& word = patcher.array[patcher.index];
    switch (patcher.rows.pt) {
        // The limits keep `index` valid for the next draw.
        case IndexRow: intgrabber(patcher.index, 0, static_cast<int>(patcher.array.size()) - 1); break;
        case ValueRow: intgrabber(word, INT16_MIN, INT16_MAX); break;
        default: toggle_typed_bits(word); break;
    }
    return true;
}

void draw(const Patcher& patcher, int page) {
    const int word = patcher.array[patcher.index];
    std::string rows[] = {fmt::format("{}({})", patcher.name, patcher.index), fmt::format("value = {}", word), ""};
    // Bit 0 comes first, so the string reads from low to high: 5 shows as 1010 and then twelve
    // zeros. This matches the digits printed below, which name the key for each bit.
    for (int bit = 0; bit < std::ssize(BitKeys); ++bit) rows[BitsRow] += (word >> bit & 1) != 0 ? '1' : '0';

    clearpage(page);
    edgeprint("DEBUG MODE", 120, 50, uilook[UiColor::Text], page);
    centerbox(160, 100, 140, 60, 1, page);
    for (int row = 0; row < PatcherRowCount; ++row) {
        const int color = menu_row_color(row == patcher.rows.pt, false, patcher.rows.tog);
        edgeprint(rows[row], xstring(rows[row], 160), 80 + row * LineHeight, color, page);
    }
    // Sixteen characters of 8 pixels centred on 160 start at 96, right under the bits.
    edgeprint("0123456789ABCDEF", 96, 110, uilook[UiColor::SelectedDisabled], page);
}

void use_tag_keys(MenuState& list) {
    if (!key_held(Key::Ctrl)) {
        // The keypad is tried only if the first pair moved nothing, so the cursor moves once at
        // most per call.
        if (!usemenu(list, Key::Minus, Key::Equals)) usemenu(list, Key::KeypadMinus, Key::KeypadPlus);
        return;
    }
    const bool clear = key_pressed(Key::KeypadMinus) || key_pressed(Key::Minus);
    const bool set = key_pressed(Key::KeypadPlus) || key_pressed(Key::Equals);
    if (!clear && !set) return;
    // If keys for both are pressed, setting wins.
    settag(list.pt, set);
    tag_updates();
}

// Up to three characters, a pixel closer together than usual so that they fit a tile.
void print_narrow(const std::string& text, XYPair at, UiColor color) {
    constexpr int Advance = 7;
    for (int index = 0; index < 3 && index < std::ssize(text); ++index) {
        edgeprint(text.substr(index, 1), at.x + index * Advance, at.y, uilook[color], dpage);
    }
}

}  // namespace

void patcharray(std::span<int> array, std::string_view name) {
    Patcher patcher{array, name};
    FrameLoop(Paging::Flip, speedcontrol).run([&] { return update(patcher); }, [&](int page) { draw(patcher, page); });
}

void tagdisplay() {
    // Keys come before drawing, so a change shows in the same frame.
    use_tag_keys(tag_list);

    // `size` is one less than the number of rows shown: 6 gives rows 0 to 6, hence 70 pixels of
    // height.
    fuzzyrect(0, 0, 208, (tag_list.size + 1) * LineHeight, uilook[UiColor::Outline], dpage);
    for (int tag = tag_list.top; tag <= tag_list.top + tag_list.size; ++tag) {
        const std::string line = fmt::format("{}  {}", tag, tag <= NeverTag ? "Reserved Tag" : load_tag_name(tag));
        const UiColor color = istag(tag, false) ? UiColor::Highlight : UiColor::DisabledItem;
        edgeprint(line, 16, (tag - tag_list.top) * LineHeight, uilook[color], dpage);
    }
    edgeprint("->", 0, (tag_list.pt - tag_list.top) * LineHeight, uilook[UiColor::Text], dpage);
}

void reset_tag_display() {
    tag_list = TopOfTagList;
}

void npc_debug_display() {
    for (int slot = 0; slot < NPCSlotCount; ++slot) {
        const NPCInst& npc = state::npc[slot];
        if (npc.id == 0) continue;
        const XYPair at = framewalkabout(npc.pos() + XYPair{0, state::gmap[GMap::FootOffset]});
        // The upper label is the NPC's definition, with a minus sign if it is not visible. The
        // lower one is its slot counted from 1, so slot 0 reads 1.
        print_narrow(fmt::format("{}{}", npc.visible() ? "" : "-", npc.definition()), at + XYPair{0, 4}, UiColor::Text);
        print_narrow(std::to_string(slot + 1), at + XYPair{0, 12}, UiColor::Description);
    }
}

}  // namespace zyr
