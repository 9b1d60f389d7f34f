// The function keys with which an author inspects and bends a running game.
#pragma once

namespace zyr {

void handle_debug_keys();

}  // namespace zyr
