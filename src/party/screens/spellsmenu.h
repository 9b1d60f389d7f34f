// The spells screen.
#pragma once

namespace zyr {

void spells_menu(int slot);

}  // namespace zyr
