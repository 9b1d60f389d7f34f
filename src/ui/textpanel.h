// A box of wrapped, scrolling text that slides up over a copy of the current screen. The pop-ups are made of it.
#pragma once

#include <string_view>

#include "graphics/pages.h"
#include "ui/frameloop.h"
#include "ui/slices/slice.h"

namespace zyr {

struct TextPanelLayout {
    int margin = 0;  // From the edges of the screen to the box.
    int lines = 0;
    int scrollbar_size = 0;  // The `size` of the list that the scrollbar stands for.
    Paging paging = Paging::InPlace;
};

class TextPanel {
public:
    // Saves the shown page and reads the keys once.
    TextPanel(std::string_view text, const TextPanelLayout& layout);

    // Slides in and runs frames until `update` returns false, then slides out.
    template <typename Update>
    void run(Update update) {
        loop_.run(update, [this](int page) { advance_and_draw(page); });
        slide_out();
    }

    void set_box_style(int boxstyle);

    // False at first, so that a key that was being pressed in the game does not close the panel unread.
    bool takes_keys() const { return dead_frames_ == 0; }

    std::string& text() { return text_data().s; }
    int first_line() const { return text_data().first_line; }
    int line_count() const { return text_data().line_count; }
    void scroll_to(int first_line);

    // Shows the cursor and the plain background of an editor. There is no way back.
    void start_editing();
    bool editing() const { return text_data().show_insert; }
    void edit();  // Applies this frame's keys to the text.
    void follow_cursor();

private:
    TextSliceData& text_data() const { return *text_->data<TextSliceData>(); }
    void advance_and_draw(int page);
    void draw(int page);
    void slide_out();

    TextPanelLayout layout_;
    OwnedPage backdrop_;
    FrameLoop loop_;
    OwnedSlice root_;
    Slice* box_ = nullptr;
    Slice* text_ = nullptr;
    int dead_frames_;
    int cursor_line_ = 0;
};

}  // namespace zyr
