// The slices that show a text box, and its reveal line by line.
#pragma once

#include "world/textbox.h"

namespace zyr {

void load_text_box_portrait(const TextBox& box, GraphicPair& portrait);

// Builds the box, its portrait and its choice, with none of the text showing yet.
void init_text_box_slices(TextBoxState& text_box);

// Once for each frame that is drawn: reveals another line, and flashes the chosen answer.
void drawsay();

// The chosen answer's flash begins as in a new run.
void reset_choice_flash();

}  // namespace zyr
