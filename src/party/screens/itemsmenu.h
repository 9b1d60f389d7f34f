// The items screen.
#pragma once

namespace zyr {

// Returns the text box that an item asks for, or 0.
int items_menu();

}  // namespace zyr
