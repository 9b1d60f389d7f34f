/*
 * Runs the property editor of one slice over a preview of its tree. Each frame takes the keys,
 * rebuilds the rows if the previous frame changed something, moves the cursor and passes the rule
 * of the current row on. The rule's pointer selects the `grab` overload that edits the field in
 * place, and its group decides which screen Enter or Space opens and what must be brought into
 * line after a change. Edits act on the slice at once, so leaving with Esc keeps them.
 */
#include "ui/slices/editor/detail.h"

#include <fmt/core.h>

#include <algorithm>

#include "graphics/input/keyboard.h"
#include "graphics/pages.h"
#include "ui/entry.h"
#include "ui/frameloop.h"
#include "ui/popups.h"
#include "ui/prompts.h"
#include "ui/slices/editor/preview.h"
#include "ui/slices/spriteslice.h"
#include "ui/slices/textslice.h"

namespace zyr {
namespace {

constexpr int VisibleRows = 23;
constexpr int FastStep = 10;

int remember_pt = 0;  // The cursor row carries over from one slice to the next.

// A value that a script or a file put out of range stays so until it is edited.
bool grab_number(int& number, int lower, int upper) {
    return intgrabber(number, lower, upper, Key::Left, Key::Right, {.autoclamp = false});
}

// For rows without a field to edit directly. `std::visit` needs an overload for this alternative
// too.
bool grab(std::monostate /*field*/, const EditRule& /*rule*/) {
    return false;
}

bool grab(bool* flag, const EditRule& rule) {
    // The flag becomes -1 or 0 so that it can be stepped like a number. Enter then inverts the
    // result: a set flag gives -1, and true != true stores false. A step and a flip in one frame
    // may cancel out, yet still count as a change.
    int number = *flag ? -1 : 0;
    const bool stepped = intgrabber(number, rule.lower, rule.upper);
    const bool flipped = enter_or_space();
    *flag = (number != 0) != flipped;
    return stepped || flipped;
}

bool grab(std::string* text, const EditRule& rule) {
    // `rule.upper` limits the length typed on the row itself. Enter opens the larger editor
    // instead, and coming back counts as a change even if the text is the same.
    if (!key_pressed(Key::Enter)) return strgrabber(*text, rule.upper);
    *text = multiline_string_editor(*text, "sliceedit_text_multiline");
    return true;
}

// Serves the fields that convert to and from int. For `bool*` and `std::string*` the plain
// overloads above win over the template.
template <typename Number>
bool grab(Number* field, const EditRule& rule) {
    int number = static_cast<int>(*field);
    const bool changed = grab_number(number, rule.lower, rule.upper);
    *field = static_cast<Number>(number);
    return changed;
}

bool switch_type(Slice& slice) {
    std::optional<SliceType> new_type;
    int index = editable_type_index(slice.slicetype);
    if (grab_number(index, 0, std::ssize(EditableSliceTypes) - 1)) new_type = EditableSliceTypes[index];
    if (enter_or_space()) {
        // The browser starts on the type just stepped to, if any. The slice itself is replaced
        // once, below, after both ways of choosing.
        if (const auto picked = slice_edit_detail_browse_slicetype(new_type.value_or(slice.slicetype))) {
            new_type = picked;
        }
    }
    if (new_type) replaceslicetype(&slice, *new_type);
    return new_type.has_value();
}

// False when the row has no screen to open.
bool open_picker(const EditRule& rule, Slice& slice, Slice& root, LookupNames& slicelookup) {
    if (rule.group.pick_position) {
        slice_editor_xy(slice.x, slice.y, slice, root);
    } else if (rule.group.pick_size) {
        slice_editor_xy(slice.width, slice.height, slice, root);
    } else if (rule.group.pick_color) {
        // A rule with `pick_color` must point to an int, or `std::get` throws. Cancelling returns
        // the old colour, so the assignment does no harm.
        int& color = *std::get<int*>(rule.dataptr);
        color = color_browser_256(color);
    } else if (rule.group.pick_lookup) {
        slice.lookup = edit_slice_lookup_codes(slicelookup, slice.lookup);
    } else {
        return false;
    }
    return true;
}

void follow_up_change(const EditGroup& group, Slice& slice) {
    if (auto* sprite = slice.data<SpriteSliceData>(); sprite && group.reload_sprite) {
        // The kind is set before the limits are applied, as they depend on the new sprite type.
        // With a highest record of -1 the limit becomes 0, and with 2 frames a frame of 3 becomes
        // 1.
        set_sprite_kind(*sprite, sprite->spritetype);
        sprite->record = std::min(sprite->record, std::max(highest_sprite_record(sprite->spritetype), 0));
        sprite->frame = std::min(sprite->frame, sprite_sizes[sprite->spritetype].frames - 1);
    }
    if (auto* box = slice.data<RectangleSliceData>()) {
        if (group.drop_style) box->style = NoBoxStyle;
        if (group.drop_style || group.reload_style) box->style_loaded = false;
    }
    if (slice.slicetype == SliceType::Text) updatetextslice(&slice);
}

struct DetailScreen {
    Slice& slice;
    SliceEditState& ses;
    Slice& root;
    LookupNames& slicelookup;
    MenuState list{.pt = remember_pt, .size = VisibleRows - 1};
    // Built from the members above, which are initialised in order of declaration, so it must stay
    // below them.
    PropertyRows rows = slice_edit_detail_refresh(list, slice, slicelookup);
};

bool update(DetailScreen& screen) {
    MenuState& list = screen.list;
    if (key_pressed(Key::Esc)) return false;
    if (key_pressed(Key::F1)) show_help(fmt::format("sliceedit_{}", screen.rows.rules[list.pt].helpkey));
    if (key_pressed(Key::F4)) screen.ses.hide_menu = !screen.ses.hide_menu;
    // Rebuilding comes before the cursor moves and before a rule is used, so both go by the slice
    // as the last change left it.
    if (list.need_update) screen.rows = slice_edit_detail_refresh(list, screen.slice, screen.slicelookup);
    usemenu(list);
    // Row 0 is the way out, so Enter or Space there closes the screen.
    if (list.pt == 0 && enter_or_space()) return false;
    list.need_update =
        slice_edit_detail_keys(screen.rows.rules[list.pt], screen.slice, screen.root, screen.slicelookup);
    return true;
}

// Used for sizes as well as positions: Right widens and Up shortens. Held keys are tested
// separately, so two arrows move diagonally. Esc ends it just as Enter does and undoes nothing.
bool nudge(int& x, int& y) {
    if (key_pressed(Key::Esc) || enter_or_space()) return false;
    const int step = key_held(Key::Shift) ? FastStep : 1;
    if (key_held(Key::Up)) y -= step;
    if (key_held(Key::Right)) x += step;
    if (key_held(Key::Down)) y += step;
    if (key_held(Key::Left)) x -= step;
    return true;
}

}  // namespace

void slice_edit_detail(Slice* slice, SliceEditState& ses, Slice& root, LookupNames& slicelookup) {
    if (!slice) return;
    DetailScreen screen{*slice, ses, root, slicelookup};
    const FrameLoop loop(OpeningKeys::Keep);
    for (loop.begin_frame(); update(screen); loop.begin_frame()) {
        draw_slice_preview(root, slice, loop.page());
        // Hiding the menu only stops it being drawn. The keys still move the cursor and edit the
        // current row.
        if (!ses.hide_menu) standardmenu(screen.rows.captions, screen.list, 0, 0, loop.page(), OverlaidList);
        loop.show();
        loop.wait();
        fit_preview_to_window(root);
    }
    remember_pt = screen.list.pt;
}

void reset_slice_edit_detail_row() {
    remember_pt = 0;
}

bool slice_edit_detail_keys(const EditRule& rule, Slice& slice, Slice& root, LookupNames& slicelookup) {
    // The field, the type and the pickers each look at the keys in turn. An Enter that flips a
    // flag also reaches `open_picker`, which returns false unless the group has one of its flags.
    bool changed = std::visit([&](auto field) { return grab(field, rule); }, rule.dataptr);
    if (rule.group.pick_type && switch_type(slice)) changed = true;
    if (enter_or_space() && open_picker(rule, slice, root, slicelookup)) changed = true;
    if (changed) follow_up_change(rule.group, slice);
    return changed;
}

void slice_editor_xy(int& x, int& y, const Slice& focus, Slice& root) {
    const auto draw = [&](int page) {
        // The callers above pass fields of `focus` itself as `x` and `y`, so the preview follows
        // each step.
        draw_slice_preview(root, &focus, page);
        draw_slice_editor_hint("Arrow keys to edit, SHIFT for speed", page);
    };
    FrameLoop(OpeningKeys::Keep).run([&] { return nudge(x, y); }, draw);
}

std::optional<SliceType> slice_edit_detail_browse_slicetype(SliceType current) {
    std::vector<std::string> names;
    names.reserve(EditableSliceTypes.size());
    for (SliceType type : EditableSliceTypes) names.emplace_back(slicetypename(type));
    // A type that isn't offered has index -1, which would be no row, so the cursor starts on the
    // first.
    MenuState list{.pt = std::max(editable_type_index(current), 0),
                   .last = static_cast<int>(names.size()) - 1,
                   .size = VisibleRows - 1};
    std::optional<SliceType> picked;
    const auto choose = [&] {
        if (key_pressed(Key::Esc)) return false;
        if (key_pressed(Key::F1)) show_help("slicedit_browse_slicetype");  // Help files are named with this spelling.
        usemenu(list);
        if (enter_or_space()) picked = EditableSliceTypes[list.pt];
        // A pick ends the loop, and Esc ends it with `picked` still empty, which the caller sees
        // as cancelled.
        return !picked;
    };
    const auto draw = [&](int page) {
        clearpage(page);
        standardmenu(names, list, 0, 0, page);
    };
    FrameLoop(OpeningKeys::Keep).run(choose, draw);
    return picked;
}

}  // namespace zyr
