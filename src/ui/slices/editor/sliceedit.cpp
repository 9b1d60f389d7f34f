/*
 * Runs the slice editor's main screen as a frame loop: update() handles the keys, draw() shows the
 * tree with the list over it, and the Next value tells run() how to finish the frame. Edits set
 * need_update, directly or through seek(), and the next update() rebuilds the rows before it reads
 * them. Until then the handles can be out of date. During editing the root sits at the corner and
 * has the window's size; its own position and size are put back at the end.
 */
#include "ui/slices/editor/sliceedit.h"

#include <fmt/core.h>

#include <utility>

#include "graphics/input/keyboard.h"
#include "graphics/pages.h"
#include "ui/entry.h"
#include "ui/errorscreen.h"
#include "ui/frameloop.h"
#include "ui/popups.h"
#include "ui/prompts.h"
#include "ui/slices/drawing.h"
#include "ui/slices/editor/collections.h"
#include "ui/slices/editor/detail.h"
#include "ui/slices/editor/preview.h"
#include "ui/slices/editor/treelist.h"
#include "ui/slices/sorting.h"

namespace zyr {
namespace {

constexpr int VisibleRows = 22;
constexpr int HighestCollection = 32767;

// What is left to do in a frame after some of its keys have been handled.
enum class Next { Draw, Wait, Frame, Leave };

struct TreeScreen {
    SliceEditState& ses;
    // A reference to the caller's pointer, because a switch of collection puts another tree in it.
    Slice*& edslice;
    LookupNames slicelookup = load_slice_lookup_names();
    // The size is one less than the number of rows shown. need_update starts as true because rows
    // is still empty, and cursor_slice() would index past its end.
    MenuState list{.size = VisibleRows - 1, .need_update = true};
    TreeRows rows;
    const Slice* cursor_seek = nullptr;

    Slice* cursor_slice() const { return rows.handles[list.pt]; }

    void rebuild_rows() {
        // The sought slice is used up here; if it were kept, it would pull the cursor back at
        // every later rebuild.
        rows = slice_editor_refresh(ses, list, *edslice, std::exchange(cursor_seek, nullptr), slicelookup);
    }

    // Has the rows built again in the next frame, with the cursor on `slice` if that has a row.
    void seek(const Slice* slice) {
        cursor_seek = slice;
        list.need_update = true;
    }
};

// The world holds pointers to protected slices, and finds those with negative codes.
bool holds_engine_slice(Slice& top) {
    for (SliceWalk walk{&top}; walk; walk.next()) {
        if (walk->protect || walk->lookup < 0) return true;
    }
    return false;
}

Next delete_slice(TreeScreen& screen, Slice* slice) {
    if (holds_engine_slice(*slice)) {
        notification("Can't delete special slices!");
        return Next::Frame;
    }
    if (yesno(fmt::format("Delete this {} slice?", slicetypename(slice)), false, false)) {
        deleteslice(slice);
        // The handles still include the freed slice, and this same frame goes on to outline the
        // slice at the cursor, so the rows cannot wait for the next update().
        screen.rebuild_rows();
        screen.list.need_update = true;
    }
    return Next::Draw;
}

void add_slice(TreeScreen& screen) {
    const std::optional<SliceType> type = slice_edit_detail_browse_slicetype();
    if (!type) return;
    // On a slice's row, the new slice goes in before that slice and takes over its row number, so
    // the cursor ends up on the new one. On the rows above, it becomes a child of the root and has
    // to be sought.
    if (screen.list.pt > screen.ses.last_non_slice) {
        insertslicebefore(screen.cursor_slice(), newsliceoftype(*type, nullptr));
        screen.list.need_update = true;
    } else {
        screen.seek(newsliceoftype(*type, screen.edslice));
    }
}

void export_tree(Slice& edslice) {
    const std::string name = inputfilename("Export slice collection", ".slice", "", "input_filename_export_slices");
    if (!name.empty()) export_slices(edslice, name + ".slice");
}

void move_with_arrows(TreeScreen& screen, Slice& slice) {
    if (key_pressed(Key::Up)) {
        swapsiblingslices(&slice, slice.prevsibling);
        screen.seek(&slice);
    }
    if (key_pressed(Key::Down) && screen.list.pt < screen.list.last) {
        swapsiblingslices(&slice, slice.nextsibling);
        screen.seek(&slice);
    }
    if (key_pressed(Key::Right)) {
        sliceadoptsister(slice);
        screen.seek(&slice);
    }
    // A direct child of the root would move out beside the root, and so out of the edited tree.
    if (key_pressed(Key::Left) && slice.parent != screen.edslice) {
        sliceadoptniece(slice);
        screen.seek(&slice);
    }
}

Next handle_ctrl_keys(TreeScreen& screen, Slice& slice) {
    if (key_pressed(Key::C)) {
        if (is_special_slice(slice)) {
            notification("Can't copy special slices!");
            return Next::Frame;
        }
        slice_editor_copy(screen.ses, slice);
    }
    if (key_pressed(Key::V)) {
        slice_editor_paste(screen.ses, slice);
        screen.list.need_update = true;
    }
    // Seeking null leaves the cursor where it is, and so does seeking the root, which has no row.
    if (key_pressed(Key::Up)) screen.seek(slice.prevsibling);
    if (key_pressed(Key::Down)) screen.seek(slice.nextsibling);
    if (key_pressed(Key::Left)) screen.seek(slice.parent);
    if (key_pressed(Key::Right)) screen.seek(slice.firstchild);
    return Next::Draw;
}

Next handle_slice_keys(TreeScreen& screen, Slice& slice) {
    // Returns at once, since the slice may have been freed.
    if (key_pressed(Key::Delete)) return delete_slice(screen, &slice);
    if (key_pressed(Key::F)) {
        slice_editor(&slice);
        screen.seek(&slice);  // The rows below may be of slices that are gone now.
    }
    if (key_held(Key::Shift)) {
        move_with_arrows(screen, slice);
    } else if (key_held(Key::Ctrl)) {
        return handle_ctrl_keys(screen, slice);
    } else if (key_pressed(Key::Left)) {
        screen.seek(slice.parent);
    }
    return Next::Draw;
}

bool switch_collection_on_keys(TreeScreen& screen) {
    if (!screen.ses.use_index || screen.list.pt != CollectionRow) return false;
    int number = screen.ses.collection_number;
    if (!intgrabber(number, 0, HighestCollection)) return false;
    switch_collection(screen.ses, screen.edslice, number);
    screen.list.need_update = true;
    return true;
}

Next update(TreeScreen& screen) {
    SliceEditState& ses = screen.ses;
    // With the menu hidden, Esc only brings it back; with the menu shown, Esc leaves.
    if (key_pressed(Key::Esc) && !std::exchange(ses.hide_menu, false)) return Next::Leave;
    if (key_pressed(Key::F1)) show_help("sliceedit_game");
    if (key_pressed(Key::F4)) ses.hide_menu = !ses.hide_menu;
    fit_preview_to_window(*screen.edslice);
    if (std::exchange(screen.list.need_update, false)) screen.rebuild_rows();

    if (enter_or_space()) {
        if (screen.list.pt == 0) return Next::Leave;
        slice_edit_detail(screen.cursor_slice(), ses, *screen.edslice, screen.slicelookup);
        screen.seek(screen.cursor_slice());
    }
    // The rows still describe the previous tree, so the frame ends before anything else reads or
    // draws them.
    if (switch_collection_on_keys(screen)) return Next::Wait;
    if (key_pressed(Key::F2)) export_tree(*screen.edslice);
    if (key_pressed(Key::Equals) || key_pressed(Key::KeypadPlus)) add_slice(screen);
    Slice* slice = screen.cursor_slice();
    const Next next = slice ? handle_slice_keys(screen, *slice) : Next::Draw;
    // While a rebuild is pending, the cursor and its limits belong to the old rows, so the menu
    // keys are left alone.
    if (next == Next::Draw && !screen.list.need_update) usemenu(screen.list);
    return next;
}

void draw(const TreeScreen& screen, int page) {
    draw_slice_preview(*screen.edslice, screen.cursor_slice(), page);
    if (screen.ses.hide_menu) return;
    standardmenu(screen.rows.captions, screen.list, 0, 0, page, OverlaidList);
    draw_slice_editor_hint("+ to add a slice. SHIFT+arrows to sort", page);
}

void run(TreeScreen& screen) {
    drawslice(screen.edslice, dpage);  // The first captions need the screen positions.
    const FrameLoop loop;
    while (true) {
        loop.begin_frame();
        const Next next = update(screen);
        if (next == Next::Leave) return;
        if (next == Next::Draw) {
            draw(screen, loop.page());
            loop.show();
        }
        // Next::Frame goes straight on to the next frame, while Next::Wait skips only the drawing.
        if (next != Next::Frame) loop.wait();
    }
}

}  // namespace

void slice_editor(Slice* edslice) {
    SliceEditState ses;
    slice_editor(ses, edslice, false);
}

void slice_editor() {
    SliceEditState ses;
    // Held as a raw pointer because a switch of collection frees the tree and stores another one
    // here. What is saved and deleted below is thus the collection that was open last, and by then
    // the editor has put back the root's position and size.
    Slice* collection = open_first_collection(ses).release();
    slice_editor(ses, collection, true);
    save_current_collection(ses, *collection);
    deleteslice(collection);
}

void slice_editor(SliceEditState& ses, Slice*& edslice, bool use_index) {
    ses.use_index = use_index;
    ses.saved_pos = edslice->pos();
    ses.saved_size = edslice->size();
    edslice->set_pos({});
    TreeScreen screen{ses, edslice};
    run(screen);
    edslice->set_pos(ses.saved_pos);
    edslice->set_size(ses.saved_size);
    ses.clipboard.reset();
}

}  // namespace zyr
