/*
 * Shows a text box as a small slice tree (root, margins, box, text) and animates it by moving the
 * root's y. Each frame starts from the saved copy of the screen, with the tree and a scrollbar
 * drawn over it. The text slice itself holds the scroll position and cursor, which the panel's
 * methods read and set.
 */
#include "ui/textpanel.h"

#include <algorithm>

#include "foundation/util.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "ui/entry.h"
#include "ui/listdraw.h"
#include "ui/slices/drawing.h"
#include "ui/slices/rectangleslice.h"
#include "ui/slices/textslice.h"

namespace zyr {
namespace {

constexpr int ViewingFrameMs = 17;
constexpr int EditingFrameMs = 30;
constexpr int DeadFrames = 25;
constexpr int SlideStep = 20;
constexpr int BoxPadding = 8;
constexpr int LongestText = 32767;

Slice* add_filling_slice(SliceType type, Slice* parent, int padding) {
    Slice* slice = newsliceoftype(type, parent);
    slice->fill = true;
    slice->set_padding(padding, padding);
    return slice;
}

}  // namespace

TextPanel::TextPanel(std::string_view text, const TextPanelLayout& layout)
    : layout_(layout),
      backdrop_(duplicatepage(vpage)),
      loop_(layout.paging, ViewingFrameMs),
      root_(new_detached_slice(SliceType::Root)),
      dead_frames_(DeadFrames) {
    // With fill on, layout would decide the root's place; the slide needs y to itself, starting
    // just below the screen.
    root_->fill = false;
    root_->y = ScreenHeight;
    Slice* margins = add_filling_slice(SliceType::Container, root_.get(), layout.margin);
    box_ = add_filling_slice(SliceType::Rectangle, margins, BoxPadding);
    text_ = add_filling_slice(SliceType::Text, box_, 0);
    changetextslice(text_, {.s = std::string(text), .wrap = true});
    text_data().line_limit = layout.lines;
}

void TextPanel::set_box_style(int boxstyle) {
    changerectangleslice(box_, {.style = boxstyle});
}

void TextPanel::scroll_to(int first_line) {
    // The inner maximum keeps the range valid for a text shorter than the panel. With 30 lines, 10
    // of them shown, the last first line is 20.
    text_data().first_line = bound(first_line, 0, std::max(0, line_count() - layout_.lines));
}

void TextPanel::start_editing() {
    text_data().show_insert = true;
    changerectangleslice(box_, {.bgcol = uilook[UiColor::Background], .border = 0});
    loop_.set_frame_ms(EditingFrameMs);
}

void TextPanel::edit() {
    // The width in characters has to match the wrapping of the text slice, so that the cursor's
    // line is the one drawn.
    cursor_line_ = stredit(text(), text_data().insert, LongestText, layout_.lines, text_->width / GlyphSize);
}

// Keeps a line of context above and below the cursor.
void TextPanel::follow_cursor() {
    scroll_to(bound(first_line(), cursor_line_ - layout_.lines + 2, cursor_line_ - 1));
}

void TextPanel::advance_and_draw(int page) {
    dead_frames_ = std::max(dead_frames_ - 1, 0);
    root_->y = std::max(root_->y - SlideStep, 0);
    draw(page);
}

void TextPanel::draw(int page) {
    copypage(backdrop_, page);
    drawslice(root_.get(), page);
    draw_fullscreen_scrollbar({.top = first_line(), .last = line_count() - 1, .size = layout_.scrollbar_size}, 0, page);
}

void TextPanel::slide_out() {
    loop_.set_frame_ms(ViewingFrameMs);
    const auto slide = [this] {
        root_->y += SlideStep;
        // The panel is still drawn at ScreenHeight, and the step after that ends the loop.
        return root_->y <= ScreenHeight;
    };
    loop_.run(slide, [this](int page) { draw(page); });
    // Leaves the page as it was before the panel.
    copypage(backdrop_, loop_.page());
}

}  // namespace zyr
