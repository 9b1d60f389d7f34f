// The screen on which the party is put in order.
#pragma once

namespace zyr {

void hero_swap_menu(bool with_reserve);

}  // namespace zyr
