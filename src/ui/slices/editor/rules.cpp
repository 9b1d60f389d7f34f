/*
 * Builds the property editor's rows for one slice: a caption with the current value, and a rule
 * with a pointer to the field, its limits and its side effects. slice_edit_detail_refresh adds
 * three blocks, of which the first and last serve every type and the middle one is chosen by the
 * type of the slice's data. Some rows exist only for certain values of other fields, so a change
 * can call for the rows to be built again.
 */
#include "ui/slices/editor/rules.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "foundation/textformat.h"
#include "foundation/util.h"
#include "gamedata/general.h"
#include "graphics/uilook.h"
#include "ui/slices/spriteslice.h"

namespace zyr {
namespace {

constexpr std::array HorizCaptions{"Left", "Center", "Right"};
constexpr std::array VertCaptions{"Top", "Center", "Bottom"};
constexpr std::array TransCaptions{"Solid", "Fuzzy", "Hollow"};
constexpr std::array AutoSortCaptions{"None", "Custom", "by Y", "by top edge", "by center Y", "by bottom edge"};

struct Range {
    int lower;
    int upper;
};

constexpr Range Offsets{-9999, 9999};
constexpr Range Sizes{0, 9999};
constexpr Range Colors{0, 255};
constexpr Range Percentages{0, 99};
constexpr Range CellCounts{0, 99};
constexpr Range AnyNumber{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
constexpr Range TextLengths{0, 32767};

// The one place that adds to either vector, which keeps their indices equal. The rule stores the
// field's address and a view of helpkey, so the slice has to outlive the rows, and the keys are
// string literals.
void sliceed_rule(PropertyRows& rows, std::string caption, std::string_view helpkey, EditedField field, Range range,
                  EditGroup group = {}) {
    rows.captions.push_back(std::move(caption));
    rows.rules.push_back({field, range.lower, range.upper, group, helpkey});
}

// The empty field holds std::monostate, so there is no value to edit, but the row can still open a
// screen through its group.
void sliceed_rule_none(PropertyRows& rows, std::string caption, std::string_view helpkey, EditGroup group = {}) {
    sliceed_rule(rows, std::move(caption), helpkey, {}, {0, 0}, group);
}

void sliceed_rule_tog(PropertyRows& rows, const char* label, std::string_view helpkey, bool& flag,
                      EditGroup group = {}) {
    sliceed_rule(rows, label + yesorno(flag), helpkey, &flag, {-1, 0}, group);
}

void add_number(PropertyRows& rows, const std::string& label, std::string_view helpkey, int& number, Range range,
                EditGroup group = {}) {
    sliceed_rule(rows, label + std::to_string(number), helpkey, &number, range, group);
}

void add_color(PropertyRows& rows, const char* label, std::string_view helpkey, int& color) {
    sliceed_rule(rows, label + zero_default(color, "default"), helpkey, &color, Colors, {.pick_color = true});
}

// The enum's number picks the caption, and the count of captions sets the upper limit: three
// captions give 0 to 2. The captions must therefore follow the order of the enum's values, and a
// pointer to the enum must be one of the types in EditedField.
template <typename Enum, typename Captions>
void add_choice(PropertyRows& rows, const char* label, std::string_view helpkey, Enum& field,
                const Captions& captions) {
    const Range choices{0, static_cast<int>(captions.size()) - 1};
    sliceed_rule(rows, label + caption_or_int(to_int(field), captions), helpkey, &field, choices);
}

std::string border_caption(int border) {
    return border == BorderNone ? "None" : defaultint(border, "Line");
}

void add_type_rows(PropertyRows& rows, RectangleSliceData& box) {
    // The colors and the border ask for the style to be dropped, while the style row asks for it
    // to be reloaded. Translucency and fuzziness do neither.
    constexpr EditGroup OwnColor{.pick_color = true, .drop_style = true};
    sliceed_rule(rows, "Style: " + defaultint(box.style, "None"), "rect_style", &box.style,
                 {NoBoxStyle, BoxStyleCount - 1}, {.reload_style = true});
    sliceed_rule(rows, "Background color: " + defaultint(box.bgcol), "rect_bg", &box.bgcol, Colors, OwnColor);
    sliceed_rule(rows, "Foreground color: " + defaultint(box.fgcol), "rect_fg", &box.fgcol, Colors, OwnColor);
    sliceed_rule(rows, "Border: " + border_caption(box.border), "rect_border", &box.border,
                 {BorderNone, BoxStyleCount - 1}, {.drop_style = true});
    add_choice(rows, "Translucency: ", "rect_trans", box.translucent, TransCaptions);
    // Only a fuzzy box has this row, so a change of translucency can shift the rows below by one.
    if (box.translucent == RectTransType::Fuzzy) {
        sliceed_rule(rows, fmt::format("Fuzziness: {}%", box.fuzzfactor), "rect_fuzzfact", &box.fuzzfactor,
                     Percentages);
    }
}

void add_type_rows(PropertyRows& rows, TextSliceData& text) {
    sliceed_rule(rows, "Text: " + text.s, "text_text", &text.s, TextLengths);
    add_color(rows, "Color: ", "text_color", text.col);
    sliceed_rule_tog(rows, "Outline: ", "text_outline", text.outline);
    sliceed_rule_tog(rows, "Wrap: ", "text_wrap", text.wrap);
    add_color(rows, "Background Color: ", "text_bg", text.bgcol);
}

void add_type_rows(PropertyRows& rows, SpriteSliceData& sprite) {
    constexpr EditGroup Reload{.reload_sprite = true};
    // The kind sets the limits of other rows: one with 4 frames allows frames 0 to 3, and the
    // highest record number depends on the type too. The type is used as an index here, so it must
    // be a valid one.
    const SpriteSize& kind = sprite_sizes[sprite.spritetype];
    sliceed_rule(rows, fmt::format("Sprite Type: {}", kind.name), "sprite_type", &sprite.spritetype,
                 {to_int(SpriteKind::Hero), to_int(SpriteKind::Backdrop)}, Reload);
    add_number(rows, "Sprite Number: ", "sprite_rec", sprite.record, {0, highest_sprite_record(sprite.spritetype)},
               Reload);
    if (sprite.paletted) {
        sliceed_rule(rows, "Sprite Palette: " + defaultint(sprite.pal), "sprite_pal", &sprite.pal,
                     {DefaultPalette, state::gen[Gen::MaxPalette16]}, Reload);
    }
    // The frame, like the transparency below, changes without a reload of the sprite.
    add_number(rows, "Sprite Frame: ", "sprite_frame", sprite.frame, {0, kind.frames - 1});
    sliceed_rule_tog(rows, "Flip horiz.: ", "sprite_flip", sprite.fliphoriz, Reload);
    sliceed_rule_tog(rows, "Flip vert.: ", "sprite_flip", sprite.flipvert, Reload);
    sliceed_rule_tog(rows, "Transparent: ", "sprite_trans", sprite.trans);
}

void add_type_rows(PropertyRows& rows, GridSliceData& grid) {
    add_number(rows, "Rows: ", "grid_rows", grid.rows, CellCounts);
    add_number(rows, "Columns: ", "grid_cols", grid.cols, CellCounts);
    sliceed_rule_tog(rows, "Show Grid: ", "grid_show", grid.show);
}

void add_type_rows(PropertyRows& rows, EllipseSliceData& shape) {
    add_color(rows, "Border Color: ", "bordercol", shape.bordercol);
    add_color(rows, "Fill Color: ", "fillcol", shape.fillcol);
}

// The other types have no rows of their own.
void add_type_rows(PropertyRows& /*rows*/, const auto& /*data*/) {}

// The type and the code of the engine's own slices are shown but not edited.
void add_leading_rows(PropertyRows& rows, Slice& slice, const LookupNames& slicelookup) {
    // Code 0 counts as the author's, so a slice that has no code yet can be given one.
    const bool is_authors = slice.lookup >= 0;
    sliceed_rule_none(rows, "Previous Menu", "detail");
    sliceed_rule_none(rows, fmt::format("Slice type: {}", slicetypename(&slice)), "slicetype",
                      {.pick_type = is_authors});
    add_number(rows, "X: ", "pos", slice.x, Offsets, {.pick_position = true});
    add_number(rows, "Y: ", "pos", slice.y, Offsets, {.pick_position = true});
    add_number(rows, "Width: ", "size", slice.width, Sizes, {.pick_size = true});
    add_number(rows, "Height: ", "size", slice.height, Sizes, {.pick_size = true});
    // A negative code gets an empty field and no picker, which closes both ways of changing it.
    // The names always have element 0, so the upper limit is at least 0.
    sliceed_rule(rows, "Lookup code: " + slice_lookup_code_caption(slice.lookup, slicelookup), "lookup",
                 is_authors ? &slice.lookup : EditedField(), {0, static_cast<int>(slicelookup.size()) - 1},
                 {.pick_lookup = is_authors});
}

void add_trailing_rows(PropertyRows& rows, Slice& slice) {
    sliceed_rule_tog(rows, "Visible: ", "vis", slice.visible);
    sliceed_rule_tog(rows, "Fill Parent: ", "fill", slice.fill);
    sliceed_rule_tog(rows, "Clip Children: ", "clip", slice.clip);
    // Turning Fill Parent on takes these four rows away, and the padding rows move up into their
    // place.
    if (!slice.fill) {
        add_choice(rows, "Align horiz. with: ", "align", slice.alignhoriz, HorizCaptions);
        add_choice(rows, "Align vert. with: ", "align", slice.alignvert, VertCaptions);
        add_choice(rows, "Anchor horiz. on: ", "anchor", slice.anchorhoriz, HorizCaptions);
        add_choice(rows, "Anchor vert. on: ", "anchor", slice.anchorvert, VertCaptions);
    }
    add_number(rows, "Padding Top: ", "padding", slice.paddingtop, Offsets);
    add_number(rows, "Padding Right: ", "padding", slice.paddingright, Offsets);
    add_number(rows, "Padding Bottom: ", "padding", slice.paddingbottom, Offsets);
    add_number(rows, "Padding Left: ", "padding", slice.paddingleft, Offsets);
    for (std::size_t i = 0; i < slice.extra.size(); ++i) {
        add_number(rows, fmt::format("Extra Data {}: ", i), "extra", slice.extra[i], AnyNumber);
    }
    add_choice(rows, "Auto-sort children: ", "autosort", slice.autosort, AutoSortCaptions);
}

}  // namespace

PropertyRows slice_edit_detail_refresh(MenuState& list, Slice& slice, const LookupNames& slicelookup) {
    PropertyRows rows;
    add_leading_rows(rows, slice, slicelookup);
    // Overload resolution chooses the rows: an overload for the exact type wins over the generic
    // one. A new slice type without its own overload compiles and simply gets no middle rows.
    std::visit([&](auto& data) { add_type_rows(rows, data); }, slice.slicedata);
    add_trailing_rows(rows, slice);
    // The order matters, as pt is fitted to the new last row and then top to the new pt. If the
    // cursor is on the last row, 24, and one row goes, last becomes 23 and pt follows it. The
    // leading rows are always added, so last is never negative.
    list.last = std::ssize(rows.rules) - 1;
    list.pt = std::min(list.pt, list.last);
    list.top = std::min(list.top, list.pt);
    return rows;
}

}  // namespace zyr
