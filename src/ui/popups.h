// The text panels that slide in over the current screen: a warning, the help viewer and the multi-line editor.
#pragma once

#include <string>
#include <string_view>

namespace zyr {

void pop_warning(std::string_view text);

// Shows the help text of `helpkey`, which the reader may also edit and save.
void show_help(std::string_view helpkey);

// The edited text, or `text` itself when the changes are discarded. An empty `helpkey` means no help.
std::string multiline_string_editor(std::string_view text, std::string_view helpkey = {});

}  // namespace zyr
