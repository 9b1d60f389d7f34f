// Asks which of the active heroes is meant.
#pragma once

#include <string_view>

namespace zyr {

// The slot, or -1 when cancelled. Unless `even_if_alone`, a party of one is not asked.
int onwho(std::string_view caption, bool even_if_alone = false);

}  // namespace zyr
